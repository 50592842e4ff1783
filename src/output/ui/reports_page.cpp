/*
 * Builds the reports page: the preview tab with its viewer, message labels, chart and status bar,
 * and the row of save, print, zoom, page and colour controls. SetupReportList turns the chosen
 * entry into either a chart or template-based records and a generated preview. Print and Save
 * reach the page only through ReportsPagePrintHost, which checks that the page is still prepared
 * for the report they asked for. Two counters are shared across these paths: m_preparation, raised
 * by each new preparation and by dropReport, and m_setups, raised only by SetupReportList. A long
 * preparation compares the counters after yielding to the event loop, to tell whether it was
 * replaced or its records are going.
 */
#include "output/ui/reports_page.h"

#include "foundation/day_number.h"
#include "collection/main_data.h"
#include "output/report_pipelines.h"
#include "output/report_preparation.h"
#include "output/report_printing.h"
#include "output/ui/graph_chart.h"
#include "platform/registry.h"
#include "platform/report/ui/report_engine.h"
#include "platform/report/ui/report_viewer.h"
#include "platform/widgets/file_dialog_seam.h"
#include "platform/widgets/printer_seam.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Widget property that sorts the controls: tag 0 stays visible for a graph and tag 1 is
// preview-only. On Label9 it instead marks whether the message is the text-file one (1) or the
// blank-report one (0).
const char *const kTag = "tag";
// Registry key for the colour check box; it defaults to true when nothing is stored.
const char *const kColorPrinting = "Color printing";
const char *const kHtmlPath = "HTML Path";
// Shown in the status bar after the stop button is used, while the engine finishes its current
// page.
const QString kWaitingForReport = QStringLiteral("Waiting for report to stop");

// Uses the desktop theme's icon when it has one under `name`, otherwise the widget style's
// standard pixmap.
QIcon themed(const char *name, QStyle::StandardPixmap fallback, const QWidget *widget)
{
    return QIcon::fromTheme(QString::fromLatin1(name), widget->style()->standardIcon(fallback));
}

} // namespace

// Reads the number at the start of the text and forces it into the allowed zoom range, so a value
// above kMaxZoom becomes kMaxZoom.
int zoomFromText(const QString &text)
{
    return std::clamp(leadingNumber(text), ReportsPage::kMinZoom, ReportsPage::kMaxZoom);
}

// Cuts the engine's status at "for report". For example, "Printing page 3 for report X" becomes
// "Printing page 3 " with its trailing space. Text without the phrase passes through whole.
QString cutStatusText(const QString &status)
{
    const qsizetype at = status.indexOf(QLatin1String("for report"));
    return at < 0 ? status : status.left(at);
}

// The print and save steps' view of the page and its engine.
class ReportsPagePrintHost : public ReportPrintHost
{
public:
    // Holds a reference, so it lives only as long as the Print or Save that creates it on the
    // stack.
    explicit ReportsPagePrintHost(ReportsPage &page) : m_page(page) {}

