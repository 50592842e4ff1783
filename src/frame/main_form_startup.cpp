// How the main window comes up (created disabled, filled, then the deferred start-up opens the
// first collection and enables it) and how it goes down (the close query, then the close).
#include "frame/main_form.h"

#include "collection/collection_file.h"
#include "collection/country_structures.h"
#include "collection/ebook_library.h"
#include "platform/widgets/file_dialog_seam.h"
#include "foundation/clock.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "tools/ui/bullion_form.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

namespace {
constexpr int kStartupDelay = 6000;
constexpr int kAutoSaveInterval = 1000;
} // namespace

void TMainForm::setStartupDelay(int milliseconds)
{
    Timer1->setInterval(milliseconds);
}

void TMainForm::FormCreate()
{
    // The window is created disabled: nothing can be done before a collection is in memory.
    setEnabled(false);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kStartupDelay);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setInterval(kAutoSaveInterval);
    connect(Timer2, &QTimer::timeout, this, &TMainForm::Timer2Timer);

    AutoSaveTicks = 0;
    NepalScript = false;
    ArabEra = 0;
    ArabScript = 0;
    m_data.LastDir.clear();
    m_data.CurrYear = Clock::today().year();
    m_data.resetGradeTitles();

    Registry registry;
    readFirstPassSettings(registry, m_settings);
    applyShortcuts();
    m_data.MetalValues = m_settings.MetalValues;
    m_data.MetalValuesDate = m_settings.MetalValuesDate;

    ScaleToScreen();
    if (m_settings.windowWidth == -1) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (m_settings.windowWidth > 100) {
        setGeometry(m_settings.windowLeft, m_settings.windowTop, m_settings.windowWidth,
                    m_settings.windowHeight);
    }

    m_data.UDFlist.clear();
    m_startupNotices += LoadCountryList(m_data, countriesFolder());
    LoadEbookLibrary(m_data, Folders::programFolder());
    updateEbookTab();

    m_data.DeletePictureList.clear();
    m_data.LastFileName.clear();
    readSecondPassSettings(registry, m_settings, Scale1, Scale2);
    SetupVarieties();
    m_data.LastFileName = m_settings.LastFileName;
    m_data.Alternate = m_settings.Alternate;
    m_data.ColOrderList = m_settings.ColOrderList;
    restoreSizeScale();
    LayoutThumbnails();

    m_data.DataModified = false;
    m_data.PricesModified = false;
    m_data.PricesModifiedArray.fill(false);
    SetHelpPos();
    BuildReportBox();
    createNewFolderForm();

    Timer1->start();
}

void TMainForm::Timer1Timer()
{
    Timer1->stop();
    // Whatever happens below, the window ends up usable and the auto-save running.
    const auto enable = qScopeGuard([this] {
        setEnabled(true);
        // After the window is enabled: a dialog of a disabled window could not be used.
        showStartupTip();
        Timer2->start();
    });

    SetLanguage(m_settings.Currentlanguage);
    SetupCountryMenu();
    SetupStateMenu();
    SetupATBMenu();
    SetupDollarMenu();
    if (m_splash) {
        m_splash->close();
        m_splash->deleteLater();
        m_splash = nullptr;
    }
    showNotices(m_startupNotices);
    m_startupNotices.clear();

    // A first argument naming a collection file opens it without the dialog. The extension in
    // any letter case: file managers hand over "coins.qvd" as readily as "Coins.QVD".
    bool named = false;
    if (!m_commandLine.isEmpty() && m_commandLine.constFirst().endsWith(QLatin1String(".QVD"), Qt::CaseInsensitive)) {
        m_data.LastFileName = m_commandLine.constFirst();
        named = true;
    }

    if (m_data.LastFileName.isEmpty()) {
        CreateDefaultDatabase();
        return;
    }

    QString chosen = m_data.LastFileName;
    if (!named) {
        FileDialogRequest request;
        request.title = Translate(QStringLiteral("Quote"), QStringLiteral("Open dialog title"),
                                  QStringLiteral("Open an Orrindel database"));
        request.filter = QStringLiteral("Orrindel Database|*.QVD");
        request.initialFolder = m_data.LastDir.isEmpty() ? DataFolder() : m_data.LastDir;
        request.fileName = m_data.LastFileName;
        if (!askForFile(this, request, chosen)) {
            CreateDefaultDatabase();
            return;
        }
    }
    m_data.LastDir = QFileInfo(chosen).absolutePath();
    m_data.LastFileName = chosen;
    bool stopped = false;
    if (LoadDataFromFile(&stopped)) {
        m_data.DataModified = false;
        SetMainCaption();
    } else {
        // Stopped by the user, as if the file had not been chosen.
        CreateDefaultDatabase();
        if (!stopped)
            showLoadFail(chosen);
    }
}

