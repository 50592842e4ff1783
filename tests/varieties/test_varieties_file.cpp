// The varieties file: its exact bytes, the rewrite that keeps old entries byte for byte, the
// reader against cut and damaged files, the safe write, and the page's rules without widgets.
#include "catalogue/varieties.h"
#include "collection/varieties_file.h"
#include "test_folders.h"
#include "varieties_fixtures.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each comma-separated part is split at its last colon: the text before it is the caption and the
// text after it is the id. For example, "A:1,B:2" gives {A,1} and {B,2}. Empty parts are skipped,
// so "" gives an empty list, which the tests use for "no items left".
QList<VarietyItem> parseItems(const QString &text) // "A:1,B:2"
{
    QList<VarietyItem> items;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int colon = int(part.lastIndexOf(QLatin1Char(':')));
        items.append({part.left(colon), part.mid(colon + 1).toInt()});
    }
    return items;
}

// The three pictures have different colours, so their bytes differ. That lets the tests tell a
// kept entry's picture from the one passed for the chosen entry, which is always kJpeg2 in
// rewrite().
const QByteArray kJpeg1 = makeJpeg(qRgb(200, 30, 30));
const QByteArray kJpeg2 = makeJpeg(qRgb(30, 200, 30));
const QByteArray kJpeg3 = makeJpeg(qRgb(30, 30, 200));

// Entries 1 A/one, 2 B/two and 3 C/three sit at positions 0 to 2. rewrite() relies on this when it
// indexes the old entries by id - 1. The series argument lets the reading test show that the
// series number does not affect what is read.
QByteArray threeEntries(qint32 series = 7001)
{
    return makeVarietiesFile(series, {{1, QStringLiteral("A"), QStringLiteral("one"), kJpeg1},
                                      {2, QStringLiteral("B"), QStringLiteral("two"), kJpeg2},
                                      {3, QStringLiteral("C"), QStringLiteral("three"), kJpeg3}});
}

} // namespace

class TestVarietiesFile : public QObject
{
    Q_OBJECT
private slots:
    // With no old file, only the given entry is written. Every number is a little-endian 32-bit
    // value. The layout is the series (7001 = 0x1B59), the entry count, then for each entry its id
    // followed by the caption, the description and the JPEG, each preceded by its byte length.
    void exactBytes()
    {
        const VarietiesRewrite rewrite = rewriteVarieties(std::nullopt, 7001, {{QStringLiteral("Ab"), 1}}, 1,
                                                          QStringLiteral("d"), QByteArray("\xFF\xD8", 2));
        QCOMPARE(rewrite.kind, VarietiesRewrite::Kind::Write);
        const QByteArray expected = QByteArray::fromHex("591b0000" "01000000" // series 7001, one entry
                                                        "01000000" "02000000" "4162" // id 1, "Ab"
                                                        "01000000" "64"              // "d"
                                                        "02000000" "ffd8");          // the JPEG
        QCOMPARE(rewrite.bytes.toHex(), expected.toHex());
    }

    // The rows pin down these rules. The chosen id goes last with the new description and picture.
    // Ids missing from the list are dropped. An empty list means delete the file. Only the chosen
    // entry takes its caption from the list, using the last item carrying that id. A listed id
    // that is neither in the file nor chosen writes nothing. Characters outside Windows-1252
    // become "?".
    void rewrite_data()
    {
        QTest::addColumn<bool>("oldFile");
        QTest::addColumn<QString>("items");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("expected"); // as describeEntries; "delete" for no file
        QTest::newRow("second chosen and changed goes last")
            << true << "A:1,B:2,C:3" << 2 << "1 A/one|3 C/three|2 B/changed";
        QTest::newRow("removed entry dropped") << true << "A:1,C:3" << 3 << "1 A/one|3 C/changed";
        QTest::newRow("last entry removed") << true << "" << -1 << "delete";
        QTest::newRow("new file") << false << "<New Image>1:1" << 1 << "1 <New Image>1/changed";
        // Id 2 is chosen but not listed, so entry 2 is dropped. No entry takes "changed", and 3
        // keeps "three".
        QTest::newRow("chosen id not listed") << true << "A:1,C:3" << 2 << "1 A/one|3 C/three";
        QTest::newRow("renamed but not chosen keeps the file's caption")
            << true << "Renamed:1,B:2,C:3" << 3 << "1 A/one|2 B/two|3 C/changed";
        QTest::newRow("chosen takes the caption of the last item of its id")
            << true << "A:1,First:2,Second:2" << 2 << "1 A/one|2 Second/changed";
        QTest::newRow("item neither in the file nor chosen counts no entry")
            << true << "A:1,Ghost:9" << 1 << "1 A/changed";
        QTest::newRow("text outside Windows-1252") << false << "\u03a9 \u00e9:1" << 1 << "1 ? \u00e9/changed";
    }

