// The collection as a whole: New, Open, the save commands, the auto-save and the default
// collection of a new start.
#include "frame/main_form.h"

#include "catalogue/ui/pricing_page.h"
#include "collection/collection_file.h"
#include "collection/default_collection.h"
#include "collection/price_lists.h"
#include "collection/side_file.h"
#include "platform/widgets/file_dialog_seam.h"
#include "frame/memory_release.h"
#include "frame/notices.h"
#include "platform/registry.h"
#include "platform/widgets/work_in_turns.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

namespace {

constexpr int kAutoSaveTicks = 1200; // twenty minutes of one-second ticks

QString quote(const TMainForm &form, const char *key, const char *english)
{
    return form.Translate(QStringLiteral("Quote"), QString::fromLatin1(key), QString::fromUtf8(english));
}

// What a load or save asks of the window, in the order the file code calls it.
class FrameSteps : public CollectionSteps
{
public:
    explicit FrameSteps(TMainForm &form)
        : m_form(form)
    {
    }

    void repaint() override { m_form.update(); }
    bool chooseSaveFile(const QString &initialFolder, const QString &fileName, QString &chosen) override
    {
        FileDialogRequest request;
        request.save = true;
        request.title = quote(m_form, "Save dialog title", "Save this Orrindel database");
        request.filter = QStringLiteral("Orrindel Database|*.QVD");
        request.initialFolder = initialFolder;
        request.fileName = fileName;
        request.defaultSuffix = QStringLiteral("QVD");
        return askForFile(&m_form, request, chosen);
    }
    void captionChanged() override { m_form.SetMainCaption(); }
    void recordLastFile() override { m_form.RecordLastFile(); }
    void offerPictureCleanup() override { m_form.offerPictureCleanup(); }
    void placeStatusBar() override { m_form.SetHelpPos(); }
    void offerNewCoinTypes() override
    {
        if (m_form.settings().AutoAdd)
            m_form.OfferNewCoinTypes();
    }
    void userFieldsChanged() override { m_form.CreateUDFobjects(); }
    void findSpecialSeries() override { m_form.FindQuarterNode(); }
    void themesChanged() override { m_form.BuildThemePanel(); }
    void favoritesChanged() override { m_form.SetupFavorites(); }
    void collectionLoaded() override
    {
        m_form.FindUDFhistory();
        m_form.BuildReportBox();
    }
    // The old series are gone: the tree lets go of them and selects the first new one, and
    // the editor's lists start again from their defaults.
    void collectionReplaced() override
    {
        m_form.resetSeriesTree();
        m_form.resetEditorBoxes();
    }
    void addBoxItems(const QStringList &stored, const QStringList &gradedBy) override
    {
        m_form.addEditorBoxItems(stored, gradedBy);
    }
    void retire(std::unique_ptr<RetiredRecords> records) override { m_form.freeInTurns(std::move(records)); }
    bool runInTurns(const std::function<bool(const QDeadlineTimer &)> &turn, const std::function<int()> &percent,
                    Work work) override
    {
        // What follows a read or a write runs to its end without a progress line of its own.
        if (work == Work::Finish)
            return WorkInTurns::run(turn, {}, WorkInTurns::Stop::Never);
        return m_form.runInTurns(turn, percent,
                                 work == Work::Save ? quote(m_form, "Saving1", "Saving") : quote(m_form, "Loading", "Loading"));
    }

private:
    TMainForm &m_form;
};

} // namespace

void TMainForm::storePendingEdit()
{
    // The menus open from labels and never take the focus: leave the edited field, so its
    // value is stored before the collection is saved or replaced.
    if (QWidget *field = focusWidget())
        field->clearFocus();
}

bool TMainForm::askToSaveCollection(const QString &secondKey, const QString &secondDefault)
{
    storePendingEdit();
    if (!m_data.DataModified)
        return true;
    const QString text = quote(*this, "Save check 1", "Your changes have not been saved.") +
                         QLatin1Char('\r') + Translate(QStringLiteral("Quote"), secondKey, secondDefault);
    const int answer = ShowEpicMessage(text, quote(*this, "Save", "Save"), quote(*this, "Discard", "Discard"),
                                       quote(*this, "Cancel", "Cancel"), false, false, 0);
    if (answer == 129)
        return SaveDataToFile(false);
    return answer == 130;
}

void TMainForm::showLoadFail(const QString &fileName)
{
    ShowEpicMessage(quote(*this, "Load fail", "Orrindel was unable to load the file") + QStringLiteral("\r\"") +
                        fileName + QStringLiteral("\"."),
                    Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")), QString(),
                    QString(), false, false, 0);
}

void TMainForm::showNotice(const QString &text)
{
    ShowEpicMessage(text, Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")), QString(),
                    QString(), false, false, 0);
}