    // Prepared for this Print or Save only when no other preparation began meanwhile (a tab
    // or report chosen while the window handled its events): that one replaced this one.
    void SetupReportList() override
    {
        // SetupReportList raises m_setups by exactly one on every call, early returns included.
        // That makes this the value prepared() will see if nothing else runs in between.
        m_setup = m_page.m_setups + 1;
        m_page.SetupReportList();
    }
    bool isGraph() const override
    {
        // With no entry chosen this counts as not a graph.
        const tReportInfo *info = m_page.reportBox()->currentInfo();
        return info && info->IsGraph;
    }
    void enableControls(bool enabled) override { m_page.setControlsEnabled(enabled); }
    // Needs both a finished preparation and no newer SetupReportList since the one this host
    // started.
    bool prepared() const override { return m_page.m_ready && m_page.m_setups == m_setup; }
    void inform(const QString &text) override
    {
        // Without a host callback, the message is dropped.
        if (m_page.m_host.showMessage)
            m_page.m_host.showMessage(text);
    }
    bool askYesNo(const QString &text) override
    {
        // A missing callback counts as a "no".
        return m_page.m_host.askYesNo && m_page.m_host.askYesNo(text);
    }
    bool printerAvailable() const override { return !availablePrinterNames().isEmpty(); }
    QString defaultFolder() const override { return m_page.m_host.dataFolder; }
    QString Translate(const QString &section, const QString &key, const QString &english) const override
    {
        return m_page.m_host.translate(section, key, english);
    }
    QString readHtmlPath() override { return Registry().readString(kHtmlPath); }
    // Goes through storeSetting so that a failed registry write reaches settingsNotStored.
    void writeHtmlPath(const QString &folder) override { m_page.storeSetting([&](Registry &r) { return r.writeString(kHtmlPath, folder); }); }
    bool askSaveFile(const ReportSaveDialog &dialog, QString &fileName, int &filterIndex) override
    {
        FileDialogRequest request;
        request.save = true;
        request.title = dialog.title;
        request.filter = dialog.filter;
        request.initialFolder = dialog.initialFolder;
        // Drops the first character of the extension, e.g. ".html" becomes "html", because the
        // dialog request wants the suffix without its dot.
        request.defaultSuffix = dialog.defaultExtension.mid(1);
        request.fileName = dialog.fileName;
        // askForFile fills in the chosen name and filter index only through these out-parameters.
        return askForFile(&m_page, request, fileName, &filterIndex);
    }
    bool printGraph(QString &error) override { return m_page.GraphView->printChart(error); }
    bool saveGraph(const QString &fileName, QString &error) override
    {
        return m_page.GraphView->saveChart(fileName, error);
    }
    QString textFileName() const override { return m_page.MyReport->textFileName(); }
    void setTextFileName(const QString &name) override { m_page.MyReport->setTextFileName(name); }
    void setDeviceType(const QString &device) override { m_page.MyReport->setDeviceType(device); }
    void setAllowPrintToFile(bool allow) override { m_page.MyReport->setAllowPrintToFile(allow); }
    void setShowPrintDialog(bool show) override { m_page.MyReport->setShowPrintDialog(show); }
    bool print(QString &error) override
    {
        // On failure the engine's last error becomes the caller's error text.
        if (m_page.MyReport->print())
            return true;
        error = m_page.MyReport->lastError();
        return false;
    }

private:
    ReportsPage &m_page;
    quint64 m_setup = 0;
};

// The engine is created before anything connects to it, and the pipelines are added once the
// host's pipelines are watching the data. The page registers as a collection listener and
// unregisters in the destructor.
ReportsPage::ReportsPage(ReportsPageHost host, QWidget *parent)
    : ReportChoice(parent)
    , m_host(std::move(host))
{
    MyReport = new ReportEngine(this);
    MyReport->setDataFolder(m_host.dataFolder);
    if (m_host.pipelines)
        m_host.pipelines->watch(m_host.data);
    if (m_host.data)
        m_host.data->addCollectionListener(this);
    if (m_host.pipelines) {
        for (ReportPipeline *p : {&m_host.pipelines->General, &m_host.pipelines->Coins, &m_host.pipelines->Prices,
                                  &m_host.pipelines->Folders})
            MyReport->addPipeline(p);
    }
    // The Preview tab is inserted at index 1, and Report bin is appended after it.
    createPreviewTab();
    TabSheet12 = new QWidget(PageControl3);
    TabSheet12->setObjectName(QStringLiteral("TabSheet12"));
    PageControl3->addTab(TabSheet12, QStringLiteral("Report bin"));
    createControls();
    // Any tab switch stops a print in progress, and switching to Preview prepares the chosen
    // report afresh.
    connect(PageControl3, &QTabWidget::currentChanged, this, [this] { PageControl3Change(); });
    connect(MyReport, &ReportEngine::statusChanged, this, &ReportsPage::ppViewer1StatusChange);
    connect(MyReport, &ReportEngine::printingChanged, this, &ReportsPage::printingChanged);
    connect(ppViewer1, &ReportViewer::pageChanged, this, &ReportsPage::ppViewer1PageChange);
    connect(ppViewer1, &ReportViewer::clicked, this, &ReportsPage::ppViewer1Click);
}

// The pipelines belong to the main window; its close detached them.
ReportsPage::~ReportsPage()
{
    // Only the listener registration is undone here.
    if (m_host.data)
        m_host.data->removeCollectionListener(this);
}

// Used when the records are about to go. Raising m_preparation makes any preparation that is under
// way stop at its next turn. m_setups is left alone, so that preparation still sees itself as the
// owner of the page and clears what it made.
void ReportsPage::dropReport()
{
    ++m_preparation; // a preparation under way reads no more of the records
    stopPrinting();
    MyReport->resetDevices();
    // A Print or Save that follows finds the page unprepared.
    m_ready = false;
}

