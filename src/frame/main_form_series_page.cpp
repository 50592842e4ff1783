// The series page: the tree, the side panel with the series pictures, information and statistics
// tabs, and the "View coin size" button. The side panel stands at the right for coins and lies
// along the bottom for bank notes, whose pictures are wide.
#include "frame/main_form.h"

#include "frame/event_hook.h"
#include "platform/widgets/rich_text_edit.h"
#include "output/ui/series_images_big_view.h"
#include "platform/image/ui/mouse_image.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr quint8 kPaperMoneyShape = 5;
constexpr int kGap = 4;               // between the page's edges, the tree and the side panel
constexpr int kImageSide = 225;       // a coin picture's square, at the design size
constexpr int kSidePanelExtra = 15;   // the side panel is this much wider than the pictures
constexpr int kNoteMargin = 8;        // bank-note pictures: from the tab's edge and between them
constexpr double kNoteAspect = 2.25;  // a bank note's width to its height
constexpr int kImageTop = 8;

QFrame *makeImageBox(QWidget *parent, const char *panelName, const char *viewName, TMouseImage *&view)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(panelName));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto *fill = new QVBoxLayout(panel);
    fill->setContentsMargins(1, 1, 1, 1);
    view = new TMouseImage(panel);
    view->setObjectName(QString::fromLatin1(viewName));
    fill->addWidget(view);
    return panel;
}

QLabel *makeCaption(QWidget *parent, const char *name)
{
    auto *caption = new QLabel(parent);
    caption->setObjectName(QString::fromLatin1(name));
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return caption;
}

} // namespace

void TMainForm::createSeriesPage()
{
    TreePanel = new QWidget(TabSheet1);
    TreePanel->setObjectName(QStringLiteral("TreePanel"));

    PageControl2 = new QTabWidget(TabSheet1);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    TabSheet5 = new QWidget(PageControl2);
    TabSheet5->setObjectName(QStringLiteral("TabSheet5"));
    InfoSheet = new QWidget(PageControl2);
    InfoSheet->setObjectName(QStringLiteral("InfoSheet"));
    TabSheet9 = new QWidget(PageControl2);
    TabSheet9->setObjectName(QStringLiteral("TabSheet9"));
    PageControl2->addTab(TabSheet5, QString());
    PageControl2->addTab(InfoSheet, QString());
    PageControl2->addTab(TabSheet9, QString());

    auto *info = new QVBoxLayout(InfoSheet);
    info->setContentsMargins(2, 2, 2, 2);
    RichEdit1 = new RichTextEdit(InfoSheet);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    RichEdit1->setReadOnly(true);
    info->addWidget(RichEdit1);
    createSeriesTextControls(info);

    SeriesImagePanel1 = makeImageBox(TabSheet5, "Panel1", "Image2", Image2);
    SeriesImagePanel2 = makeImageBox(TabSheet5, "Panel2", "Image3", Image3);
    ObverseLabel = makeCaption(TabSheet5, "ObverseLabel");
    ReverseLabel = makeCaption(TabSheet5, "ReverseLabel");

    // Enabled for a series whose measures the size view can draw.
    ViewSizeBtn = new QPushButton(TabSheet1);
    ViewSizeBtn->setObjectName(QStringLiteral("ViewSizeBtn"));
    ViewSizeBtn->setEnabled(false);
    createFavoriteBox();
    createBigImagePanel();
    createMagnifier();

    onResize(TabSheet1, [this] { TabSheet1Resize(); });
    onResize(TabSheet5, [this] { TabSheet1Resize(); });
    createStatisticsTab();
}

void TMainForm::applySeriesPageTexts()
{
    ViewSizeBtn->setText(Translate(QStringLiteral("Form"), QStringLiteral("View size"), QStringLiteral("View coin size")));
    applyFavoriteBoxTexts();
    showSeriesImageCaptions(selectedSeries());
    TabSheet1Resize(); // the button takes the width of its caption in the new language
}

void TMainForm::showSeriesImageCaptions(SeriesNode *node)
{
    const auto form = [this](const char *key) {
        return Translate(QStringLiteral("Form"), QString::fromLatin1(key), QString::fromLatin1(key));
    };
    const bool paperMoney = node && node->info.CoinShape == kPaperMoneyShape;
    ObverseLabel->setText(paperMoney ? form("Front") : form("Obverse"));
    ReverseLabel->setText(paperMoney ? form("Back") : form("Reverse"));
}

void TMainForm::layOutSeriesPage(SeriesNode *)
{
    TabSheet1Resize();
}

