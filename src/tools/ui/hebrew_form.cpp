#include "tools/ui/hebrew_form.h"

#include "collection/main_data.h"
#include "tools/converters.h"
#include "tools/converters_glyphs.h"
#include "tools/ui/converter_edits.h"
#include "tools/ui/converter_glyph_pictures.h"
#include "tools/ui/converter_year_grid.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <cmath>

namespace {

// The window as designed; everything is scaled by the screen factor.
constexpr int kPageWidth = 464;
constexpr int kPageHeight = 312;
constexpr int kButtonWidth = 40;
constexpr int kButtonHeight = 52;
constexpr int kButtonsPerRow = 11;
constexpr int kDatesRowHeight = 36;
constexpr int kGregorianLength = 4;
constexpr int kJewishLength = 3;

constexpr int kFirstTen = 9;
constexpr int kFirstHundred = 18;

// The glyph's ink without its white ground, so that a button shows whether it is down.
QImage inkOnly(const QImage &glyph)
{
    QImage ink(glyph.size(), QImage::Format_ARGB32);
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x)
            ink.setPixel(x, y, qRgba(0, 0, 0, 255 - qGray(glyph.pixel(x, y))));
    }
    return ink;
}

} // namespace

QImage hebrewYearPicture(int year)
{
    const HebrewPictureLayout layout = hebrewPictureLayout(hebrewYearLetters(year));
    if (layout.width == 0)
        return {};
    QImage picture(layout.width, kHebrewGlyphHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // In order, each glyph's white cell over the one before: the mark shows only in its gap.
    for (const HebrewGlyphPlace &place : layout.glyphs)
        painter.drawImage(place.x, 0, letterGlyph(kHebrewGlyphList, place.glyph));
    return picture;
}

void DrawHebrewYear(QPainter &painter, const QRect &cell, int year)
{
    const QImage picture = hebrewYearPicture(year);
    if (picture.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(cell, picture);
    painter.restore();
}

THebrewForm::THebrewForm(const ConverterHost &host, QWidget *owner)
    : TConverterWindow(host, owner)
{
    setObjectName(QStringLiteral("HebrewForm"));
    createWidgets();
    FormCreate();
}

THebrewForm::~THebrewForm()
{
    disconnectParts();
}

void THebrewForm::createWidgets()
{
    setWindowTitle(QStringLiteral("Hebrew Date Converter"));

    createConverterPages(PageControl1, TabSheet1, TabSheet2);

    // The letter keyboard, laid out from right to left as the letters are read: aleph at the
    // top right, tav at the bottom left.
    Panel1 = new QFrame(TabSheet1);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setGeometry(scaled(4), scaled(4), scaled(kButtonsPerRow * kButtonWidth + 6),
                        scaled(2 * kButtonHeight + 6));
    for (int tag = 0; tag < kHebrewLetterCount; ++tag) {
        auto *button = new QToolButton(Panel1);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(tag + 1));
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        const int column = kButtonsPerRow - 1 - tag % kButtonsPerRow;
        button->setGeometry(scaled(3 + column * kButtonWidth), scaled(3 + (tag / kButtonsPerRow) * kButtonHeight),
                            scaled(kButtonWidth), scaled(kButtonHeight));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, tag] {
            if (tag < kFirstTen)
                SpeedButton1Click(tag);
            else if (tag < kFirstHundred)
                SpeedButton10Click(tag);
            else
                SpeedButton19Click(tag);
        });
        SpeedButtons[std::size_t(tag)] = button;
    }

    // The year in letters and their names.
    const int pictureTop = 4 + 2 * kButtonHeight + 14;
    Panel2 = new QFrame(TabSheet1);
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Sunken);
    Panel2->setGeometry(scaled(4), scaled(pictureTop), scaled(kButtonsPerRow * kButtonWidth + 6), scaled(96));
    Image1 = new QLabel(Panel2);
    Image1->setGeometry(scaled(3), scaled(3), scaled(kButtonsPerRow * kButtonWidth), scaled(90));
    Label2 = new QLabel(TabSheet1);
    Label2->setGeometry(scaled(6), scaled(pictureTop + 102), scaled(kButtonsPerRow * kButtonWidth), scaled(20));

    // The year edits with their labels above them.
    const int editTop = pictureTop + 102 + 48;
    LabeledEdit2Label = new QLabel(QStringLiteral("Gregorian year"), TabSheet1);
    LabeledEdit2Label->setGeometry(scaled(6), scaled(editTop - 18), scaled(120), scaled(16));
    LabeledEdit2 = new QLineEdit(TabSheet1);
    LabeledEdit2->setObjectName(QStringLiteral("LabeledEdit2"));
    LabeledEdit2->setGeometry(scaled(6), scaled(editTop), scaled(90), scaled(24));
    LabeledEdit2->setValidator(new DigitsValidator(kGregorianLength, LabeledEdit2));
    LabeledEdit1Label = new QLabel(QStringLiteral("Jewish year"), TabSheet1);
    LabeledEdit1Label->setGeometry(scaled(140), scaled(editTop - 18), scaled(120), scaled(16));
    LabeledEdit1 = new QLineEdit(TabSheet1);
    LabeledEdit1->setObjectName(QStringLiteral("LabeledEdit1"));
    LabeledEdit1->setGeometry(scaled(140), scaled(editTop), scaled(90), scaled(24));
    LabeledEdit1->setValidator(new DigitsValidator(kJewishLength, LabeledEdit1));
    // Runs on the program's writes as well; a write that must not convert blocks the signals.
    connect(LabeledEdit1, &QLineEdit::textChanged, this, &THebrewForm::LabeledEdit1Change);
    connect(LabeledEdit2, &QLineEdit::textChanged, this, &THebrewForm::LabeledEdit2Change);

    // The dates page.
    DrawGrid1 = new QTableView(TabSheet2);
    m_datesModel = new ConverterDatesModel(
        {QStringLiteral("Hebrew"), QStringLiteral("J.E."), QStringLiteral("A.D.")},
        [](int column, int year) {
            if (column == 1)
                return QString::number(year + kHebrewYearOffset);
            return column == 2 ? QString::number(year) : QString();
        },
        DateList, this);
    DrawGrid1->setModel(m_datesModel);
    DrawGrid1->setItemDelegate(
        new YearPictureDelegate([](QPainter &painter, const QRect &cell,
                                   int year) { DrawHebrewYear(painter, cell, year + kHebrewYearOffset); },
                                DrawGrid1));
    setUpDatesGrid(*DrawGrid1, scaled(kDatesRowHeight));

    BitBtn1 = createOkButton();
    layoutConverterPages(*PageControl1, *DrawGrid1, *BitBtn1, kPageWidth, kPageHeight);
}