// Builds one column: the bin notice, the viewer, the message label, the chart panel and the status
// bar. The viewer, the label and the chart share the stretch, and SetupReportList shows only one
// of them at a time.
void ReportsPage::createPreviewTab()
{
    TabSheet10 = new QWidget(PageControl3);
    TabSheet10->setObjectName(QStringLiteral("TabSheet10"));
    auto *column = new QVBoxLayout(TabSheet10);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Label8 = new QLabel(TabSheet10);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAlignment(Qt::AlignCenter);
    Label8->hide();
    column->addWidget(Label8);
    ppViewer1 = new ReportViewer(TabSheet10);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    // The page is painted in the window colour so it blends with the form.
    ppViewer1->setPageColor(palette().color(QPalette::Window));
    column->addWidget(ppViewer1, 1);
    Label9 = new QLabel(TabSheet10);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setAlignment(Qt::AlignCenter);
    Label9->setWordWrap(true);
    // Starts as the blank-report message until a preparation says otherwise.
    Label9->setProperty(kTag, 0);
    Label9->hide();
    column->addWidget(Label9, 1);
    ChartPanel = new QWidget(TabSheet10);
    ChartPanel->setObjectName(QStringLiteral("ChartPanel"));
    ChartPanel->hide();
    column->addWidget(ChartPanel, 1);
    GraphView = new GraphChart(ChartPanel);
    auto *chartLayout = new QVBoxLayout(ChartPanel);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(GraphView);
    // The chart asks for the obverse or reverse picture of the selected series. It gets an empty
    // path when no series is selected or the stored name is blank, and otherwise a full path.
    GraphView->picturePath = [this](GraphPicture picture) {
        const SeriesNode *series = m_host.selectedSeries ? m_host.selectedSeries() : nullptr;
        if (!series)
            return QString();
        const QString stored = picture == GraphPicture::Obverse ? series->info.Obverse : series->info.Reverse;
        return stored.trimmed().isEmpty() ? QString() : fullpath(stored);
    };
    GraphView->showError = [this](const QString &error) {
        if (m_host.showMessage)
            m_host.showMessage(error);
    };
    StatusBar1 = new QStatusBar(TabSheet10);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Hidden until printingChanged reports a print in progress.
    spbPreviewStop = new QToolButton(StatusBar1);
    spbPreviewStop->setObjectName(QStringLiteral("spbPreviewStop"));
    spbPreviewStop->setIcon(themed("process-stop", QStyle::SP_BrowserStop, this));
    spbPreviewStop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    spbPreviewStop->setAutoRaise(true);
    spbPreviewStop->hide();
    StatusBar1->addPermanentWidget(spbPreviewStop);
    connect(spbPreviewStop, &QToolButton::clicked, this, &ReportsPage::spbPreviewStopClick);
    column->addWidget(StatusBar1);
    PageControl3->insertTab(1, TabSheet10, QStringLiteral("Preview"));
}

// Each button made here joins m_controls, so the enable and visibility loops cover it. Its tag
// decides whether it stays visible for graphs.
QToolButton *ReportsPage::makeButton(const char *name, int tag, const QIcon &icon)
{
    auto *button = new QToolButton(Panel10);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty(kTag, tag);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    panelLayout->addWidget(button);
    m_controls.append(button);
    return button;
}