void TMainForm::TabSheet1Resize()
{
    if (!ViewSizeBtn || m_layingOutSeriesPage)
        return;
    // Placing the side panel resizes its image tab, which calls back here.
    m_layingOutSeriesPage = true;
    const int pageWidth = TabSheet1->width();
    const int pageHeight = TabSheet1->height();
    const QSize button = ViewSizeBtn->sizeHint();
    // The bottom row: the favourite box's place at the left, the size button.
    const int rowTop = pageHeight - kGap - button.height();
    const SeriesNode *node = selectedSeries();
    const bool paperMoney = node && node->info.CoinShape == kPaperMoneyShape;

    if (paperMoney) {
        // Side panel along the bottom: two pictures side by side, their captions under them,
        // and the size button between the captions.
        const int frameWidth = PageControl2->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        const int tabWidth = std::max(0, pageWidth - 2 * kGap - 2 * frameWidth);
        const int imageWidth = std::max(0, (tabWidth - 3 * kNoteMargin) / 2);
        const int imageHeight = int(imageWidth / kNoteAspect);
        const int captionHeight = ObverseLabel->sizeHint().height();
        const int tabBar = PageControl2->tabBar()->sizeHint().height();
        const int panelHeight = tabBar + 2 * frameWidth + kImageTop + imageHeight + 2
                                + std::max(captionHeight, button.height()) + 2;
        const int panelTop = std::max(kGap, pageHeight - kGap - panelHeight);
        PageControl2->setGeometry(kGap, panelTop, std::max(0, pageWidth - 2 * kGap), panelHeight);
        TreePanel->setGeometry(kGap, kGap, std::max(0, pageWidth - 2 * kGap), std::max(0, panelTop - 2 * kGap));

        SeriesImagePanel1->setGeometry(kNoteMargin, kImageTop, imageWidth, imageHeight);
        SeriesImagePanel2->setGeometry(2 * kNoteMargin + imageWidth, kImageTop, imageWidth, imageHeight);
        const int captionTop = kImageTop + imageHeight + 2;
        ObverseLabel->setGeometry(SeriesImagePanel1->x(), captionTop, imageWidth, captionHeight);
        ReverseLabel->setGeometry(SeriesImagePanel2->x(), captionTop, imageWidth, captionHeight);
        const QPoint captionOnPage = TabSheet5->mapTo(TabSheet1, QPoint(0, captionTop));
        ViewSizeBtn->setGeometry(TreePanel->x() + (TreePanel->width() - button.width()) / 2, captionOnPage.y(),
                                 button.width(), button.height());
    } else {
        // Side panel at the right: the two pictures stacked, each with its caption under it.
        const int frame = 2 * PageControl2->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        const int panelWidth = scaled(kImageSide) + scaled(kSidePanelExtra) + frame;
        const int panelLeft = std::max(kGap, pageWidth - kGap - panelWidth);
        PageControl2->setGeometry(panelLeft, kGap, panelWidth, std::max(0, pageHeight - 2 * kGap));
        TreePanel->setGeometry(kGap, kGap, std::max(0, panelLeft - 2 * kGap), std::max(0, rowTop - 2 * kGap));

        // Two squares and their captions must fit the tab's height as well as its width.
        const int captionRoom = ObverseLabel->sizeHint().height() + 2;
        const int tallest = (TabSheet5->height() - 3 * kImageTop - 2 * captionRoom) / 2;
        const int imageSide = std::max(0, std::min({scaled(kImageSide), TabSheet5->width() - 2, tallest}));
        const int imageLeft = std::max(0, (TabSheet5->width() - imageSide) / 2);
        const int captionHeight = ObverseLabel->sizeHint().height();
        SeriesImagePanel1->setGeometry(imageLeft, kImageTop, imageSide, imageSide);
        ObverseLabel->setGeometry(imageLeft, kImageTop + imageSide + 2, imageSide, captionHeight);
        const int secondTop = ObverseLabel->geometry().bottom() + 1 + kImageTop;
        SeriesImagePanel2->setGeometry(imageLeft, secondTop, imageSide, imageSide);
        ReverseLabel->setGeometry(imageLeft, secondTop + imageSide + 2, imageSide, captionHeight);
        ViewSizeBtn->setGeometry(TreePanel->x() + (TreePanel->width() - button.width()) / 2, rowTop, button.width(),
                                 button.height());
    }
    ViewSizeBtn->raise();
    placeFavoriteBox();
    ImagePanel->setGeometry(TreePanel->geometry());
    m_layingOutSeriesPage = false;
}
