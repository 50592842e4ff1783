#include "tools/ui/japanese_form.h"

#include "collection/main_data.h"
#include "tools/converters_glyphs.h"
#include "tools/ui/converter_glyph_pictures.h"
#include "tools/ui/converter_year_grid.h"
#include "tools/ui/converter_year_list.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>

namespace {

// The window as designed; everything is scaled by the screen factor.
constexpr int kPageWidth = 400;
constexpr int kPageHeight = 424;
constexpr int kYearItemHeight = 36;
constexpr int kDatesRowHeight = 40;
constexpr int kTextInset = 4;

QImage glyphAt(int index, int width, int height)
{
    return letterGlyph(kJapaneseGlyphList, index).scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void showPicture(QLabel *label, const QImage &picture)
{
    label->setPixmap(QPixmap::fromImage(picture));
}

} // namespace

QImage eraSequencePicture(const EraSequence &sequence, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const int slotWidth = size.width() / int(sequence.size());
    const std::array<int, 6> positions = packedSlots(sequence);
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        if (positions[i] < 0)
            continue;
        blendGlyph(picture, QPoint(positions[i] * slotWidth, 0), glyphAt(sequence[i], slotWidth, size.height()),
                   GlyphBlend::And);
    }
    return picture;
}

QImage eraDatesCellPicture(int western, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const EraYear era = eraOfYear(western);
    const EraSequence sequence = EraYearGlyphs(era.period, era.year);
    const int side = size.height();
    const int left = (size.width() - int(sequence.size()) * side) / 2;
    for (std::size_t square = 0; square < sequence.size(); ++square) {
        if (sequence[square] != kNoGlyph)
            blendGlyph(picture, QPoint(left + int(square) * side, 0), glyphAt(sequence[square], side, side),
                       GlyphBlend::And);
    }
    return picture;
}

ConverterYearItem eraYearItem(int p, int k, int itemHeight)
{
    ConverterYearItem item;
    for (int glyph : listItemGlyphs(p, k))
        item.glyphs.append(letterGlyph(kJapaneseGlyphList, glyph));
    item.slotWidth = itemHeight;
    item.text = listItemText(p, k);
    item.textRightInset = kTextInset;
    return item;
}

QImage eraListItemPicture(int p, int k, QSize size, bool selected, const QFont &font)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setFont(font);
    YearBoxDrawItem(painter, picture.rect(), k - 1, selected, eraYearItem(p, k, size.height()));
    return picture;
}

TJapaneseForm::TJapaneseForm(const ConverterHost &host, QWidget *owner)
    : TConverterWindow(host, owner)
{
    setObjectName(QStringLiteral("JapaneseForm"));
    createWidgets();
    FormCreate();
}

TJapaneseForm::~TJapaneseForm()
{
    disconnectParts();
}

void TJapaneseForm::createWidgets()
{
    setWindowTitle(QStringLiteral("Japanese Date Converter"));

    createConverterPages(PageControl1, TabSheet1, TabSheet2);

    // The period: its name, span and the buttons that step through the periods.
    Image2 = new QLabel(TabSheet1);
    Image2->setGeometry(scaled(8), scaled(8), scaled(128), scaled(64));
    Label3 = new QLabel(TabSheet1);
    Label3->setGeometry(scaled(8), scaled(78), scaled(224), scaled(18));
    BitBtn3 = new QPushButton(QStringLiteral("Back"), TabSheet1);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setGeometry(scaled(8), scaled(100), scaled(104), scaled(28));
    BitBtn3->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("Next"), TabSheet1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(scaled(120), scaled(100), scaled(104), scaled(28));
    BitBtn2->setAutoDefault(false);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn2Click(PeriodMove::Back); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(PeriodMove::Next); });

    // The years of the period.
    YearBox = new QListWidget(TabSheet1);
    YearBox->setObjectName(QStringLiteral("YearBox"));
    YearBox->setGeometry(scaled(8), scaled(136), scaled(216), scaled(5 * kYearItemHeight) + 4);
    YearBox->setUniformItemSizes(true);
    YearBox->setItemDelegate(new ConverterYearDelegate(
        [this](int row, const QStyleOptionViewItem &option) {
            return eraYearItem(EmperorIndex, row + 1, option.rect.height());
        },
        scaled(kYearItemHeight), YearBox));
    YearBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(YearBox, &QListWidget::currentRowChanged, this, [this] { YearBoxClick(); });

    // The ruler.
    EmperorImage = new QLabel(TabSheet1);
    EmperorImage->setGeometry(scaled(248), scaled(8), scaled(144), scaled(214));
    Label2 = new QLabel(TabSheet1);
    Label2->setGeometry(scaled(248), scaled(226), scaled(144), scaled(18));
    Label2->setAlignment(Qt::AlignCenter);

    // The year's inscription and how it reads.
    Image1 = new QLabel(TabSheet1);
    Image1->setGeometry(scaled(8), scaled(328), scaled(384), scaled(64));
    Label4 = new QLabel(TabSheet1);
    Label4->setGeometry(scaled(8), scaled(398), scaled(384), scaled(18));

    // The dates page.
    DrawGrid1 = new QTableView(TabSheet2);
    m_datesModel = new ConverterDatesModel(
        {QStringLiteral("Japanese"), QStringLiteral("Western")},
        [](int column, int year) { return column == 1 ? QString::number(year) : QString(); }, DateList, this);
    DrawGrid1->setModel(m_datesModel);
    DrawGrid1->setItemDelegate(new YearPictureDelegate(
        [](QPainter &painter, const QRect &cell, int year) {
            painter.drawImage(cell.topLeft(), eraDatesCellPicture(year, cell.size()));
        },
        DrawGrid1));
    setUpDatesGrid(*DrawGrid1, scaled(kDatesRowHeight));

    BitBtn1 = createOkButton();
    layoutConverterPages(*PageControl1, *DrawGrid1, *BitBtn1, kPageWidth, kPageHeight);
}