void TMainForm::showNotices(const FileNotices &notices)
{
    for (const FileNotice &notice : notices) {
        if (notice.kind == FileNotice::Kind::MissingStructure) {
            showNotice(quote(*this, "Missing structure 1", "The file") + QLatin1Char(' ') + notice.subject +
                       QStringLiteral(".QVC") +
                       quote(*this, "Missing structure 2", ", which contains the default structures for") +
                       QLatin1Char(' ') + notice.subject +
                       quote(*this, "Missing structure 3",
                             ", has become unavailabe.  Please reinsert the disk containing this file."));
        } else {
            showNotice(describeNotice(notice));
        }
    }
}

bool TMainForm::SaveDataToFile(bool AutoMode)
{
    m_fileOperationRunning = true;
    const auto done = qScopeGuard([this] { m_fileOperationRunning = false; });
    FrameSteps steps(*this);
    const CollectionSaveResult result = ::SaveDataToFile(m_data, AutoMode, steps);
    if (result.stopped)
        showNotice(QStringLiteral("The save was stopped. The collection file and its backup are as they were."));
    if (!result.ok && !result.error.isEmpty() && !m_data.Tree.isEmpty())
        showNotice(result.error + QStringLiteral("\rThe collection is still open and was not saved."));
    if (result.ok && !result.backupError.isEmpty())
        showNotice(QStringLiteral("The collection was saved, but its backup copy was not written.\r") +
                   result.backupError);
    if (!result.sideFileError.isEmpty()) {
        // The list is only for other programs: the collection itself is not at stake.
        const QString list = QStringLiteral("the list of series pictures that other programs read (\"%1\")")
                                 .arg(QFileInfo(sideFileName()).fileName());
        showNotice((result.ok ? QStringLiteral("The collection was saved; only ") + list
                              : QStringLiteral("Also, ") + list) +
                   QStringLiteral(" was not written:\r") + result.sideFileError);
    }
    return result.ok;
}

bool TMainForm::LoadDataFromFile(bool *stopped)
{
    m_fileOperationRunning = true;
    const auto done = qScopeGuard([this] { m_fileOperationRunning = false; });
    FrameSteps steps(*this);
    const CollectionLoadResult result = ::LoadDataFromFile(m_data, steps);
    if (stopped)
        *stopped = result.stopped;
    if (result.stopped)
        return false;
    // The price lists were read again, whether the collection was replaced or not.
    seriesPricesChanged();
    if (result.ok)
        moveHeapInTurns();
    showNotices(result.notices);
    if (result.ok && result.droppedCoins > 0) {
        showNotice(QStringLiteral("%1 coin%2 of the file belonged to no series of the collection and %3 "
                                  "left out.")
                       .arg(result.droppedCoins)
                       .arg(result.droppedCoins == 1 ? QString() : QStringLiteral("s"),
                            result.droppedCoins == 1 ? QStringLiteral("was") : QStringLiteral("were")));
    }
    return result.ok;
}

void TMainForm::freeInTurns(std::unique_ptr<RetiredRecords> records)
{
    m_retired.push_back(std::move(records));
    startMemoryTurns();
}

void TMainForm::moveHeapInTurns()
{
    m_heapPages.start();
    startMemoryTurns();
}

void TMainForm::startMemoryTurns()
{
    if (!m_memoryTimer) {
        m_memoryTimer = new QTimer(this);
        m_memoryTimer->setInterval(0);
        connect(m_memoryTimer, &QTimer::timeout, this, [this] {
            // Work in turns of its own (the rest of an opening, most often) goes first: a turn
            // of both would be twice as long.
            if (WorkInTurns::running())
                return;
            const QDeadlineTimer turn(WorkInTurns::kTurnMilliseconds);
            // The heap is moved once the replaced records are freed and their memory given
            // back: freeing them between moved pages would break those up again.
            if (!m_retired.empty()) {
                constexpr std::size_t kCoinsPerStep = 4096;
                while (!m_retired.empty() && !turn.hasExpired()) {
                    if (m_retired.front()->freeSome(kCoinsPerStep))
                        m_retired.erase(m_retired.begin());
                    mergeFreedBlocks();
                }
                if (m_retired.empty())
                    releaseFreedMemory();
                return;
            }
            if (m_heapPages.step(turn))
                m_memoryTimer->stop();
        });
    }
    m_memoryTimer->start();
}

void TMainForm::RecordLastFile()
{
    Registry registry;
    if (!registry.writeString(SettingName::LastFile, m_data.LastFileName))
        tellSettingsNotStored(registry.errorString());
}

void TMainForm::resetEditorBoxes()
{
    SetupStorageList();
    SetupGradedByList();
}

