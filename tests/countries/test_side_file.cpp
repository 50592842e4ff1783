// The side file: which series it lists, its bytes, and its place in the save of a collection.
#include "collection/collection_file.h"
#include "collection/side_file.h"
#include "platform/folders.h"
#include "synthetic_collection.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates any missing parent folders, then writes four placeholder bytes. A failed open makes
// QVERIFY record the failure and return from this helper; the caller carries on regardless.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("jpeg");
}

// Yields "missing" when the file cannot be opened, so an absent file never compares equal to an
// expected empty or real byte string.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

// Copies the four bytes of v as they sit in memory, so the result is little-endian only on a
// little-endian host.
QByteArray le32(qint32 v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), 4);
}

// Builds a length-prefixed string: "Last" becomes 04 00 00 00 followed by the four characters.
QByteArray plainString(const QByteArray &ansi)
{
    return le32(qint32(ansi.size())) + ansi;
}

} // namespace

class TestSideFile : public QObject
{
    Q_OBJECT

    QString pictures() const { return m_dir.filePath(QStringLiteral("Pictures")); }
    QString program() const { return m_dir.filePath(QStringLiteral("Program")); }
    // Swaps %P for the Pictures folder and %G for the Program folder in the by-value copy, so data
    // rows can name pictures without knowing the temporary path.
    QString expand(QString path) const
    {
        return path.replace(QLatin1String("%P"), pictures()).replace(QLatin1String("%G"), program());
    }

private slots:
    // Test mode keeps QStandardPaths away from the user's real locations. Every folder the code
    // under test uses is placed inside m_dir. Pictures receives a.jpg, b.jpg and map.JPG, and
    // Program receives coin.jpg and Map.jpg.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        Folders::setProgramFolder(program());
        Folders::setDocumentsFolder(m_dir.filePath(QStringLiteral("Documents")));
        Folders::setSystemSideFolder(m_dir.filePath(QStringLiteral("System")));
        for (const char *name : {"a.jpg", "b.jpg", "map.JPG"})
            touch(pictures() + QLatin1Char('/') + QLatin1String(name));
        touch(program() + QStringLiteral("/coin.jpg"));
        touch(program() + QStringLiteral("/Map.jpg"));
    }

    void seriesThatAreListed_data()
    {
        // The rows expect the paths to be trimmed and a leading "~" to resolve into the program
        // folder. "~COIN.JPG" is expected to come back as "%G/coin.jpg". A missing, empty, map or
        // folder picture on either side is expected to leave the series out.
        QTest::addColumn<QString>("obverse");
        QTest::addColumn<QString>("reverse");
        QTest::addColumn<QStringList>("listed"); // the two paths written, or nothing
        QTest::newRow("two pictures") << "%P/a.jpg" << "%P/b.jpg" << QStringList{"%P/a.jpg", "%P/b.jpg"};
        QTest::newRow("blanks around the paths") << " %P/a.jpg " << "\t%P/b.jpg" << QStringList{"%P/a.jpg", "%P/b.jpg"};
        QTest::newRow("pictures of the program folder") << "~coin.jpg" << "~COIN.JPG"
                                                        << QStringList{"%G/coin.jpg", "%G/coin.jpg"};
        QTest::newRow("second picture missing") << "%P/a.jpg" << "%P/gone.jpg" << QStringList();
        QTest::newRow("first picture empty") << "" << "%P/b.jpg" << QStringList();
        QTest::newRow("map as first picture, any case") << "%P/map.JPG" << "%P/b.jpg" << QStringList();
        QTest::newRow("map as second picture") << "%P/a.jpg" << "~Map.jpg" << QStringList();
        QTest::newRow("a folder is not a picture") << "%P" << "%P/b.jpg" << QStringList();
    }
    void seriesThatAreListed()
    {
        QFETCH(QString, obverse);
        QFETCH(QString, reverse);
        QFETCH(QStringList, listed);
        // The tree has a root and one series, so at most one listed item is possible.
        SeriesTree tree;
        SeriesNode *root = tree.addNode(nullptr, QStringLiteral("Entire Collection"));
        SeriesNode *series = tree.addNode(root, QStringLiteral("Cents"));
        series->info.CoinType = 1001;
        series->info.Obverse = expand(obverse);
        series->info.Reverse = expand(reverse);
        // gatherSideFileSeries starts at the root and appends to the list passed in.
        TDefsList list;
        gatherSideFileSeries(root, list);
        // An empty expectation means the series must be skipped altogether.
        if (listed.isEmpty()) {
            QCOMPARE(list.ItemCount(), 0);
            return;
        }
        QCOMPARE(list.ItemCount(), 1);
        const TDefs item = list.CopyItem(0);
        QCOMPARE(item.Caption, QStringLiteral("Cents"));
        QCOMPARE(item.Image1FileName, expand(listed[0]));
        QCOMPARE(item.Image2FileName, expand(listed[1]));
        QCOMPARE(item.CoinNumber, 1001);
    }

    void sideFileBytesInTreeOrder()
    {
        MainData data;
        // Every node gets the same two existing pictures, so each one qualifies. Only caption and
        // number differ between records.
        auto add = [&](SeriesNode *parent, const QString &name, qint32 number) {
            SeriesNode *node = data.Tree.addNode(parent, name);
            node->info.CoinType = number;
            node->info.Obverse = pictures() + QStringLiteral("/a.jpg");
            node->info.Reverse = pictures() + QStringLiteral("/b.jpg");
            return node;
        };
        SeriesNode *root = add(nullptr, QStringLiteral("Entire Collection"), 1);
        SeriesNode *country = add(root, QStringLiteral("Café"), 1000);
        add(country, QStringLiteral("Złoty"), 1001);
        add(root, QStringLiteral("Last"), 2000);
        add(nullptr, QStringLiteral("Second top-level"), 5000000); // only the first is gathered

        QString error;
        QVERIFY2(WriteSideFile(data, &error), qPrintable(error));
        const QByteArray paths = plainString(QFile::encodeName(pictures() + "/a.jpg"))
                                 + plainString(QFile::encodeName(pictures() + "/b.jpg"));
        // Each record is its caption, the two picture paths and the series number. The root, for
        // example, is 17 00 00 00, "Entire Collection", the paths, then 01 00 00 00. Records
        // follow depth-first order: the child "Złoty" comes before the root's later child "Last".
        // The expected bytes put é as the single byte 0xE9 and ł as '?'.
        const QByteArray expected = plainString("Entire Collection") + paths + le32(1)
                                    + plainString("Caf\xe9") + paths + le32(1000)
                                    + plainString("Z?oty") + paths + le32(1001)
                                    + plainString("Last") + paths + le32(2000);
        QCOMPARE(readAll(sideFileName()), expected);
        // The side file's location comes from the system side folder set in initTestCase.
        QCOMPARE(sideFileName(), m_dir.filePath(QStringLiteral("System/Orrindel.SSD")));
    }

    void collectionWithoutPicturesWritesAnEmptyFile()
    {
        MainData data;
        makeSyntheticCollection(data, 10, 5);
        // Earlier content is planted first, so a zero size proves WriteSideFile replaced the file
        // rather than skipping the write.
        QFile old(sideFileName());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier list");
        old.close();
        QString error;
        QVERIFY(WriteSideFile(data, &error));
        QCOMPARE(QFileInfo(sideFileName()).size(), 0);
    }

    // The side file comes before the collection file, and its failure does not stop the save.
    void saveWritesTheSideFileFirst_data()
    {
        // sideFileBlocked puts a folder where the side file goes. collectionWritable chooses a
        // collection path whose parent folder does or does not exist.
        QTest::addColumn<bool>("sideFileBlocked");
        QTest::addColumn<bool>("collectionWritable");
        QTest::newRow("both written") << false << true;
        QTest::newRow("side file fails, collection still saved") << true << true;
        QTest::newRow("collection fails after the side file") << false << false;
    }
    void saveWritesTheSideFileFirst()
    {
        QFETCH(bool, sideFileBlocked);
        QFETCH(bool, collectionWritable);
        QTemporaryDir out;
        // Removes any side file left by an earlier function or row, so the size check reflects
        // this save alone.
        QFile::remove(sideFileName());
        if (sideFileBlocked)
            QVERIFY(QDir().mkpath(sideFileName())); // a folder where the file should go
        MainData data;
        makeSyntheticCollection(data, 10, 5);
        // Gives the first series real pictures, so a side file that was written cannot be empty.
        data.Tree.firstNode()->child(0)->info.Obverse = pictures() + QStringLiteral("/a.jpg");
        data.Tree.firstNode()->child(0)->info.Reverse = pictures() + QStringLiteral("/b.jpg");
        // The "none" subfolder is never created, so writing the collection there fails.
        data.LastFileName = out.filePath(collectionWritable ? QStringLiteral("Coins.QVD") : QStringLiteral("none/Coins.QVD"));
        data.DataModified = true;
        CollectionSteps steps;

        const CollectionSaveResult result = SaveDataToFile(data, true, steps);
        QCOMPARE(result.ok, collectionWritable);
        QCOMPARE(QFileInfo::exists(data.LastFileName), collectionWritable);
        // The modified flag is expected to clear only when the collection itself was saved.
        QCOMPARE(data.DataModified, !collectionWritable);
        if (sideFileBlocked) {
            QVERIFY2(result.sideFileError.startsWith(QStringLiteral("Cannot ")), qPrintable(result.sideFileError));
            // Removes the blocking folder so later rows start without it.
            QVERIFY(QDir().rmdir(sideFileName()));
        } else {
            QVERIFY(result.sideFileError.isEmpty());
            QVERIFY(QFileInfo(sideFileName()).size() > 0);
        }
    }

    void listOperationsTellTheirChanges()
    {
        TDefsList list;
        int changes = 0;
        // Counts every change notification and checks that the sender is the list itself.
        list.OnChange = [&changes, &list](TDefsList *sender) {
            QCOMPARE(sender, &list);
            ++changes;
        };
        list.Add({"a", "1", "2", 1});
        list.Add({"b", "1", "2", 2});
        list.Insert(0, {"c", "1", "2", 3});
        QCOMPARE(changes, 3);
        list.Exchange(0, 2); // b a c
        list.Move(0, 1);     // a b c
        list.Delete(2);      // a b
        QCOMPARE(changes, 6);
        // AddPoints with the list as its own source, starting from two records, is expected to end
        // with four.
        list.AddPoints(list); // a b a b: one change per record and one more
        QCOMPARE(changes, 9);
        QStringList captions;
        for (int i = 0; i < list.ItemCount(); ++i)
            captions << list.CopyItem(i).Caption;
        QCOMPARE(captions, QStringList({"a", "b", "a", "b"}));

        TDefsList copy;
        copy.Add({"old", "", "", 0});
        // Assign is expected to replace the "old" record, not append to it.
        copy.Assign(list);
        QCOMPARE(copy.ItemCount(), 4);
        QCOMPARE(copy.bytes(), list.bytes());
        list.Clear();
        // Clear counts as one change. Assign did not add to the count, because only list has a
        // handler.
        QCOMPARE(changes, 10);
        QCOMPARE(copy.ItemCount(), 4); // copies, not shared records
    }

private:
    // One temporary folder for the whole test case. It holds the Pictures, Program, Documents and
    // System folders and is removed when the object is destroyed.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestSideFile)
#include "test_side_file.moc"
