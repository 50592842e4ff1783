// The page control: its seven pages, which of them the selected series shows, and the refresh
// that runs when the user turns to another page.
#include "frame/main_form.h"

#include "catalogue/ui/varieties_page.h"
#include "frame/event_hook.h"
#include "frame/live_spell.h"
#include "platform/folders.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Tags of the pages; the page control remembers the tag of the page shown before.
constexpr int kSeriesTag = 1;
constexpr int kEbooksTag = 2;
constexpr int kPricingTag = 3;
constexpr int kCoinsTag = 4;
constexpr int kImagesTag = 5;
constexpr int kReportsTag = 6;
constexpr int kVarietiesTag = 8;

const char *const kTag = "tag";
constexpr quint8 kPaperMoneyShape = 5;

QWidget *makePage(QTabWidget *pages, const char *name, int tag)
{
    auto *page = new QWidget(pages);
    page->setObjectName(QString::fromLatin1(name));
    page->setProperty(kTag, tag);
    pages->addTab(page, QString());
    return page;
}

QTextEdit *makeRichText(QWidget *parent, const char *name)
{
    auto *field = new QTextEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    return field;
}

} // namespace

void TMainForm::createPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tabs sit at the bottom, sharing their row with the status bar.
    PageControl1->setTabPosition(QTabWidget::South);
    PageControl1->tabBar()->setExpanding(false);

    TabSheet1 = makePage(PageControl1, "TabSheet1", kSeriesTag);
    TabSheet13 = makePage(PageControl1, "TabSheet13", kEbooksTag);
    PricingSheet = makePage(PageControl1, "PricingSheet", kPricingTag);
    VarietiesSheet = makePage(PageControl1, "VarietiesSheet", kVarietiesTag);
    CoinsSheet = makePage(PageControl1, "CoinsSheet", kCoinsTag);
    TabSheet7 = makePage(PageControl1, "TabSheet7", kImagesTag);
    ReportsSheet = makePage(PageControl1, "ReportsSheet", kReportsTag);
    createSeriesPage();
    createPricingPage();
    createVarietiesPage();
    createCoinsPage();
    createEbooksPage();
    createImagesPage();
    createReportChoice();

    // Until a series below the root is selected and a book is in the library.
    for (QWidget *page : {TabSheet13, PricingSheet, VarietiesSheet, CoinsSheet, TabSheet7})
        PageControl1->setTabVisible(PageControl1->indexOf(page), false);
    PageControl1->setCurrentWidget(TabSheet1);
    PageControl1Tag = kSeriesTag;

    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!m_pagesChanging)
            PageControl1Change();
    });
}

// createSeriesPage: main_form_series_page.cpp

void TMainForm::createPricingPage()
{
    auto *column = new QVBoxLayout(PricingSheet);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    PricePanel = new QWidget(PricingSheet);
    PricePanel->setObjectName(QStringLiteral("PricePanel"));
    column->addWidget(PricePanel, 1);
    Panel4 = new QWidget(PricingSheet);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    column->addWidget(Panel4);
    onResize(Panel4, [this] { Panel4Resize(); });
    createPriceGrids();
}

// createVarietiesPage: main_form_varieties.cpp

void TMainForm::createCoinsPage()
{
    auto *column = new QVBoxLayout(CoinsSheet);
    column->setContentsMargins(4, 4, 4, 4);
    Splitter1 = new QSplitter(Qt::Vertical, CoinsSheet);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    CoinGridPanel = new QWidget(Splitter1);
    CoinGridPanel->setObjectName(QStringLiteral("CoinGridPanel"));
    EditorPanel = new QWidget(Splitter1);
    EditorPanel->setObjectName(QStringLiteral("EditorPanel"));
    Splitter1->addWidget(CoinGridPanel);
    Splitter1->addWidget(EditorPanel);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    column->addWidget(Splitter1);

    auto *editor = new QHBoxLayout(EditorPanel);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->addStretch(2); // the coin's fields
    NotesMemo = makeRichText(EditorPanel, "NotesMemo");
    editor->addWidget(NotesMemo, 1);
    connect(Splitter1, &QSplitter::splitterMoved, this, &TMainForm::Splitter1Moved);
}

QString TMainForm::coinsPageCaption() const
{
    if (m_selectedSeries && m_selectedSeries->info.CoinShape == kPaperMoneyShape)
        return Translate(QStringLiteral("Form"), QStringLiteral("Bills"), QStringLiteral("&Bills"));
    return Translate(QStringLiteral("Form"), QStringLiteral("Coins"), QStringLiteral("&Coins"));
}

void TMainForm::applyPageTexts()
{
    const auto form = [this](const char *key, const char *english) {
        return Translate(QStringLiteral("Form"), QString::fromUtf8(key), QString::fromUtf8(english));
    };
    const auto setText = [](QTabWidget *pages, QWidget *page, const QString &caption) {
        pages->setTabText(pages->indexOf(page), caption);
    };
    setText(PageControl1, TabSheet1, form("Series", "Series"));
    setText(PageControl1, TabSheet13, form("eBooks", "eBooks"));
    setText(PageControl1, PricingSheet, form("Pricing", "Pricing"));
    setText(PageControl1, VarietiesSheet, form("Varieties", "Varieties"));
    setText(PageControl1, CoinsSheet, coinsPageCaption());
    setText(PageControl1, TabSheet7, form("Images", "Images"));
    setText(PageControl1, ReportsSheet, form("Reports", "Reports"));
    setText(PageControl2, TabSheet5, form("Image", "Image"));
    setText(PageControl2, InfoSheet, form("Info", "Info"));
    setText(PageControl2, TabSheet9, form("Stats", "Stats"));
    applySeriesPageTexts();
    m_varietiesPage->applyTexts();
    RichEdit1->setToolTip(Translate(QStringLiteral("Hints"), QStringLiteral("Info"),
                                    QStringLiteral("Notes about the selected series")));
}