void TMainForm::CreateDefaultDatabase()
{
    StructureTexts texts;
    texts.rootName = quote(*this, "Entire collection", "Entire Collection");
    texts.adding = [this](const QString &seriesName) {
        setStatusText(quote(*this, "Adding", "Adding") + QLatin1Char(' ') + seriesName);
    };
    const FileNotices notices = ::CreateDefaultDatabase(
        m_data, texts, [this](std::unique_ptr<RetiredRecords> records) { freeInTurns(std::move(records)); });
    setStatusText(QString()); // the step is over; its last "Adding" line goes with it
    resetEditorBoxes();
    resetSeriesTree();
    CreateUDFobjects();
    FindUDFhistory();
    SetHelpPos();
    SetMainCaption();
    SetupFavorites();
    BuildThemePanel();
    BuildReportBox(); // the theme names may have changed
    FindQuarterNode();
    showNotices(notices);
}

bool TMainForm::savePriceLists()
{
    // The status bar names each list while it is written.
    class Steps : public PriceSaveSteps
    {
    public:
        explicit Steps(TMainForm &form)
            : m_form(form)
        {
        }
        void ResortPrices() override { m_form.pricingPage->ResortPrices(); }
        void savingList(const QString &countryName) override
        {
            m_form.setStatusText(quote(m_form, "Saving1", "Saving") + QLatin1Char(' ') + countryName +
                                 QLatin1Char(' ') + quote(m_form, "Saving2", "prices"));
        }

    private:
        TMainForm &m_form;
    } steps(*this);
    const FileNotices notices = SavePricesToFile(m_data, steps);
    setStatusText(QString());
    showNotices(notices);
    SetMainCaption();
    return std::none_of(notices.begin(), notices.end(), [](const FileNotice &notice) {
        return notice.kind == FileNotice::Kind::NotWritten;
    });
}

// saveEbookIndexes: main_form_ebooks.cpp

void TMainForm::MA_NewExecute()
{
    if (!askToSaveCollection(QStringLiteral("Save check 4"),
                             QStringLiteral("Do you want to save your changes before continuing?")))
        return;
    BitBtn7Click();
    setActivePage(TabSheet1);
    CreateDefaultDatabase();
}

void TMainForm::MA_OpenExecute()
{
    if (!askToSaveCollection(QStringLiteral("Save check 4"),
                             QStringLiteral("Do you want to save your changes before continuing?")))
        return;
    const QString remembered = m_data.LastFileName;

    FileDialogRequest request;
    request.title = quote(*this, "Open dialog title", "Open an Orrindel database");
    request.filter = QStringLiteral("Orrindel Database|*.QVD|Orrindel Import|*.QVI");
    request.initialFolder = m_data.LastDir.isEmpty() ? DataFolder() : m_data.LastDir;
    request.fileName = m_data.LastFileName;
    QString chosen;
    if (!askForFile(this, request, chosen))
        return;

    setActivePage(TabSheet1);
    const QString extension = QFileInfo(chosen).suffix().toUpper();
    if (extension == QLatin1String("QVI")) {
        importCoins(chosen);
        return;
    }
    if (extension != QLatin1String("QVD"))
        return;

    m_data.LastFileName = chosen;
    m_data.LastDir = QFileInfo(chosen).absolutePath();
    BitBtn7Click();
    bool stopped = false;
    if (LoadDataFromFile(&stopped)) {
        RecordLastFile();
        m_data.DataModified = false;
        SetMainCaption();
    } else {
        // The collection of before stays, and so does its file name: no later save may
        // overwrite the chosen file with it.
        m_data.LastFileName = remembered;
        SetMainCaption();
        if (!stopped)
            showLoadFail(chosen);
    }
}

void TMainForm::MA_SaveAllExecute()
{
    storePendingEdit();
    SaveDataToFile(false);
    if (m_data.PricesModified)
        savePriceLists();
    saveEbookIndexes();
}

void TMainForm::MA_SaveCoinsExecute()
{
    storePendingEdit();
    SaveDataToFile(false);
}

void TMainForm::MA_SavePriceExecute()
{
    if (m_data.PricesModified)
        savePriceLists();
}

void TMainForm::MA_SaveEbooksExecute()
{
    saveEbookIndexes();
}

void TMainForm::Timer2Timer()
{
    if (!m_settings.AutoSave)
        return;
    // A save, load or import still under way (its question may be open), or work running in
    // turns, is not interrupted: the auto-save waits for a tick after it.
    if ((m_fileOperationRunning || WorkInTurns::running()) && AutoSaveTicks + 1 >= kAutoSaveTicks)
        return;
    if (++AutoSaveTicks < kAutoSaveTicks)
        return;
    AutoSaveTicks = 0;
    setWindowTitle(QStringLiteral("Auto save in progress"));
    Timer2->stop();
    if (!m_data.LastFileName.trimmed().isEmpty())
        SaveDataToFile(true);
    if (m_data.PricesModified)
        savePriceLists();
    saveEbookIndexes();
    Timer2->start();
    SetMainCaption();
}