void ReportsPage::createControls()
{
    // Tag 0 keeps the report box visible for graphs. Being in m_controls, it is also disabled
    // during a preparation.
    reportBox()->setProperty(kTag, 0);
    m_controls.append(reportBox());
    // Save and Print carry tag 0 because a graph is saved and printed too, through the chart.
    SpeedButton1 = makeButton("SpeedButton1", 0, themed("document-save", QStyle::SP_DialogSaveButton, this));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    spbPreviewPrint = makeButton("spbPreviewPrint", 0, themed("document-print", QStyle::SP_FileDialogDetailedView, this));
    spbPreviewPrint->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The zoom and page controls carry tag 1 and are hidden while a graph is shown.
    spbPreviewWhole = makeButton("spbPreviewWhole", 1, themed("zoom-fit-best", QStyle::SP_TitleBarNormalButton, this));
    spbPreviewWidth = makeButton("spbPreviewWidth", 1, themed("zoom-fit-width", QStyle::SP_ToolBarHorizontalExtensionButton, this));
    spbPreview100Percent = makeButton("spbPreview100Percent", 1, themed("zoom-original", QStyle::SP_FileDialogContentsView, this));
    // Checkable, so the active fit mode stays pressed until releaseZoomButtons clears it.
    for (QToolButton *zoom : {spbPreviewWhole, spbPreviewWidth, spbPreview100Percent})
        zoom->setCheckable(true);
    spbPreviewFirst = makeButton("spbPreviewFirst", 1, themed("go-first", QStyle::SP_MediaSkipBackward, this));
    spbPreviewPrior = makeButton("spbPreviewPrior", 1, themed("go-previous", QStyle::SP_MediaSeekBackward, this));
    mskPreviewPage = new QLineEdit(QStringLiteral("1"), Panel10);
    mskPreviewPage->setObjectName(QStringLiteral("mskPreviewPage"));
    mskPreviewPage->setProperty(kTag, 1);
    // Three characters limit page numbers to 999.
    mskPreviewPage->setMaxLength(3);
    // Four zeros' width plus 10 pixels of room. ZoomEdit reuses this fixed width.
    mskPreviewPage->setFixedWidth(mskPreviewPage->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 10);
    mskPreviewPage->setAlignment(Qt::AlignCenter);
    panelLayout->addWidget(mskPreviewPage);
    m_controls.append(mskPreviewPage);
    spbPreviewNext = makeButton("spbPreviewNext", 1, themed("go-next", QStyle::SP_MediaSeekForward, this));
    spbPreviewLast = makeButton("spbPreviewLast", 1, themed("go-last", QStyle::SP_MediaSkipForward, this));

    // The zoom box starts at the lowest allowed zoom.
    ZoomEdit = new QLineEdit(QString::number(kMinZoom), Panel10);
    ZoomEdit->setObjectName(QStringLiteral("ZoomEdit"));
    ZoomEdit->setProperty(kTag, 1);
    ZoomEdit->setMaxLength(3);
    ZoomEdit->setFixedWidth(mskPreviewPage->width());
    ZoomEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panelLayout->addWidget(ZoomEdit);
    m_controls.append(ZoomEdit);
    UpDown5 = new QWidget(Panel10);
    UpDown5->setObjectName(QStringLiteral("UpDown5"));
    UpDown5->setProperty(kTag, 1);
    auto *arrows = new QVBoxLayout(UpDown5);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    // Up adds one percent and down subtracts one. With auto-repeat, holding an arrow keeps
    // stepping.
    for (int step : {1, -1}) {
        auto *arrow = new QToolButton(UpDown5);
        arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setObjectName(step > 0 ? QStringLiteral("UpDown5Up") : QStringLiteral("UpDown5Down"));
        arrow->setFixedSize(16, 12);
        arrow->setAutoRepeat(true);
        arrows->addWidget(arrow);
        connect(arrow, &QToolButton::clicked, this, [this, step] { UpDown5Click(step); });
    }
    panelLayout->addWidget(UpDown5);
    m_controls.append(UpDown5);

    ColorCheck = new QCheckBox(Panel10);
    ColorCheck->setObjectName(QStringLiteral("ColorCheck"));
    ColorCheck->setProperty(kTag, 1);
    panelLayout->addWidget(ColorCheck);
    m_controls.append(ColorCheck);
    // The stored choice is read once here; later clicks write it back at once.
    ColorCheck->setChecked(Registry().readBool(kColorPrinting, true));
    connect(ColorCheck, &QCheckBox::clicked, this, &ReportsPage::ColorCheckClick);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { spbPreviewPrintClick(true); });
    connect(spbPreviewPrint, &QToolButton::clicked, this, [this] { spbPreviewPrintClick(false); });
    connect(spbPreviewWhole, &QToolButton::clicked, this, &ReportsPage::spbPreviewWholeClick);
    connect(spbPreviewWidth, &QToolButton::clicked, this, &ReportsPage::spbPreviewWidthClick);
    connect(spbPreview100Percent, &QToolButton::clicked, this, &ReportsPage::spbPreview100PercentClick);
    connect(spbPreviewFirst, &QToolButton::clicked, ppViewer1, &ReportViewer::FirstPage);
    connect(spbPreviewPrior, &QToolButton::clicked, ppViewer1, &ReportViewer::PriorPage);
    connect(spbPreviewNext, &QToolButton::clicked, ppViewer1, &ReportViewer::NextPage);
    connect(spbPreviewLast, &QToolButton::clicked, ppViewer1, &ReportViewer::LastPage);
    // The filter handles Enter and drops non-digit characters typed into both boxes.
    mskPreviewPage->installEventFilter(this);
    ZoomEdit->installEventFilter(this);
    // Run after the last control is added, so Panel10's size covers them all.
    fitPanel10();
}

