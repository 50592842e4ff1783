// The reports page: the report list and its description, the preview of the prepared report
// with its paging and zoom controls, printing and saving through the report engine.
#pragma once

#include "collection/main_data.h" // CollectionListener
#include "output/ui/report_box.h"

#include <functional>

class Registry;

class MainData;
class QCheckBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolButton;
class GraphChart;
class ReportEngine;
class ReportPipelines;
class ReportViewer;
class SeriesNode;

// What the page reads of the main window.
struct ReportsPageHost {
    MainData *data = nullptr;
    ReportPipelines *pipelines = nullptr;
    Translator translate;
    std::function<const SeriesNode *()> selectedSeries;
    std::function<int()> gridRow;   // the coin grid's current row, the first coin 1; 0 none
    std::function<bool()> binOnly;  // "Include only the coins in the report bin in any reports"
    std::function<void(const QString &)> showMessage;
    std::function<bool(const QString &)> askYesNo; // true for Yes
    std::function<void(const QString &cause)> settingsNotStored; // a setting could not be written
    QString dataFolder;             // where a report's relative text-file name lies
    // The longest the window goes without handling its events while a report is prepared.
    qint64 preparationSliceMs = 40;
};

// The box's number as a zoom: its leading digits (0 without), held within 20 to 250.
int zoomFromText(const QString &text);
// The viewer's status as the status bar shows it: cut before the first "for report".
QString cutStatusText(const QString &status);

class ReportsPage : public ReportChoice, private CollectionListener
{
    Q_OBJECT
public:
    static constexpr int kMinZoom = 20;
    static constexpr int kMaxZoom = 250;

    explicit ReportsPage(ReportsPageHost host, QWidget *parent = nullptr);
    ~ReportsPage() override;

    ReportEngine *MyReport = nullptr;
    QWidget *TabSheet10 = nullptr; // "Preview"
    QWidget *TabSheet12 = nullptr; // "Report bin"
    ReportViewer *ppViewer1 = nullptr;
    QLabel *Label9 = nullptr;      // the preview's message
    QLabel *Label8 = nullptr;      // the report bin notice
    QWidget *ChartPanel = nullptr;
    GraphChart *GraphView = nullptr; // the chart and its settings, inside ChartPanel
    QStatusBar *StatusBar1 = nullptr;
    QToolButton *SpeedButton1 = nullptr; // Save
    QToolButton *spbPreviewPrint = nullptr;
    QToolButton *spbPreviewWhole = nullptr;
    QToolButton *spbPreviewWidth = nullptr;
    QToolButton *spbPreview100Percent = nullptr;
    QToolButton *spbPreviewFirst = nullptr;
    QToolButton *spbPreviewPrior = nullptr;
    QToolButton *spbPreviewNext = nullptr;
    QToolButton *spbPreviewLast = nullptr;
    QLineEdit *mskPreviewPage = nullptr;
    QLineEdit *ZoomEdit = nullptr;
    QWidget *UpDown5 = nullptr;
    QCheckBox *ColorCheck = nullptr;
    // In the status bar while a report prints: stops it, as Escape does.
    QToolButton *spbPreviewStop = nullptr;

    void applyTexts(const Translator &translate);
    void SetupReportList();
    void SetPreviewMessage();
    // The message as made, with its single carriage returns.
    QString previewMessageText() const { return m_message; }
    void PageControl3Change();
    // The Save button (`save`) or the Print button.
    void spbPreviewPrintClick(bool save);
    void spbPreviewWholeClick();
    void spbPreviewWidthClick();
    void spbPreview100PercentClick();
    void ppViewer1PageChange();
    void ppViewer1StatusChange(const QString &status);
    void ppViewer1Click();
    void ColorCheckClick();
    // The up-down buttons: one step up or down from the box's number.
    void UpDown5Click(int step);

    // The main window's page switch: a printing report stops after its page.
    void stopPrinting();
    // The records of the report shown are about to go (another collection is opened): a
    // printing report stops and the preview makes no more pages from them.
    // The stop button and Escape while a report prints.
    void spbPreviewStopClick();
    // The main window closes: nothing more is asked of it.
    void closeReports();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Writes a setting; one that cannot be written is told through the host.
    void storeSetting(const std::function<bool(Registry &)> &write);
    // The pages made for the preview go with the collection they show; a report still being
    // printed stops.
    void collectionAboutToBeReplaced() override { dropReport(); }
    void collectionReplaced() override {}
    void recordsAboutToBeRemoved() override { dropReport(); }
    void dropReport();

    ReportsPageHost m_host;
    QString m_message;
    bool m_ready = false; // the last preparation left a report to print or save
    quint64 m_preparation = 0; // changes when a preparation under way must stop
    quint64 m_setups = 0;      // counts SetupReportList's runs
    QList<QWidget *> m_controls; // Panel10's controls
    bool m_statusShownBeforePrinting = false;

    void createPreviewTab();
    void createControls();
    QToolButton *makeButton(const char *name, int tag, const QIcon &icon);
    void setControlsEnabled(bool enabled);
    void showControls(bool graph);
    void mskPreviewPageKeyPress();
    void Edit1KeyPress();
    void releaseZoomButtons();
    void hidePreview();
    void printingChanged(bool printing);
    friend class ReportsPagePrintHost;
};