void THebrewForm::FormCreate()
{
    openFrame();
    PageControl1->setCurrentIndex(0);
    setDatesColumnWidths(*DrawGrid1, {50, 25, 25});
    CollectSeriesYears();
    for (int tag = 0; tag < kHebrewLetterCount; ++tag) {
        QToolButton *button = SpeedButtons[std::size_t(tag)];
        const int width = button->width() - 12;
        const QSize size(width, int(std::trunc(width * 1.36)));
        const QImage glyph =
            letterGlyph(kHebrewGlyphList, tag).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        button->setIconSize(size);
        button->setIcon(QIcon(QPixmap::fromImage(inkOnly(glyph))));
    }
    LabeledEdit2->setText(QString::number(m_host.data.CurrYear));
    setWindowTitle(translate("Hebrew", "Converter", "Hebrew Date Converter"));
    LabeledEdit1Label->setText(translate("Hebrew", "Jewish year", "Jewish year"));
    LabeledEdit2Label->setText(translate("Hebrew", "Gregorian year", "Gregorian year"));
    BitBtn1->setText(translate("Form", "OK", "OK"));
    LabeledEdit2->setFocus();
}

HebrewButtons THebrewForm::buttonsDown() const
{
    HebrewButtons down;
    for (std::size_t tag = 0; tag < SpeedButtons.size(); ++tag)
        down.set(tag, SpeedButtons[tag]->isChecked());
    return down;
}

