#include "tools/ui/converter_keypad_form.h"

#include "collection/main_data.h"
#include "tools/ui/converter_edits.h"
#include "tools/ui/converter_glyph_pictures.h"
#include "tools/ui/converter_year_grid.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// The window as designed; everything is scaled by the screen factor.
constexpr int kPageWidth = 340; // wide enough for a Thai year in the dates grid
constexpr int kPageHeight = 384;
constexpr int kKeyWidth = 58;
constexpr int kKeyHeight = 94;
constexpr int kKeysPerRow = 5;
constexpr int kDatesRowHeight = 38;
constexpr int kYearLength = 4;

} // namespace

TKeypadConverterForm::TKeypadConverterForm(KeypadScript script, const ConverterHost &host, QWidget *owner)
    : TConverterWindow(host, owner)
    , m_converter(keypadConverter(script))
{
    setObjectName(QString::fromLatin1(m_converter.className).mid(1));
    createWidgets();
    FormCreate();
}

TKeypadConverterForm::TKeypadConverterForm(KeypadScript script, const ConverterHost &host, QWidget *owner, OpenLater)
    : TConverterWindow(host, owner)
    , m_converter(keypadConverter(script))
{
    setObjectName(QString::fromLatin1(m_converter.className).mid(1));
    createWidgets();
}

TKeypadConverterForm::~TKeypadConverterForm()
{
    disconnectParts();
}

void TKeypadConverterForm::createWidgets()
{
    setWindowTitle(QString::fromLatin1(m_converter.designCaption));

    createConverterPages(PageControl1, TabSheet1, TabSheet2);

    // The keypad: two rows of five, each key its glyph above its digit.
    Panel1 = new QFrame(TabSheet1);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setGeometry(scaled(4), scaled(4), scaled(kKeysPerRow * kKeyWidth + 6), scaled(2 * kKeyHeight + 6));
    for (int digit = 0; digit < 10; ++digit) {
        auto *key = new QToolButton(Panel1);
        key->setObjectName(QStringLiteral("BitBtn%1").arg(digit + 2));
        key->setText(QString::number(digit));
        key->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        key->setGeometry(scaled(3 + (digit % kKeysPerRow) * kKeyWidth), scaled(3 + (digit / kKeysPerRow) * kKeyHeight),
                         scaled(kKeyWidth), scaled(kKeyHeight));
        key->setFocusPolicy(Qt::NoFocus);
        connect(key, &QToolButton::clicked, this, [this, digit] { BitBtn2Click(digit); });
        Keypad[std::size_t(digit)] = key;
    }

    // The composed number, in the script and in western digits.
    const int pictureTop = 4 + 2 * kKeyHeight + 12;
    Panel2 = new QFrame(TabSheet1);
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Sunken);
    Panel2->setGeometry(scaled(4), scaled(pictureTop), scaled(212), scaled(76));
    Image1 = new QLabel(Panel2);
    Image1->setGeometry(scaled(3), scaled(3), scaled(206), scaled(70));
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->installEventFilter(this);
    if (m_converter.hasEra) {
        Label2 = new QLabel(TabSheet1);
        Label2->setGeometry(scaled(224), scaled(pictureTop + 18), scaled(80), scaled(40));
        Label2->setAlignment(Qt::AlignCenter);
        QFont big = Label2->font();
        big.setPointSizeF(big.pointSizeF() * 2);
        big.setBold(true);
        Label2->setFont(big);
    }

    // The year edits with their labels above them.
    const int editTop = pictureTop + 76 + 20;
    static_assert(editTop == kEditTop);
    LabeledEdit1Label = new QLabel(QString::fromLatin1(m_converter.eraLabel), TabSheet1);
    LabeledEdit1Label->setGeometry(scaled(6), scaled(editTop - 18), scaled(80), scaled(16));
    LabeledEdit1 = new QLineEdit(TabSheet1);
    LabeledEdit1->setObjectName(QStringLiteral("LabeledEdit1"));
    LabeledEdit1->setGeometry(scaled(6), scaled(editTop), scaled(80), scaled(24));
    QList<QLineEdit *> edits{LabeledEdit1};
    if (m_converter.hasEra) {
        LabeledEdit2Label = new QLabel(QStringLiteral("A.D."), TabSheet1);
        LabeledEdit2Label->setGeometry(scaled(100), scaled(editTop - 18), scaled(80), scaled(16));
        LabeledEdit2 = new QLineEdit(TabSheet1);
        LabeledEdit2->setObjectName(QStringLiteral("LabeledEdit2"));
        LabeledEdit2->setGeometry(scaled(100), scaled(editTop), scaled(80), scaled(24));
        edits.append(LabeledEdit2);
    }
    if (m_converter.legend[0] != '\0') {
        Label4 = new QLabel(QString::fromLatin1(m_converter.legend), TabSheet1);
        Label4->setGeometry(scaled(6), scaled(editTop + 30), scaled(300), scaled(18));
    }
    for (QLineEdit *edit : edits) {
        edit->setValidator(new DigitsValidator(kYearLength, edit));
        edit->installEventFilter(this);
        // Runs on the program's writes as well; a write that must not convert blocks the signals.
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { LabeledEdit1Change(edit); });
    }
    if (m_converter.script == KeypadScript::Nepali) {
        CheckBox1 = new QCheckBox(QStringLiteral("Show alternate character styles"), TabSheet1);
        CheckBox1->setGeometry(scaled(6), scaled(editTop + 52), scaled(300), scaled(20));
        connect(CheckBox1, &QCheckBox::clicked, this, &TKeypadConverterForm::CheckBox1Click);
    }

    // The dates page.
    DrawGrid1 = new QTableView(TabSheet2);
    QStringList titles;
    for (int column = 0; column < m_converter.columnCount; ++column)
        titles.append(datesTitle(m_converter, column));
    const KeypadConverter &converter = m_converter;
    m_datesModel = new ConverterDatesModel(
        titles, [&converter](int column, int year) { return datesCellText(converter, column, year); }, DateList,
        this);
    DrawGrid1->setModel(m_datesModel);
    // DrawGrid1DrawCell: the script year's glyphs in column 0, centred at the cell's height.
    DrawGrid1->setItemDelegate(new YearPictureDelegate(
        [this](QPainter &painter, const QRect &cell, int year) {
            const QImage picture = composedDigitsPicture(
                m_converter, SplitDigits(datesScriptYear(m_converter, year)), alternateStyles());
            const int width = datesPictureWidth(m_converter, cell.height());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(cell.left() + (cell.width() - width) / 2, cell.top(), width, cell.height()),
                              picture);
        },
        DrawGrid1));
    setUpDatesGrid(*DrawGrid1, scaled(kDatesRowHeight));

    BitBtn1 = createOkButton();

    layoutPages(kPageWidth);
}

