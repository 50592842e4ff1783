// The collection database file (".QVD") and its five backup slots.
#pragma once

#include "collection/file_notice.h"
#include "collection/main_data.h"
#include "platform/file_io.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <functional>
#include <vector>

constexpr qint32 kCollectionVersion = 95466;    // the version written
constexpr qint32 kOldestCollectionVersion = 95461;
constexpr qint32 kNewestReadableVersion = 99999; // read as the version written
constexpr int kBackupSlots = 5;

// Steps of the window and of other parts of the program that a load or save calls in its
// fixed order. Each does nothing until its owner fills it in; tests script them.
class CollectionSteps
{
public:
    virtual ~CollectionSteps() = default;

    virtual void repaint() {}
    // The save dialog: true with the chosen file, false when cancelled.
    virtual bool chooseSaveFile(const QString &initialFolder, const QString &fileName, QString &chosen)
    {
        Q_UNUSED(initialFolder);
        Q_UNUSED(fileName);
        Q_UNUSED(chosen);
        return false;
    }
    virtual void captionChanged() {}
    virtual void recordLastFile() {}
    virtual void offerPictureCleanup() {}

    virtual void themesChanged() {}
    virtual void userFieldsChanged() {}
    // The references to the special series follow the new tree.
    virtual void findSpecialSeries() {}
    // The records of the collection that was replaced, which nothing points at any more: freed
    // here at once, a part at a time by a window.
    virtual void retire(std::unique_ptr<RetiredRecords> records) { Q_UNUSED(records); }
    // A new collection is in place: select its first node, hide the coin pages, reset the boxes.
    virtual void collectionReplaced() {}
    // Storage places and grading services met while reading coins, for the editor's boxes.
    virtual void addBoxItems(const QStringList &stored, const QStringList &gradedBy)
    {
        Q_UNUSED(stored);
        Q_UNUSED(gradedBy);
    }
    virtual void collectionLoaded() {} // history lists, report box, first node expanded
    virtual void placeStatusBar() {}
    virtual void offerNewCoinTypes() {} // only while the option to add new types is on
    virtual void favoritesChanged() {}
    // Long work, reading or writing a large file: `turn` is called until it returns true
    // (done), each call working until its deadline; `percent` tells how far it has come. A
    // window runs it in turns of its event loop, where the user may stop it (false), but for
    // Finish: a read collection put in place and what follows, which runs to its end. Here it
    // runs to its end at once.
    enum class Work { Load, Save, Finish };
    virtual bool runInTurns(const std::function<bool(const QDeadlineTimer &)> &turn, const std::function<int()> &percent,
                            Work work)
    {
        Q_UNUSED(percent);
        Q_UNUSED(work);
        while (!turn(QDeadlineTimer(QDeadlineTimer::Forever))) {
        }
        return true;
    }
};

struct CollectionLoadResult {
    bool ok = false;
    QString error;        // why the file was not read; empty on success
    int droppedCoins = 0; // coins whose series is in no series of the file
    FileNotices notices;  // price lists read again afterwards that could not be read
    bool stopped = false; // the user stopped the reading: the collection in memory stayed
};

struct CollectionSaveResult {
    bool ok = false;      // the collection file was written
    QString error;        // why it was not
    QString backupError;  // the collection file was written, its backup was not
    QString sideFileError; // the side file was not written; the save went on
    bool stopped = false;  // the user stopped it: the file and its backup are as they were
};

// The user's data folder (documents folder + "/Orrindel"), created when missing.
QString DataFolder();
// Our stand-in for the system folder that outside programs read (created when missing).
QString WindowsFolder();
// The backup slot to write for a collection file name (without its folder).
QString BackupFileName(const QString &fileName);

// The collection's file made a piece at a time, so a window can save a large collection in
// turns of its event loop. Nothing in the collection may change until it is done.
class CollectionFileWriter
{
public:
    // A piece grows to about this size before writeUntil() returns.
    static constexpr qsizetype kPieceBytes = qsizetype(4) << 20;

    explicit CollectionFileWriter(const MainData &data);
    // Appends the next piece of the file to `out`, working until the deadline or until the
    // piece is large enough; true once the file is complete.
    bool writeUntil(QByteArray &out, const QDeadlineTimer &deadline);
    int percentDone() const;

private:
    enum class Stage { Start, Series, Coins, Done };
    const MainData &m_data;
    std::vector<SeriesNode *> m_series;
    Stage m_stage = Stage::Start;
    std::size_t m_next = 0; // the next series or coin
};

// The bytes of the collection as written to its file.
QByteArray collectionBytes(const MainData &data);

// Reads a collection file's bytes into fresh structures and, only when the whole file was
// read, puts them in place of the collection in `data`. On failure `data` is untouched.
CollectionLoadResult readCollection(MainData &data, const QByteArray &bytes);

CollectionLoadResult LoadDataFromFile(MainData &data, CollectionSteps &steps);
CollectionSaveResult SaveDataToFile(MainData &data, bool AutoMode, CollectionSteps &steps);