    // Each row rewrites the three-entry file, or no file, with "changed" and kJpeg2. The result
    // must read back as the expected list. Entries other than the chosen one are compared by their
    // stored bytes, not just their fields.
    void rewrite()
    {
        QFETCH(bool, oldFile);
        QFETCH(QString, items);
        QFETCH(int, current);
        QFETCH(QString, expected);
        const std::optional<QByteArray> old = oldFile ? std::optional<QByteArray>(threeEntries()) : std::nullopt;
        const VarietiesRewrite rewrite =
            rewriteVarieties(old, 7001, parseItems(items), current, QStringLiteral("changed"), kJpeg2);
        if (expected == QLatin1String("delete")) {
            QCOMPARE(rewrite.kind, VarietiesRewrite::Kind::Delete);
            return;
        }
        QCOMPARE(rewrite.kind, VarietiesRewrite::Kind::Write);
        const VarietiesRead read = readVarieties(rewrite.bytes);
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(describeEntries(read.entries), expected);
        // Every entry kept from the old file is its bytes unchanged; the whole file is read.
        const VarietiesRead before = readVarieties(threeEntries());
        // before.entries[id - 1] is valid only because old ids 1 to 3 sit at positions 0 to 2. The
        // rows with no old file write only the chosen entry, so this branch is never taken for
        // them.
        for (const VarietyEntry &entry : read.entries) {
            if (entry.id == current)
                QCOMPARE(entry.jpeg, kJpeg2);
            else
                QCOMPARE(entry.stored, before.entries[entry.id - 1].stored);
        }
        // The stream size of a picture built from kJpeg2 alone is exactly its byte count.
        QCOMPARE(JpegStreamSize(VarietyJpeg{kJpeg2, {}}), qint64(kJpeg2.size()));
    }

    // A line feed in a description is stored as CR LF in the file and turned back into a plain
    // line feed on reading.
    void descriptionsHaveCrLfInTheFile()
    {
        const VarietiesRewrite rewrite = rewriteVarieties(std::nullopt, 1, {{QStringLiteral("A"), 1}}, 1,
                                                          QStringLiteral("line one\nline two"), kJpeg1);
        QVERIFY(rewrite.bytes.contains("line one\r\nline two"));
        QCOMPARE(readVarieties(rewrite.bytes).entries.value(0).description, QStringLiteral("line one\nline two"));
    }