// The base texts and the chart come first. The preview message is rebuilt last because its wording
// depends on the translator.
void ReportsPage::applyTexts(const Translator &translate)
{
    ReportChoice::applyTexts(translate);
    GraphView->applyTexts(translate);
    const auto form = [&](const char *key, const char *english) {
        return translate(QStringLiteral("Form"), QString::fromLatin1(key), QString::fromLatin1(english));
    };
    const auto hint = [&](const char *key, const char *english) {
        return translate(QStringLiteral("Hints"), QString::fromLatin1(key), QString::fromLatin1(english));
    };
    // Tabs are found by widget rather than position, so tab order does not matter here.
    PageControl3->setTabText(PageControl3->indexOf(TabSheet10), translate(QStringLiteral("Form"), QStringLiteral("Preview"), QStringLiteral("Preview")));
    PageControl3->setTabText(PageControl3->indexOf(TabSheet12), translate(QStringLiteral("Form"), QStringLiteral("Tab Report bin"), QStringLiteral("Report Bin")));
    Label8->setText(form("Bin report", "This report is based on the coins in the report bin"));
    SpeedButton1->setText(form("Save report", "Save"));
    spbPreviewPrint->setText(form("Print report", "Print"));
    ColorCheck->setText(form("Use colors", "Use colors in report"));
    spbPreviewStop->setText(translate(QStringLiteral("Quote"), QStringLiteral("Cancel"), QStringLiteral("Cancel")));
    ppViewer1->setToolTip(hint("Preview", "This area displays a preview of the report"));
    reportBox()->setToolTip(hint("Report box", "Click here to select a report"));
    SpeedButton1->setToolTip(hint("Save report", "Save the current report as a web page"));
    spbPreviewPrint->setToolTip(hint("Print report", "Print the current report"));
    spbPreviewWhole->setToolTip(hint("Whole page", "Show the whole page"));
    spbPreviewWidth->setToolTip(hint("Page width", "Zoom to page width"));
    spbPreview100Percent->setToolTip(hint("Zoom 100", "Zoom to 100% size"));
    spbPreviewFirst->setToolTip(hint("First page", "Go to first page"));
    spbPreviewPrior->setToolTip(hint("Prior page", "Go to prior page"));
    spbPreviewNext->setToolTip(hint("Next page", "Go to next page"));
    spbPreviewLast->setToolTip(hint("Last page", "Go to last page"));
    mskPreviewPage->setToolTip(hint("Page number", "Type in a number and press enter to go to that page"));
    ZoomEdit->setToolTip(hint("Zoom factor", "Type in a value to change the zoom factor"));
    ColorCheck->setToolTip(hint("Color check", "Select color or black & white reports"));
    SetPreviewMessage();
}

// Covers only the widgets collected in m_controls.
void ReportsPage::setControlsEnabled(bool enabled)
{
    for (QWidget *control : std::as_const(m_controls))
        control->setEnabled(enabled);
}

// For a graph only tag-0 controls stay visible (report box, Save, Print). Otherwise every control
// shows.
void ReportsPage::showControls(bool graph)
{
    for (QWidget *control : std::as_const(m_controls))
        control->setVisible(!graph || control->property(kTag).toInt() == 0);
}

void ReportsPage::hidePreview()
{
    ppViewer1->hide();
    StatusBar1->hide();
}