void TKeypadConverterForm::layoutPages(int pageWidth)
{
    layoutConverterPages(*PageControl1, *DrawGrid1, *BitBtn1, pageWidth, kPageHeight);
}

void TKeypadConverterForm::FormCreate()
{
    openFrame();
    PageControl1->setCurrentIndex(0);
    setDatesColumnWidths();
    CollectSeriesYears();
    if (CheckBox1) {
        CheckBox1->setChecked(m_host.NepalScript);
        CheckBox1->setText(translate("Dates", "NepalScript", "Show alternate character styles"));
    }
    setWindowTitle(translate("Dates", m_converter.captionKey, m_converter.designCaption));
    westernEdit()->setText(QString::number(m_host.data.CurrYear));
    BitBtn1->setText(translate("Form", "OK", "OK"));
    DrawKeypadGlyphs();
}

void TKeypadConverterForm::setDatesColumnWidths()
{
    ::setDatesColumnWidths(*DrawGrid1, QList<int>(m_converter.columnPercents.begin(),
                                                  m_converter.columnPercents.begin() + m_converter.columnCount));
}

int TKeypadConverterForm::eraToWestern(int native) const
{
    return ToWesternYear(m_converter, native);
}

int TKeypadConverterForm::westernToEra(int western) const
{
    return FromWesternYear(m_converter, western);
}

bool TKeypadConverterForm::countsAsEra(int number) const
{
    return countsAsNative(m_converter, number);
}

bool TKeypadConverterForm::alternateStyles() const
{
    return CheckBox1 && CheckBox1->isChecked();
}

QImage TKeypadConverterForm::keyGlyph(int digit) const
{
    const QToolButton *key = Keypad[std::size_t(digit)];
    return key->icon().pixmap(key->iconSize()).toImage();
}

