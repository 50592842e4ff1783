#include "tools/ui/converter_minguo_form.h"

#include "tools/converters_glyphs.h"
#include "tools/minguo_converter.h"
#include "tools/ui/converter_glyph_pictures.h"
#include "tools/ui/converter_year_list.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The window as designed; everything is scaled by the screen factor. The pictures keep the
// glyphs' shape, 4 wide to 5 high.
constexpr int kImageHeight = 100;
constexpr int kBorder = 2; // a panel's frame around its picture
constexpr int kMargin = 8;
constexpr int kItemHeight = 36;
constexpr int kVisibleItems = 9;

QFrame *picturePanel(QWidget *parent, QLabel *&image, int imageWidth, int imageHeight)
{
    auto *panel = new QFrame(parent);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setLineWidth(kBorder);
    panel->resize(imageWidth + 2 * kBorder, imageHeight + 2 * kBorder);
    image = new QLabel(panel);
    image->setGeometry(kBorder, kBorder, imageWidth, imageHeight);
    return panel;
}

QImage whitePicture(const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

} // namespace

TTaiwanForm::TTaiwanForm(const ConverterHost &host, QWidget *owner)
    : TConverterWindow(host, owner)
{
    setObjectName(QStringLiteral("TaiwanForm"));
    createWidgets();
    FormCreate();
}

TTaiwanForm::~TTaiwanForm()
{
    // The list goes after this class: it may not call it back on the way out.
    if (YearBox)
        disconnect(YearBox, nullptr, this, nullptr);
}

void TTaiwanForm::createWidgets()
{
    setWindowTitle(QStringLiteral("Taiwan Date Converter"));
    const int imageHeight = scaled(kImageHeight);
    const int slot = minguoSlotWidth(imageHeight);
    const int panelHeight = imageHeight + 2 * kBorder;
    const int top = scaled(kMargin);

    Panel3 = picturePanel(this, Image3, slot, imageHeight);
    Panel3->move(scaled(kMargin), top);
    // Room for the longest year, three glyphs; the panel shrinks to the glyphs drawn.
    Panel2 = picturePanel(this, Image1, 3 * slot, imageHeight);
    Panel2->move(Panel3->geometry().right() + 1 + scaled(6), top);
    Panel1 = picturePanel(this, Image2, kMinguoHeadingCount * slot, imageHeight);
    Panel1->move(Panel2->geometry().right() + 1 + scaled(6), top);
    const int width = Panel1->geometry().right() + 1 + scaled(kMargin);

    YearBox = new QListWidget(this);
    YearBox->setObjectName(QStringLiteral("YearBox"));
    YearBox->setUniformItemSizes(true);
    YearBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int itemHeight = scaled(kItemHeight);
    const int listTop = top + panelHeight + scaled(kMargin);
    YearBox->setGeometry(scaled(kMargin), listTop, width - 2 * scaled(kMargin),
                         kVisibleItems * itemHeight + 2 * YearBox->frameWidth());
    connect(YearBox, &QListWidget::currentRowChanged, this, [this] { YearBoxClick(); });

    BitBtn1 = createOkButton();
    const int buttonTop = YearBox->geometry().bottom() + 1 + scaled(kMargin);
    BitBtn1->setGeometry(width - scaled(kMargin + 82), buttonTop, scaled(82), scaled(26));
    setFixedSize(width, buttonTop + scaled(26 + kMargin));
}

void TTaiwanForm::FormCreate()
{
    openFrame();

    m_image3 = whitePicture(Image3->size());
    {
        QPainter painter(&m_image3);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(m_image3.rect(), letterGlyph(kMinguoGlyphList, kMinguoYearSign));
    }
    Image3->setPixmap(QPixmap::fromImage(m_image3));

    m_image2 = whitePicture(Image2->size());
    {
        QPainter painter(&m_image2);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const int quarter = m_image2.width() / kMinguoHeadingCount;
        for (int k = 0; k < kMinguoHeadingCount; ++k)
            painter.drawImage(QRect(quarter * k, 0, quarter, m_image2.height()),
                              letterGlyph(kMinguoGlyphList, kMinguoFirstHeading + k));
    }
    Image2->setPixmap(QPixmap::fromImage(m_image2));

    setWindowTitle(translate("Dates", "TaiwanHeader", "Taiwan Date Converter"));
    BitBtn1->setText(translate("Form", "OK", "OK"));
    // The state names are asked here once; the list draws them for every item.
    const QString china = translate("Dates", "China", "China");
    const QString taiwan = translate("Dates", "Taiwan", "Taiwan");
    YearBox->setItemDelegate(new ConverterYearDelegate(
        [china, taiwan](int row, const QStyleOptionViewItem &option) {
            const int m = row + 1;
            ConverterYearItem item;
            for (int glyph : minguoNumeralGlyphs(m))
                item.glyphs.append(letterGlyph(kMinguoGlyphList, glyph));
            item.slotWidth = minguoSlotWidth(option.rect.height());
            item.text = minguoItemText(m);
            item.textRightInset = option.fontMetrics.horizontalAdvance(QStringLiteral("  Taiwan"));
            item.trailer = qstrcmp(minguoStateKey(m), "China") == 0 ? china : taiwan;
            return item;
        },
        scaled(kItemHeight), YearBox));

    {
        const QSignalBlocker filling(YearBox);
        for (int m = kMinguoFirstYear; m <= kMinguoLastYear; ++m)
            YearBox->addItem(QString::number(m));
    }
    YearBox->setCurrentRow(0);
}

void TTaiwanForm::YearBoxClick()
{
    const int row = YearBox->currentRow();
    if (row >= 0)
        DrawMinguoYear(row + 1);
}

void TTaiwanForm::DrawMinguoYear(int m)
{
    // Room for the longest year; the label shows as much of it as the panel leaves.
    const int slot = minguoSlotWidth(Image1->height());
    m_image1 = whitePicture(QSize(3 * slot, Image1->height()));
    {
        QPainter painter(&m_image1);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        int x = 0;
        for (int glyph : minguoNumeralGlyphs(m)) {
            painter.drawImage(QRect(x, 0, slot, m_image1.height()), letterGlyph(kMinguoGlyphList, glyph));
            x += slot;
        }
    }
    Image1->setPixmap(QPixmap::fromImage(m_image1));
    const MinguoPanels panels = minguoPanelGeometry(m, m_image1.height(), Panel2->x());
    Panel2->resize(panels.yearPanelWidth, Panel2->height());
    Image1->resize(panels.yearPanelWidth - 2 * kBorder, Image1->height()); // the panel's right edge shows
    Panel1->move(panels.headingPanelLeft, Panel1->y());
}
