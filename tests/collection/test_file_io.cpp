// Reading whole files within a bound, and safe writes that fail part way as a full disk does.
#include "collection/collection_file.h"
#include "filling_save_file.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "synthetic_collection.h"
#include "test_folders.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, which is what the no-old-file row expects.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestFileIo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        useTestFolders(m_dir);
    }

    void init()
    {
        // Each test starts with an empty io folder, so file counts see only what that test left.
        QDir(folder()).removeRecursively();
        QVERIFY(QDir().mkpath(folder()));
    }

    void readsUpToItsBound_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QString>("error");
        constexpr qint64 kMB = 1 << 20;
        QTest::newRow("empty") << qint64(0) << 2 * kMB << "";
        QTest::newRow("well within the bound") << 3 * kMB << (qint64(1) << 30) << "";
        // The bound is inclusive: a file of exactly the bound is read.
        QTest::newRow("exactly the bound") << 3 * kMB << 3 * kMB << "";
        // A size one byte over still shows as 3 MB in the message.
        QTest::newRow("one byte over the bound") << 3 * kMB + 1 << 3 * kMB
                                                  << "the file is too large (3 MB; files of this kind are at most 3 MB)";
        QTest::newRow("far over the bound") << 5 * kMB << 2 * kMB
                                             << "the file is too large (5 MB; files of this kind are at most 2 MB)";
    }
    void readsUpToItsBound()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, bound);
        QFETCH(QString, error);
        const QString path = folder() + QStringLiteral("/list.bin");
        writeFile(path, QByteArray(size, 'x'));

        // Starting from "kept" shows that a refused read leaves the output as it was and a
        // successful one replaces it.
        QByteArray bytes("kept");
        QString why;
        // readWholeFile returns true exactly when no error text is expected.
        QCOMPARE(readWholeFile(path, bytes, &why, bound), error.isEmpty());
        QCOMPARE(why, error);
        QCOMPARE(bytes, error.isEmpty() ? QByteArray(size, 'x') : QByteArray("kept"));
    }

    // A huge collection file is refused by its size, before any of it is read, and the open
    // collection stays as it was.
    void hugeCollectionFileIsRefusedUnread()
    {
        const QString path = folder() + QStringLiteral("/Huge.QVD");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 3 GiB against the 1024 MB bound for collection files gives the 3072 MB in the
            // message.
            QVERIFY(file.resize(qint64(3) << 30)); // sparse: takes no disk
        }
        MainData data;
        makeSyntheticCollection(data, 20, 4);
        const QByteArray before = collectionBytes(data);
        data.LastFileName = path;
        CollectionSteps steps;
        const CollectionLoadResult result = LoadDataFromFile(data, steps);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("the file is too large (3072 MB; files of this kind are at most 1024 MB)"));
        // Comparing the serialized bytes shows the failed load changed nothing in data.
        QCOMPARE(collectionBytes(data), before);
    }

    void writeThatStopsKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("oldFile");
        QTest::addColumn<qint64>("room");
        QTest::addColumn<QString>("systemReason");
        QTest::addColumn<QString>("told");
        // The expected text depends on the reason. The ENOSPC text becomes "the disk is full.",
        // "Unknown error" becomes the "may be full" text, and any other reason is passed on with a
        // full stop. The unchanged sentence appears only when an old file existed.
        const QString full = QString::fromLocal8Bit(std::strerror(ENOSPC));
        const QString unchanged = QStringLiteral(" The file as it was before is unchanged.");
        QTest::newRow("disk full part way") << true << qint64(5000) << full
                                            << "the disk is full." + unchanged;
        QTest::newRow("disk full at once") << true << qint64(0) << full << "the disk is full." + unchanged;
        QTest::newRow("no reason given") << true << qint64(5000) << "Unknown error"
                                         << "the disk may be full, or the file could not be written completely."
                                                + unchanged;
        QTest::newRow("other reason kept") << true << qint64(5000) << "Input/output error"
                                           << "Input/output error." + unchanged;
        QTest::newRow("no file before") << false << qint64(5000) << full << "the disk is full.";
    }
    void writeThatStopsKeepsTheOldFile()
    {
        QFETCH(bool, oldFile);
        QFETCH(qint64, room);
        QFETCH(QString, systemReason);
        QFETCH(QString, told);
        const QString path = folder() + QStringLiteral("/Coins.QVD");
        const QByteArray old("the collection as last saved");
        if (oldFile)
            writeFile(path, old);

        FillingSaveFile file(path, room, systemReason);
        QString error;
        QVERIFY(!writeFileSafely(file, QByteArray(100000, 'n'), &error));
        QCOMPARE(error, QStringLiteral("Cannot write file \"%1\" completely: %2").arg(path, told));
        // After the failure, the path holds the old bytes, or is absent if there were none.
        QCOMPARE(readAll(path), oldFile ? old : QByteArray());
        QCOMPARE(QFile::exists(path), oldFile);
        // Counting hidden files too shows that the failed save leaves no other file in the folder.
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), oldFile ? 1 : 0);
    }

    void wholeWriteReplacesTheFile()
    {
        const QString path = folder() + QStringLiteral("/Coins.QVD");
        writeFile(path, "old");
        // A room of 1 MiB exceeds the 100000 bytes written.
        FillingSaveFile file(path, 1 << 20, QString());
        QString error;
        QVERIFY2(writeFileSafely(file, QByteArray(100000, 'n'), &error), qPrintable(error));
        QCOMPARE(readAll(path), QByteArray(100000, 'n'));
    }

    // The file a save replaces is held open through the commit and freed in turns after it; a
    // file that keeps another name, that another program is reading, or that a failed save left
    // in place keeps its bytes whole.
    void replacedFileIsFreedInTurns_data()
    {
        QTest::addColumn<bool>("otherName");
        QTest::addColumn<bool>("otherReader");
        QTest::addColumn<bool>("writeFails");
        QTest::newRow("its only name") << false << false << false;
        QTest::newRow("another name kept") << true << false << false;
        QTest::newRow("still being read") << false << true << false;
        QTest::newRow("failed save") << false << false << true;
    }
    void replacedFileIsFreedInTurns()
    {
        QFETCH(bool, otherName);
        QFETCH(bool, otherReader);
        QFETCH(bool, writeFails);
        const QString path = folder() + QStringLiteral("/Coins.QVD");
        const QString other = folder() + QStringLiteral("/Linked.QVD");
        // The distinct last four bytes make a loss at the file's end show up.
        QByteArray old(40 << 20, 'o'); // freed in several pieces
        old.replace(old.size() - 4, 4, "last");
        const QByteArray saved(5000, 'n');
        writeFile(path, old);
        if (otherName)
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        QFile reader(path);
        if (otherReader)
            QVERIFY(reader.open(QIODevice::ReadOnly));

        // A room of 1000 is below the 5000 bytes saved, so this write fails.
        FillingSaveFile file(path, writeFails ? 1000 : qint64(1) << 30, QString());
        SafeFileWriter writer(file);
        QString error;
        QVERIFY(writer.open(&error));
        const bool wrote = writer.write(saved, &error);
        // This is called before the commit, so the replaced file is held rather than freed when
        // the commit replaces it.
        writer.keepReplaced();
        const bool committed = wrote && writer.commit(&error);
        QCOMPARE(committed, !writeFails);
        int moreTurns = 0;
        // Each call with a zero deadline takes one turn and returns true once the work is
        // finished; moreTurns counts the calls that returned false.
        while (!writer.releaseReplaced(QDeadlineTimer(0)))
            ++moreTurns;
        if (otherName || otherReader || writeFails)
            QCOMPARE(moreTurns, 0); // nothing to free
        // The path holds the new bytes exactly when the commit succeeded.
        QCOMPARE(readAll(path), committed ? saved : old);
        if (otherName)
            QCOMPARE(readAll(other), old);
        if (otherReader)
            QCOMPARE(reader.readAll(), old);
    }

private:
    // The io folder is emptied and remade by init before each test.
    QString folder() const { return m_dir.filePath(QStringLiteral("io")); }

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestFileIo)
#include "test_file_io.moc"