void TMainForm::MA_ExitExecute()
{
    close();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    m_closing = true;
    FormClose();
    event->accept();
}

bool TMainForm::FormCloseQuery()
{
    if (!askToSaveCollection(QStringLiteral("Save check 2"),
                             QStringLiteral("Do you want to save your changes before exiting?")))
        return false;

    const auto askSave = [this](const char *firstKey, const char *firstDefault) {
        const QString text =
            Translate(QStringLiteral("Quote"), QString::fromLatin1(firstKey), QString::fromLatin1(firstDefault)) +
            QLatin1Char('\r') +
            Translate(QStringLiteral("Quote"), QStringLiteral("Save check 2"),
                      QStringLiteral("Do you want to save your changes before exiting?"));
        return ShowEpicMessage(text, Translate(QStringLiteral("Quote"), QStringLiteral("Save"), QStringLiteral("Save")),
                               Translate(QStringLiteral("Quote"), QStringLiteral("Discard"), QStringLiteral("Discard")),
                               Translate(QStringLiteral("Quote"), QStringLiteral("Cancel"), QStringLiteral("Cancel")),
                               false, false, 0);
    };

    if (m_data.PricesModified) {
        const int answer = askSave("Save check 3", "Your price list changes have not been saved.");
        if (answer == 131 || answer == 128)
            return false;
        // A price list that could not be written keeps the window open, so nothing is lost.
        if (answer == 129 && !savePriceLists())
            return false;
    }
    const bool ebooksModified = std::any_of(m_data.eLibrary.begin(), m_data.eLibrary.end(),
                                            [](const std::unique_ptr<tEbook> &book) { return book->Modified; });
    if (ebooksModified) {
        const int answer = askSave("Save check 5", "Your eBook changes have not been saved.");
        if (answer == 131 || answer == 128)
            return false;
        if (answer == 129 && !saveEbookIndexes())
            return false;
    }
    // The calculator asks about its own list; its spot prices are handed back at close.
    if (BullionInUse && bullionForm()) {
        bullionForm()->raise();
        bullionForm()->activateWindow();
        if (!bullionForm()->FormCloseQuery(this))
            return false;
    }
    // Last: a variety change that could not be written keeps the window open.
    return saveVarietiesAtClose();
}

void TMainForm::FormClose()
{
    RemoveReportUDFFields();
    closeReports();
    stopStatistics();
    Timer2->stop();
    const QRect placement = normalGeometry();
    m_settings.windowWidth = placement.width();
    m_settings.windowHeight = placement.height();
    m_settings.windowLeft = placement.x();
    m_settings.windowTop = placement.y();
    m_settings.ColOrderList = m_data.ColOrderList;
    m_settings.Currentlanguage = Currentlanguage(); // the language commands change it at run time
    // The spot prices typed into an open calculator are the program's now, stored with the
    // window's settings in one write; a failure is told once.
    Registry registry;
    registry.holdWrites();
    if (BullionInUse && bullionForm())
        bullionForm()->handBackPrices(registry);
    writeCloseSettings(registry, m_settings, isMaximized());
    if (!registry.writeHeld())
        tellSettingsNotStored(registry.errorString());
}