    // Offsets in "error at N" are byte positions in the input. A negative count reads as success
    // with no entries, so its expected text is empty. A count of 0x7fffffff fails at 4, where the
    // count field starts. An empty file fails at 0.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected"); // entries, or "error at N"
        const QByteArray good = threeEntries();
        QTest::newRow("series number ignored") << threeEntries(42) << "1 A/one|2 B/two|3 C/three";
        QTest::newRow("trailing bytes ignored") << good + "junk" << "1 A/one|2 B/two|3 C/three";
        QTest::newRow("negative count") << QByteArray::fromHex("01000000ffffffff") << "";
        QTest::newRow("count beyond the bytes left") << QByteArray::fromHex("01000000ffffff7f") << "error at 4";
        // The picture is the two bytes "xy", so the last 6 bytes are its 4-byte length and "xy".
        // Overwriting the length with 0x7fffffff makes the reader fail at size - 2, where the
        // picture bytes begin.
        QByteArray longJpeg = makeVarietiesFile(1, {{1, QStringLiteral("A"), QString(), "xy"}});
        longJpeg.replace(longJpeg.size() - 6, 4, QByteArray::fromHex("ffffff7f"));
        QTest::newRow("JPEG length beyond the bytes left") << longJpeg << QStringLiteral("error at %1").arg(longJpeg.size() - 2);
        QTest::newRow("empty file") << QByteArray() << "error at 0";
    }

    void reading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const VarietiesRead read = readVarieties(bytes);
        // A failed read must report its offset and the "Stream read error at byte " text, and must
        // return no entries at all, never a partial list.
        if (expected.startsWith(QLatin1String("error"))) {
            QVERIFY(!read.ok);
            QVERIFY(read.entries.isEmpty());
            QCOMPARE(QStringLiteral("error at %1").arg(read.errorOffset), expected);
            QVERIFY(read.error.startsWith(QLatin1String("Stream read error at byte ")));
        } else {
            QVERIFY2(read.ok, qPrintable(read.error));
            QCOMPARE(describeEntries(read.entries), expected);
        }
    }

    // A cut file is a read error, never a shorter list; damaged files neither crash nor hang.
    void everyTruncationAndMutationsFailCleanly()
    {
        // Every proper prefix, down to the empty array, must fail.
        const QByteArray good = threeEntries();
        for (qsizetype cut = 0; cut < good.size(); ++cut)
            QVERIFY2(!readVarieties(good.left(cut)).ok, qPrintable(QString::number(cut)));
        // The fixed seed 37 makes the 4000 rounds, each changing 1 to 6 random bytes, the same on
        // every run, so a failure can be reproduced.
        QRandomGenerator rng(37);
        for (int round = 0; round < 4000; ++round) {
            QByteArray bytes = good;
            const int changes = 1 + int(rng.bounded(6));
            for (int i = 0; i < changes; ++i)
                bytes[rng.bounded(int(bytes.size()))] = char(rng.bounded(256));
            const VarietiesRead read = readVarieties(bytes);
            // Current id 0 matches no item. Under the rules in rewrite_data, the rewrite then only
            // keeps or drops entries, so the test checks that whatever a damaged file yielded can
            // be written and read again.
            if (read.ok) // what was read writes back and reads again
                QVERIFY(readVarieties(rewriteVarieties(bytes, 1, {{QStringLiteral("A"), 1}}, 0, {}, {}).bytes).ok);
        }
    }

    void savingToTheProgramFolder_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("expected"); // entries, or "missing"
        QTest::newRow("entries rewritten") << "A:1,B:2" << 1 << "2 B/two|1 A/changed";
        QTest::newRow("empty list deletes the file") << "" << -1 << "missing";
    }

    void savingToTheProgramFolder()
    {
        QFETCH(QString, items);
        QFETCH(int, current);
        QFETCH(QString, expected);
        // useTestFolders points the program folder into this temporary folder, so nothing outside
        // it is touched.
        QTemporaryDir dir;
        useTestFolders(dir);
        // Found without regard to case and written back under the name found.
        const QString stored = Folders::programFolder() + QStringLiteral("/varieties/7001.qvv");
        QVERIFY(writeBytes(stored, threeEntries()));
        // The .TMP file with foreign content must survive the save unchanged. Together with the
        // folder listing below, this shows the save neither overwrites nor leaves behind a file of
        // that name.
        const QString leftOver = Folders::programFolder() + QStringLiteral("/varieties/7001.TMP");
        QVERIFY(writeBytes(leftOver, "another program's"));
        QCOMPARE(QFileInfo(varietiesFileName(7001)).canonicalFilePath(), QFileInfo(stored).canonicalFilePath());
        const VarietiesSave save =
            saveVarietiesFile(7001, parseItems(items), current, QStringLiteral("changed"), kJpeg1);
        QVERIFY2(save.ok, qPrintable(save.error));
        // The listing must hold exactly these names: the .qvv under its found lower-case name
        // unless the list emptied, plus the untouched .TMP.
        const QStringList files = expected == QLatin1String("missing") ? QStringList{QStringLiteral("7001.TMP")}
                                  : QStringList{QStringLiteral("7001.qvv"), QStringLiteral("7001.TMP")};
        QCOMPARE(QDir(QFileInfo(stored).absolutePath()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase), files);
        QCOMPARE(readBytes(leftOver), QByteArray("another program's"));
        if (expected != QLatin1String("missing"))
            QCOMPARE(describeEntries(readVarieties(readBytes(stored)).entries), expected);
    }

    void missingFileAndFolder()
    {
        QTemporaryDir dir;
        useTestFolders(dir);
        // A missing folder and file load as success with an empty list, not as an error.
        const VarietiesLoad load = loadVarietiesFile(7001);
        QVERIFY(load.ok);
        QVERIFY(load.entries.isEmpty());
        QVERIFY(!hasVarietiesFile(7001));
        // The folder is made for the first entry.
        QVERIFY(saveVarietiesFile(7001, {{QStringLiteral("A"), 1}}, 1, QString(), kJpeg1).ok);
        QVERIFY(hasVarietiesFile(7001));
    }

    void failedWritesKeepTheOldFile_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only folder") << "read-only" << "Cannot create file";
        QTest::newRow("folder is a file") << "folder is a file" << "could not be made";
        QTest::newRow("old file cut short") << "cut" << "Stream read error";
    }

    void failedWritesKeepTheOldFile()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        useTestFolders(dir);
        // The names here are in different case from the previous test's, so finding the file still
        // depends on ignoring case.
        const QString folder = Folders::programFolder() + QStringLiteral("/Varieties");
        const QString file = folder + QStringLiteral("/7001.QVV");
        QByteArray old = threeEntries();
        // For "folder is a file", the folder path holds a plain file, so there is no old varieties
        // file. The bytes that must survive are those of that plain file.
        if (damage == QLatin1String("folder is a file")) {
            QVERIFY(writeBytes(folder, "not a folder"));
            old = "not a folder";
        } else {
            if (damage == QLatin1String("cut"))
                old.chop(3);
            QVERIFY(writeBytes(file, old));
        }
        // Read plus execute only. If a probe file can still be created, for example when
        // permissions are not enforced for this user, the test restores write permission and
        // skips.
        if (damage == QLatin1String("read-only")) {
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            if (QFile probe(folder + QStringLiteral("/probe")); probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                QSKIP("the folder stays writable for this user");
            }
        }
        const VarietiesSave save =
            saveVarietiesFile(7001, parseItems(QStringLiteral("A:1,B:2")), 1, QStringLiteral("changed"), kJpeg1);
        // Write permission is restored before the checks, because a failing QVERIFY returns at
        // once. Without this, QTemporaryDir could not remove the folder.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!save.ok);
        QVERIFY2(save.error.contains(reason), qPrintable(save.error));
        QVERIFY2(save.error.contains(QStringLiteral("7001.QVV")), qPrintable(save.error));
        // Whatever the damage, the bytes on disk are exactly those written before the save.
        QCOMPARE(readBytes(damage == QLatin1String("folder is a file") ? folder : file), old);
    }

    void nextId_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<int>("next");
        // The next id is the greatest listed id plus one, whatever the order, or 1 for an empty
        // list.
        QTest::newRow("ids 1, 2 and 5") << "A:1,B:2,C:5" << 6;
        QTest::newRow("empty list") << "" << 1;
        QTest::newRow("greatest first") << "C:5,A:1" << 6;
    }

    void nextId()
    {
        QFETCH(QString, items);
        QFETCH(int, next);
        QCOMPARE(nextVarietyId(parseItems(items)), next);
        QCOMPARE(newVarietyCaption(next), QStringLiteral("<New Image>%1").arg(next));
    }

    void rowAfterRemoval_data()
    {
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<int>("chosen");
        // Arguments are the removed row and the rows left. Removing row 1 of 3 chooses the row
        // that moved into place (1). Removing the last row 2 chooses the new last row, 1. Removing
        // the only row gives -1.
        QTest::newRow("middle: the next takes its place") << 1 << 2 << 1;
        QTest::newRow("last: the new last") << 2 << 2 << 1;
        QTest::newRow("only one: none") << 0 << 0 << -1;
    }

    void rowAfterRemoval()
    {
        QFETCH(int, removed);
        QFETCH(int, remaining);
        QFETCH(int, chosen);
        QCOMPARE(::rowAfterRemoval(removed, remaining), chosen);
    }

    void viewingOrder()
    {
        // Sorted ids are 2,4,5,3,1. "type 1" and "TYPE 1" compare equal and keep file order (2
        // before 4). "Type 10" comes before "Type 2" because the comparison is on text, not on the
        // number.
        const QList<VarietyItem> sorted = sortedVarieties(
            parseItems(QStringLiteral("Type 3:1,type 1:2,Type 2:3,TYPE 1:4,Type 10:5")));
        QStringList order;
        for (const VarietyItem &item : sorted)
            order << QString::number(item.id);
        // Case is ignored and equal captions keep the file's order.
        QCOMPARE(order.join(QLatin1Char(',')), QStringLiteral("2,4,5,3,1"));
    }

    void tabRule_data()
    {
        QTest::addColumn<bool>("belowRoot");
        QTest::addColumn<bool>("file");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("shown");
        // Rows: at the root the tab stays hidden even while editing. Below the root, it shows when
        // a file exists or while editing. A shown tab sits at position 2, a hidden one at 5.
        QTest::newRow("root while editing") << false << false << true << false;
        QTest::newRow("no file, viewing") << true << false << false << false;
        QTest::newRow("no file, editing") << true << false << true << true;
        QTest::newRow("file, viewing") << true << true << false << true;
    }

    void tabRule()
    {
        QFETCH(bool, belowRoot);
        QFETCH(bool, file);
        QFETCH(bool, editing);
        QFETCH(bool, shown);
        QCOMPARE(varietiesTabShown(belowRoot, file, editing), shown);
        QCOMPARE(varietiesTabPosition(shown), shown ? 2 : 5);
    }
};

QTEST_GUILESS_MAIN(TestVarietiesFile)
#include "test_varieties_file.moc"