void TKeypadConverterForm::DrawKeypadGlyphs()
{
    const bool alternates = alternateStyles();
    for (QToolButton *key : Keypad) {
        const int digit = key->text().toInt();
        const QSize size = keypadGlyphSize(m_converter, key->width());
        const QImage glyph = converterGlyph(m_converter.script, glyphIndex(m_converter, digit, alternates))
                                 .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        key->setIconSize(size);
        key->setIcon(QIcon(QPixmap::fromImage(glyph)));
    }
}

void TKeypadConverterForm::DrawKeypadDigits()
{
    m_picture = composedDigitsPicture(m_converter, KeyList, alternateStyles());
    Image1->setPixmap(QPixmap::fromImage(
        m_picture.scaled(Image1->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    if (Label2) {
        const int number = composedNumber(KeyList);
        Label2->setText(number == 0 ? QString() : QString::number(number));
    }
}

void TKeypadConverterForm::CollectSeriesYears()
{
    collectDatesPage(DateList, m_host.data.CurrPriceList, *m_datesModel, *PageControl1, *DrawGrid1);
}

void TKeypadConverterForm::BitBtn2Click(int digit)
{
    pressKey(KeyList, digit);
    const int number = composedNumber(KeyList);
    {
        const QSignalBlocker nativeDetached(LabeledEdit1);
        const QSignalBlocker westernDetached(LabeledEdit2);
        if (!m_converter.hasEra) {
            LabeledEdit1->setText(QString::number(number));
        } else if (countsAsEra(number)) {
            LabeledEdit1->setText(QString::number(number));
            LabeledEdit2->setText(QString::number(eraToWestern(number)));
        } else {
            LabeledEdit2->setText(QString::number(number));
            LabeledEdit1->setText(QString::number(westernToEra(number)));
        }
    }
    DrawKeypadDigits();
}

void TKeypadConverterForm::LabeledEdit1Change(QLineEdit *edit)
{
    const int number = readYearText(edit->text());
    KeyList = SplitDigits(number);
    DrawKeypadDigits();
    if (!m_converter.hasEra) {
        // Leading zeros go; a 0 leaves the edit empty.
        const QString shown = number == 0 ? QString() : QString::number(number);
        if (edit->text() != shown) {
            const QSignalBlocker detached(edit);
            edit->setText(shown);
        }
        return;
    }
    if (edit == LabeledEdit1) {
        const QSignalBlocker detached(LabeledEdit2);
        LabeledEdit2->setText(QString::number(eraToWestern(number)));
    } else {
        const QSignalBlocker detached(LabeledEdit1);
        LabeledEdit1->setText(QString::number(westernToEra(number)));
    }
}

void TKeypadConverterForm::Image1Click()
{
    KeyList = kEmptyKeys;
    // An edit already empty sends no change: the picture is cleared all the same.
    if (nativeEdit()->text().isEmpty())
        LabeledEdit1Change(nativeEdit());
    else
        nativeEdit()->clear();
}

void TKeypadConverterForm::CheckBox1Click()
{
    DrawKeypadGlyphs();
    DrawKeypadDigits();
    m_host.NepalScript = CheckBox1->isChecked();
    if (PageControl1->currentWidget() == TabSheet2)
        DrawGrid1->viewport()->update();
}

void TKeypadConverterForm::FormActivate()
{
    if (m_converter.collectOnActivate)
        CollectSeriesYears();
}

bool TKeypadConverterForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Image1Click();
        return true;
    }
    if (event->type() == QEvent::FocusIn && (watched == LabeledEdit1 || (LabeledEdit2 && watched == LabeledEdit2)))
        LabeledEdit1Change(static_cast<QLineEdit *>(watched));
    return TConverterWindow::eventFilter(watched, event);
}

TBurmeseForm::TBurmeseForm(const ConverterHost &host, QWidget *owner)
    : TKeypadConverterForm(KeypadScript::Burmese, host, owner)
{
}

TThailandForm::TThailandForm(const ConverterHost &host, QWidget *owner)
    : TKeypadConverterForm(KeypadScript::Thai, host, owner)
{
}

TBengaliForm::TBengaliForm(const ConverterHost &host, QWidget *owner)
    : TKeypadConverterForm(KeypadScript::Bengali, host, owner)
{
}

TNepalForm::TNepalForm(const ConverterHost &host, QWidget *owner)
    : TKeypadConverterForm(KeypadScript::Nepali, host, owner)
{
}