void ReportsPage::SetPreviewMessage()
{
    // m_message keeps the carriage-return form, while the label shows each '\r' as a line break.
    m_message = previewMessage(Label9->property(kTag).toInt() != 0, MyReport->textFileName(), m_host.translate);
    QString shown = m_message;
    Label9->setText(shown.replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

// Prepares the chosen entry and can take a long time. It yields to the event loop, so it can be
// re-entered by a tab or report change, by Print or Save, or by dropReport. After each yield it
// checks the counters before touching the records again.
void ReportsPage::SetupReportList()
{
    // Controls stay disabled while preparing. Only the paths below that re-enable them bring them
    // back.
    setControlsEnabled(false);
    const tReportInfo *info = reportBox()->currentInfo();
    // A print loop further up this call stops once its current page is done.
    spbPreviewStopClick();
    m_ready = false;
    // One that is under way further up this call stops at its next turn: this one replaces it.
    const quint64 preparation = ++m_preparation;
    const quint64 setup = ++m_setups;
    // Without data, pipelines or a chosen entry nothing is prepared, m_ready stays false, and only
    // the report box is usable again.
    if (!m_host.data || !m_host.pipelines || !info) {
        reportBox()->setEnabled(true);
        return;
    }
    MainData &data = *m_host.data;
    // The pages shown were made from the records about to be rebuilt.
    MyReport->resetDevices();
    // The previous report's user-defined fields are removed before the current template's are
    // added.
    m_host.pipelines->RemoveReportUDFFields(data.ReportUDFList);
    if (!info->IsGraph) {
        // Every user-defined field of the template is added to the Coins pipeline and copied into
        // ReportUDFList. A graph adds none.
        for (const auto &field : info->UDFlist) {
            auto copy = std::make_unique<tReportUDFfield>();
            copy->FieldType = field->FieldType;
            copy->FieldLabel = field->FieldLabel;
            copy->FieldName = field->FieldName;
            ReportField reportField;
            reportField.name = field->FieldName;
            reportField.alias = field->FieldLabel;
            reportField.type = UDFTypeToReportType(field->FieldType);
            m_host.pipelines->Coins.addField(reportField);
            data.ReportUDFList.push_back(std::move(copy));
        }
    }
    // The records are emptied before either path collects new ones.
    clearReportRecords(data);
    Label9->hide();
    const SeriesNode *selected = m_host.selectedSeries ? m_host.selectedSeries() : nullptr;
    const bool binOnly = m_host.binOnly && m_host.binOnly();
    // Whatever the outcome, the pipelines answer for this report from here on: a print or a
    // save that follows reads nothing of the last one.
    const auto giveContext = [&] {
        ReportContext context;
        context.data = &data;
        context.translate = m_host.translate;
        context.binHasCoins = !data.BinList.isEmpty();
        context.binOnly = binOnly;
        context.selectedSeries = selected;
        context.reportName = reportBox()->currentText();
        context.colorCheck = ColorCheck->isChecked();
        m_host.pipelines->prepare(std::move(context)); // the average grades start afresh
    };
    // A long preparation lets the window handle its events now and then, `beforeEvents` showing
    // how far it has come; it stops (false) when the records are about to go or another
    // preparation starts meanwhile.
    QElapsedTimer slice;
    slice.start();
    // Yields only when this preparation is still current and its time slice has run out. With a 50
    // ms slice, a call 30 ms after the last yield returns at once. The result says whether this
    // preparation is still current.
    const auto takeTurn = [&, preparation](const std::function<void()> &beforeEvents) {
        if (m_preparation == preparation && slice.elapsed() >= m_host.preparationSliceMs) {
            if (beforeEvents)
                beforeEvents();
            QCoreApplication::processEvents();
            slice.restart();
        }
        return m_preparation == preparation;
    };
    if (info->IsGraph) {
        giveContext();
        hidePreview();
        Label8->hide();
        ChartPanel->show();
        // The colour choice does not apply to charts.
        ColorCheck->hide();
        // A graph of a large collection reads its coins in parts, the window handling its
        // events between them and the status bar showing how far it has come; it stops, with
        // nothing shown of it, when the records are about to go or another report is chosen.
        bool shown = false;
        bool statusWasHidden = false;
        const QString caption =
            m_host.translate(QStringLiteral("Stats"), QStringLiteral("Calculating"), QStringLiteral("Calculating..."));
        // The graph builder reports its percentage at each turn. The first turn that yields
        // remembers whether the status bar was hidden, so it can be restored.
        const GraphTurn turn = [&](int percent) {
            return takeTurn([&] {
                if (!shown) {
                    statusWasHidden = StatusBar1->isHidden();
                    StatusBar1->show();
                    shown = true;
                }
                StatusBar1->showMessage(caption + u' ' + QString::number(percent) + u'%');
            });
        };
        // Touches the status bar only when progress was actually shown.
        const auto hideProgress = [&] {
            if (!shown)
                return;
            StatusBar1->clearMessage();
            StatusBar1->setVisible(!statusWasHidden);
        };
        const std::optional<GraphData> graph = BuildGraphData(data, selected, info->Pipeline, turn);
        if (m_preparation != preparation) {
            // The records may be gone: the chart keeps no graph made of them unless another
            // preparation has taken the page over meanwhile.
            if (m_setups == setup) {
                hideProgress();
                // Built again without a series so the chart is left with a graph that does not use
                // the selected series' records.
                GraphView->BuildGraph(BuildGraphData(data, nullptr, info->Pipeline));
                setControlsEnabled(true);
            }
            return;
        }
        hideProgress();
        GraphView->BuildGraph(*graph);
        setControlsEnabled(true);
        // Only tag-0 controls stay visible for the chart.
        showControls(true);
        m_ready = true;
        return;
    }
    ChartPanel->hide();
    showControls(false);
    // The template is loaded again for every preparation.
    MyReport->setTemplateFileName(info->FileName);
    if (!MyReport->loadTemplate()) {
        // Nothing of the last report may be printed in its place.
        m_host.pipelines->forget();
        MyReport->resetDevices();
        hidePreview();
        Label8->hide();
        setControlsEnabled(true);
        if (m_host.showMessage)
            m_host.showMessage(MyReport->lastError());
        return;
    }
    ReportSource source;
    source.selectedSeries = selected;
    source.binOnly = binOnly;
    // Without a grid-row callback, row 0 is used.
    source.gridRow = m_host.gridRow ? m_host.gridRow() : 0;
    source.templateFileName = info->FileName;
    source.today = todayDayNumber();
    // Template preparation yields without showing progress.
    const PreparationTurn turn = [&takeTurn] { return takeTurn({}); };
    // The result says whether the records came from the report bin, which decides whether the bin
    // notice shows.
    const bool binRecords = collectReportRecords(data, *info, source, turn);
    if (m_preparation != preparation) {
        // Another preparation has taken over the records, or they are to go: what this one
        // made is dropped unless the other one already did.
        if (m_setups == setup) {
            clearReportRecords(data);
            m_host.pipelines->forget();
            hidePreview();
            setControlsEnabled(true);
        }
        return;
    }
    Label8->setVisible(binRecords);
    // Applied to the template that was just loaded, after the records are collected.
    if (!ColorCheck->isChecked())
        recolourBlackAndWhite(MyReport->reportTemplate());
    giveContext();
    // Set before generating; a cancelled or failed generation clears it again below.
    m_ready = true;

    // The outcome depends on the entry, the engine's text file name and how many records were
    // collected.
    switch (previewOutcome(*info, MyReport->textFileName(), data.ReportList.size())) {
    case PreviewOutcome::TextFile:
        // Tag 1 selects the text-file wording in SetPreviewMessage.
        Label9->setProperty(kTag, 1);
        SetPreviewMessage();
        Label9->show();
        hidePreview();
        StatusBar1->clearMessage();
        reportBox()->setEnabled(true);
        // Only the report box and Print come back here; the other controls stay disabled.
        spbPreviewPrint->setEnabled(true);
        return;
    case PreviewOutcome::Blank:
        Label9->setProperty(kTag, 0);
        SetPreviewMessage();
        Label9->show();
        hidePreview();
        // Only the report box comes back for a blank report.
        StatusBar1->showMessage(m_host.translate(QStringLiteral("Quote"), QStringLiteral("Blank report"), QStringLiteral("Blank report")));
        reportBox()->setEnabled(true);
        return;
    case PreviewOutcome::Generate:
        break;
    }
    ppViewer1->show();
    StatusBar1->show();
    MyReport->connectViewer(ppViewer1);
    const bool generated = MyReport->generate();
    setControlsEnabled(true);
    // A generation that was stopped still returns true, so it is told apart by cancelled().
    if (generated && MyReport->cancelled()) {
        m_ready = false; // stopped: the Print or Save that asked goes no further
    } else if (!generated) {
        m_ready = false;
        hidePreview();
        if (m_host.showMessage)
            m_host.showMessage(MyReport->lastError());
    }
}

void ReportsPage::PageControl3Change()
{
    // Any tab change stops a print first, whatever tab is chosen.
    stopPrinting();
    if (PageControl3->currentWidget() == TabSheet10)
        SetupReportList();
}

void ReportsPage::spbPreviewPrintClick(bool save)
{
    // A fresh host per click. previewPrint returns an empty text when there is nothing to report.
    ReportsPagePrintHost host(*this);
    const QString error = previewPrint(host, save);
    if (!error.isEmpty() && m_host.showMessage)
        m_host.showMessage(error);
}

void ReportsPage::spbPreviewWholeClick()
{
    // Only the clicked fit mode stays checked, and the zoom box shows the percentage the viewer
    // worked out.
    releaseZoomButtons();
    spbPreviewWhole->setChecked(true);
    ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    ZoomEdit->setText(QString::number(ppViewer1->calculatedZoom()));
}

void ReportsPage::spbPreviewWidthClick()
{
    releaseZoomButtons();
    spbPreviewWidth->setChecked(true);
    ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
    ZoomEdit->setText(QString::number(ppViewer1->calculatedZoom()));
}

void ReportsPage::spbPreview100PercentClick()
{
    releaseZoomButtons();
    spbPreview100Percent->setChecked(true);
    ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::Percent100);
    ZoomEdit->setText(QString::number(ppViewer1->calculatedZoom()));
}

void ReportsPage::releaseZoomButtons()
{
    for (QToolButton *zoom : {spbPreviewWhole, spbPreviewWidth, spbPreview100Percent})
        zoom->setChecked(false);
}

void ReportsPage::ppViewer1PageChange()
{
    // The page box and zoom box follow the viewer whenever its page changes.
    mskPreviewPage->setText(QString::number(ppViewer1->AbsolutePageNo()));
    ZoomEdit->setText(QString::number(ppViewer1->calculatedZoom()));
}

void ReportsPage::ppViewer1StatusChange(const QString &status)
{
    // Engine status is shortened before it is shown.
    StatusBar1->showMessage(cutStatusText(status));
}

void ReportsPage::ppViewer1Click()
{
    StatusBar1->showMessage(m_host.translate(QStringLiteral("Quote"), QStringLiteral("Report file"), QStringLiteral("Report file"))
                            + QStringLiteral(": ") + MyReport->templateFileName());
}

void ReportsPage::ColorCheckClick()
{
    // Written at each click, not when the page closes.
    storeSetting([this](Registry &registry) { return registry.writeBool(kColorPrinting, ColorCheck->isChecked()); });
}

void ReportsPage::storeSetting(const std::function<bool(Registry &)> &write)
{
    Registry registry;
    // The registry's error text reaches the host only when the write fails and a callback is set.
    if (!write(registry) && m_host.settingsNotStored)
        m_host.settingsNotStored(registry.errorString());
}

void ReportsPage::UpDown5Click(int step)
{
    // The typed value is normalised before stepping. For example, "95" with the up arrow becomes
    // 96, and a result past either bound stays at that bound. A typed percentage replaces any fit
    // mode.
    const int position = std::clamp(zoomFromText(ZoomEdit->text()) + step, kMinZoom, kMaxZoom);
    ZoomEdit->setText(QString::number(position));
    ppViewer1->setZoomPercentage(position);
    releaseZoomButtons();
}

void ReportsPage::mskPreviewPageKeyPress()
{
    // An empty box names no page.
    if (mskPreviewPage->text().trimmed().isEmpty())
        return;
    // The page number is whatever leadingNumber reads from the start of the text.
    ppViewer1->GotoPage(leadingNumber(mskPreviewPage->text()));
}

void ReportsPage::Edit1KeyPress()
{
    // Enter rewrites the box with the clamped value, so a typed value above kMaxZoom shows as
    // kMaxZoom.
    const int zoom = zoomFromText(ZoomEdit->text());
    ZoomEdit->setText(QString::number(zoom));
    ppViewer1->setZoomPercentage(zoom);
    releaseZoomButtons();
}

bool ReportsPage::eventFilter(QObject *watched, QEvent *event)
{
    // While printing, the filter is installed on the application, so this branch sees key presses
    // for every widget. Escape is taken only when the widget belongs to this page's window.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && MyReport->printing()) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == window()) {
            spbPreviewStopClick();
            return true;
        }
    }
    if ((watched == mskPreviewPage || watched == ZoomEdit) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter or Return in either box is consumed after acting on it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == mskPreviewPage)
                mskPreviewPageKeyPress();
            else
                Edit1KeyPress();
            return true;
        }
        const QString text = key->text();
        // Typed characters other than digits are dropped; movement and editing keys work.
        if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit())
            return true;
    }
    return ReportChoice::eventFilter(watched, event);
}