void TMainForm::setActivePage(QWidget *page)
{
    const QScopedValueRollback<bool> changing(m_pagesChanging, true);
    PageControl1->setCurrentWidget(page);
}

void TMainForm::setPageVisible(QWidget *page, bool visible)
{
    const QScopedValueRollback<bool> changing(m_pagesChanging, true);
    PageControl1->setTabVisible(PageControl1->indexOf(page), visible);
}

bool TMainForm::isPageVisible(QWidget *page) const
{
    return PageControl1->isTabVisible(PageControl1->indexOf(page));
}

void TMainForm::selectSeries(SeriesNode *node)
{
    m_selectedSeries = node;
    const bool belowRoot = node && node->parent();
    setPageVisible(CoinsSheet, belowRoot);
    setPageVisible(PricingSheet, belowRoot);
    placeVarietiesTab(varietiesTabWanted(node));
    PageControl1->setTabText(PageControl1->indexOf(CoinsSheet), coinsPageCaption());
    SetHelpPos();
}

void TMainForm::updateEbookTab()
{
    setPageVisible(TabSheet13, !m_data.eLibrary.empty());
    SetHelpPos();
}

QString TMainForm::spellLocale() const
{
    switch (Currentlanguage()) {
    case LanguageSpanish: return QStringLiteral("es");
    case LanguageFrench: return QStringLiteral("fr");
    case LanguageGerman: return QStringLiteral("de");
    case LanguageItalian: return QStringLiteral("it");
    case LanguagePortuguese: return QStringLiteral("pt");
    case LanguageNorwegian: return QStringLiteral("nb");
    case LanguageDutch: return QStringLiteral("nl");
    default: break;
    }
    // English: the user's own variety of it when the system is set to one.
    const QLocale system = QLocale::system();
    return system.language() == QLocale::English ? system.name() : QStringLiteral("en_US");
}

// The pages refresh in a fixed order: what closes (enlarged picture, price warning, printing
// report), the report choice and the grids' sizes, then the page left finishes its work before
// the tag moves on (changed prices re-sorted, a changed variety saved), then each page shown
// fills itself (notes editor, pricing match, series text and statistics, report bin and graph,
// selection title, varieties or coins, eBook).
const std::vector<TMainForm::PageChangeStep> &TMainForm::pageChangeSteps()
{
    // The steps of a page switch, in their order. Steps whose page is not built yet do nothing
    // here; the leaving steps run on the page left, before the tag names the new page.
    static const std::vector<PageChangeStep> steps = {
        // the enlarged picture closed, the price warning acknowledged, a printing report stopped
        {"close enlarged picture", &TMainForm::closeEnlargedPicture},
        {"close price disclaimer", &TMainForm::closePriceDisclaimer},
        // the report choice applied (reports page)
        {"apply report choice", &TMainForm::applyReportChoice},
        // the price grids sized and laid out (pricing page), the grade box filled (coins page)
        {"price grid rows", &TMainForm::setPriceGridRows},
        {"lay out price grids", &TMainForm::layOutPriceGrids},
        {"leave page", &TMainForm::leavePage},
        {"remember page", &TMainForm::rememberShownPage},
        // the enlarged notes editor restored (coin editor)
        {"restore notes editor", &TMainForm::restoreNotesEditor},
        // the highlighted entry and the Populate button (pricing page)
        {"show pricing page", &TMainForm::showPricingPage},
        // the live checker on the series text; the statistics (series page)
        {"show series page", &TMainForm::showSeriesPage},
        // the report bin and graph (reports page)
        {"show reports page", &TMainForm::showReportsPage},
        // the coin's pictures and title (images page), the series' title elsewhere
        {"show images page", &TMainForm::showImagesPage},
        // the live checker on the variety text; the series' varieties (varieties page)
        {"show varieties page", &TMainForm::showVarietiesPage},
        {"show coins page", &TMainForm::showCoinsPage},
        // the book choice (eBooks page)
        {"show ebooks page", &TMainForm::showEbooksPage},
    };
    return steps;
}

void TMainForm::PageControl1Change()
{
    QWidget *page = PageControl1->currentWidget();
    for (const PageChangeStep &step : pageChangeSteps()) {
        if (pageChangeTrace)
            pageChangeTrace(step.name, PageControl1Tag);
        (this->*step.run)(page);
    }
}

void TMainForm::leavePage(QWidget *)
{
    if (PageControl1Tag == kPricingTag)
        leavePricingPage();
    else if (PageControl1Tag == kVarietiesTag)
        leaveVarietiesPage();
}

void TMainForm::rememberShownPage(QWidget *page)
{
    PageControl1Tag = page ? page->property(kTag).toInt() : 0;
}

void TMainForm::showSeriesPage(QWidget *page)
{
    m_liveSpell->setActive(m_settings.liveSpell);
    if (page == TabSheet1) {
        m_liveSpell->watch(RichEdit1);
        if (PageControl2->currentWidget() == TabSheet9)
            PageControl2Change();
    }
}

// showVarietiesPage, leaveVarietiesPage: main_form_varieties.cpp

void TMainForm::showCoinsPage(QWidget *page)
{
    if (page == CoinsSheet)
        coinsPageShown();
}

// Steps of pages still to come: each is filled when its page is built.
void TMainForm::closeEnlargedPicture(QWidget *)
{
    BigImageDown();
    stopPrintingReport();
}
void TMainForm::applyReportChoice(QWidget *) {}
// restoreNotesEditor: main_form_user_fields.cpp