void THebrewForm::setButtonsDown(HebrewButtons down)
{
    for (std::size_t tag = 0; tag < SpeedButtons.size(); ++tag) {
        const QSignalBlocker detached(SpeedButtons[tag]);
        SpeedButtons[tag]->setChecked(down.test(tag));
    }
}

void THebrewForm::showPicture(const QImage &picture)
{
    m_picture = picture;
    QPixmap shown(Image1->size());
    shown.fill(Qt::white);
    if (!picture.isNull()) {
        // One ratio for both sides; the sizes it gives are truncated, the picture centred.
        const double ratio = std::min(double(shown.width()) / picture.width(), double(shown.height()) / picture.height());
        const QSize size(int(std::trunc(picture.width() * ratio)), int(std::trunc(picture.height() * ratio)));
        QPainter painter(&shown);
        painter.drawImage(QRect(QPoint((shown.width() - size.width()) / 2, (shown.height() - size.height()) / 2), size),
                          picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    Image1->setPixmap(shown);
}

void THebrewForm::ShowHebrewYear(int year, const QObject *cause)
{
    if (year < kFirstHebrewYear || year > kLastHebrewYear) {
        showPicture({});
        {
            const QSignalBlocker detached(LabeledEdit1);
            LabeledEdit1->clear();
        }
        setButtonsDown({});
        return;
    }
    const QList<int> letters = hebrewYearLetters(year);
    QString names = hebrewYearNames(year);
    const bool byButton = std::find(SpeedButtons.begin(), SpeedButtons.end(), cause) != SpeedButtons.end();
    if (!byButton)
        setButtonsDown(hebrewButtonsOf(letters));
    // A year without letters clears the picture rather than keep the previous year's.
    showPicture(hebrewYearPicture(year));
    if (byButton && hebrewWrongSyntax(buttonsDown()))
        names += QStringLiteral(" (") + translate("Hebrew", "Syntax", "wrong syntax") + QLatin1Char(')');
    Label2->setText(translate("Hebrew", "Hebrew name", "Hebrew name") + QStringLiteral(": ") + names);
}

void THebrewForm::letterClicked(int tag)
{
    // The button has toggled itself already; the groups' rules start from before the click.
    HebrewButtons before = buttonsDown();
    before.flip(std::size_t(tag));
    const HebrewButtons down = clickHebrewButton(before, tag);
    setButtonsDown(down);
    const int year = hebrewButtonsYear(down);
    ShowHebrewYear(year, SpeedButtons[std::size_t(tag)]);
    const QSignalBlocker gregorianDetached(LabeledEdit2);
    const QSignalBlocker jewishDetached(LabeledEdit1);
    LabeledEdit2->setText(QString::number(year - kHebrewYearOffset));
    LabeledEdit1->setText(QString::number(year - kFirstHebrewYear));
}

void THebrewForm::SpeedButton1Click(int tag)
{
    letterClicked(tag);
}

void THebrewForm::SpeedButton10Click(int tag)
{
    letterClicked(tag);
}

void THebrewForm::SpeedButton19Click(int tag)
{
    letterClicked(tag);
}

void THebrewForm::LabeledEdit2Change()
{
    const int gregorian = readYearText(LabeledEdit2->text());
    ShowHebrewYear(gregorian + kHebrewYearOffset, LabeledEdit2);
    const QSignalBlocker detached(LabeledEdit1);
    LabeledEdit1->setText(jewishEditText(gregorian));
}

void THebrewForm::LabeledEdit1Change()
{
    const int jewish = readYearText(LabeledEdit1->text());
    ShowHebrewYear(jewish + kFirstHebrewYear, LabeledEdit1);
    const QSignalBlocker detached(LabeledEdit2);
    LabeledEdit2->setText(gregorianEditText(jewish));
}

void THebrewForm::CollectSeriesYears()
{
    collectDatesPage(DateList, m_host.data.CurrPriceList, *m_datesModel, *PageControl1, *DrawGrid1);
}

void THebrewForm::FormActivate()
{
    CollectSeriesYears();
}