// Same stop as the button, but without the waiting message. It is used on tab changes.
void ReportsPage::stopPrinting()
{
    if (MyReport->printing()) {
        ppViewer1->Cancel();
        MyReport->pageLimitReached();
    }
}

void ReportsPage::spbPreviewStopClick()
{
    if (!MyReport->printing())
        return;
    ppViewer1->Cancel();
    MyReport->pageLimitReached();
    StatusBar1->showMessage(kWaitingForReport);
}

// While a report prints, its progress shows in the status bar beside the stop button, and
// Escape anywhere in the window stops it.
void ReportsPage::printingChanged(bool printing)
{
    if (printing) {
        // Remembers whether the status bar was visible so it can be restored when printing ends.
        m_statusShownBeforePrinting = !StatusBar1->isHidden();
        StatusBar1->show();
        spbPreviewStop->show();
        // The application-wide filter lets Escape stop the print from any widget of the window.
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        spbPreviewStop->hide();
        StatusBar1->setVisible(m_statusShownBeforePrinting);
    }
}

void ReportsPage::closeReports()
{
    // A print in progress is stopped before the pipelines let go of their field handlers.
    if (MyReport->printing())
        MyReport->pageLimitReached();
    if (m_host.pipelines) {
        // The four pipelines detached here are the ones the constructor added to the engine.
        for (ReportPipeline *p : {&m_host.pipelines->General, &m_host.pipelines->Coins, &m_host.pipelines->Prices,
                                  &m_host.pipelines->Folders})
            p->detachFieldHandlers();
    }
}