void TJapaneseForm::FormCreate()
{
    openFrame();
    EmperorIndex = 0;
    setWindowTitle(translate("Dates", "JapanHeader", "Japanese Date Converter"));
    BitBtn1->setText(translate("Form", "OK", "OK"));
    BitBtn3->setText(translate("Quote", "Previous", "Previous"));
    BitBtn2->setText(translate("Quote", "Next", "Next"));
    PageControl1->setCurrentIndex(0);

    setDatesColumnWidths(*DrawGrid1, {70, 30});
    CollectSeriesYears();

    BitBtn2Click(PeriodMove::Stay);
    {
        const QSignalBlocker detached(YearBox);
        YearBox->setCurrentRow(0);
    }
    showSelectedYear();
}

int TJapaneseForm::selectedYear() const
{
    return std::max(0, YearBox->currentRow()) + 1;
}

void TJapaneseForm::BitBtn2Click(PeriodMove move)
{
    EmperorIndex = movedPeriod(EmperorIndex, move);
    const int length = eraLength(EmperorIndex, m_host.data.CurrYear);
    {
        const QSignalBlocker detached(YearBox);
        const int position = keptPosition(YearBox->currentRow(), length);
        YearBox->clear();
        for (int k = 1; k <= length; ++k)
            YearBox->addItem(QString::number(k));
        YearBox->setCurrentRow(position);
    }

    const int p = EmperorIndex;
    m_period = QImage(EmperorImage->size(), QImage::Format_RGB32);
    m_period.fill(Qt::white);
    {
        QPainter painter(&m_period);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(m_period.rect(), eraPicture(p));
    }
    showPicture(EmperorImage, m_period);

    m_name = QImage(Image2->size(), QImage::Format_RGB32);
    m_name.fill(Qt::white);
    const int half = m_name.width() / 2;
    blendGlyph(m_name, QPoint(0, 0), glyphAt(12 + 2 * p, half, m_name.height()), GlyphBlend::And);
    blendGlyph(m_name, QPoint(half, 0), glyphAt(13 + 2 * p, m_name.width() - half, m_name.height()),
               GlyphBlend::And);
    showPicture(Image2, m_name);

    Label2->setText(QString::fromLatin1(EmperorNames[std::size_t(p)]));
    Label3->setText(eraCaption(p));
    showSelectedYear();
}

void TJapaneseForm::YearBoxClick()
{
    showSelectedYear();
}

void TJapaneseForm::showSelectedYear()
{
    const int k = selectedYear();
    ShowReadingDirection(EmperorIndex, k);
    DrawGlyphSequence(EraYearGlyphs(EmperorIndex, k));
}

void TJapaneseForm::ShowReadingDirection(int p, int k)
{
    Label4->setText(readsRightToLeft(westernYear(p, k)) ? translate("Dates", "RightLeft", "Read right to left")
                                                        : translate("Dates", "LeftRight", "Read left to right"));
}

void TJapaneseForm::DrawGlyphSequence(const EraSequence &sequence)
{
    m_sequence = eraSequencePicture(sequence, Image1->size());
    showPicture(Image1, m_sequence);
}

void TJapaneseForm::CollectSeriesYears()
{
    collectDatesPage(DateList, m_host.data.CurrPriceList, *m_datesModel, *PageControl1, *DrawGrid1);
}

void TJapaneseForm::FormActivate()
{
    CollectSeriesYears();
}
