// The settings key on its INI file: values come back with their kind, and a value that is
// missing or of another kind reads as the default. Files of earlier versions, which kept every
// number and text unmarked, still read.
#include "filling_save_file.h"
#include "platform/file_io.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <QtEndian>

#include <limits>

namespace {

// Each case gets a file of its own, so nothing is served from an earlier case's cache.
QString freshFile(const QTemporaryDir &dir)
{
    // The counter only grows during a run, so each call names a file not yet used in the folder:
    // Coins1.ini, then Coins2.ini, and so on.
    static int counter = 0;
    return dir.filePath(QStringLiteral("Coins%1.ini").arg(++counter));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array. That array then fails any comparison
    // with real contents instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program's writer over a disk with `room` bytes left.
Registry::FileWriter fillingWriter(qint64 room, int *calls = nullptr)
{
    // The lambda captures room and the counter pointer by value. Each call builds a new
    // FillingSaveFile with the same room, so every write meets the same space limit, and calls,
    // when given, counts how many times the registry actually wrote.
    return [room, calls](const QString &path, const QByteArray &bytes, QString *cause) {
        if (calls)
            ++*calls;
        FillingSaveFile file(path, room);
        QString whole;
        // The result and the cause come from writeFileSafely, so the registry sees the same
        // success flag and error text it would get from a real disk.
        return writeFileSafely(file, bytes, &whole, cause);
    };
}

QString writeFileText(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = freshFile(dir);
    QFile file(path);
    // The fixture must be written whole, because a short write would make the case test a
    // different file; qFatal stops the run instead.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write the settings fixture");
    return path;
}

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode points QStandardPaths at test locations, so no case touches the user's own
        // settings.
        QStandardPaths::setTestModeEnabled(true);
        // m_dir is created with the test object; if it could not be made, no freshFile path would
        // be usable, so the run stops here.
        QVERIFY(m_dir.isValid());
    }

    void integerRoundTrip_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -1;
        // The extremes check that a full 32-bit value, sign included, survives the text form on
        // disk.
        QTest::newRow("largest") << std::numeric_limits<int>::max();
        QTest::newRow("smallest") << std::numeric_limits<int>::min();
    }

    void integerRoundTrip()
    {
        QFETCH(int, value);
        const QString path = freshFile(m_dir);
        {
            // The store is destroyed at the end of this block, so the read below comes from a
            // second instance that can only know the value from the file.
            Registry registry(path);
            QVERIFY(registry.writeInteger("WindowLeft", value));
        }
        Registry again(path);
        // The default 12345 differs from every row's value, so a read that fell back to the
        // default would fail.
        QCOMPARE(again.readInteger("WindowLeft", 12345), value);
    }

    void stringRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << QString();
        QTest::newRow("path with commas") << QStringLiteral("/home/a/Coins, old.QVD");
        QTest::newRow("at sign first") << QStringLiteral("@ByteArray(x)");
        QTest::newRow("non-Latin") << QStringLiteral("Münzen €");
        QTest::newRow("looks like a number") << QStringLiteral("42");
        // These rows begin with the marks the file itself uses; they must come back as plain text,
        // not as a number and not with a mark stripped.
        QTest::newRow("looks like a marked number") << QStringLiteral("int:42");
        QTest::newRow("looks like a marked text") << QStringLiteral("text:x");
    }

    void stringRoundTrip()
    {
        QFETCH(QString, value);
        const QString path = freshFile(m_dir);
        {
            Registry registry(path);
            QVERIFY(registry.writeString("LastFile", value));
        }
        Registry again(path);
        QCOMPARE(again.readString("LastFile", QStringLiteral("default")), value);
    }

    void rawRoundTrip()
    {
        const QString path = freshFile(m_dir);
        {
            Registry registry(path);
            // The value needs more than 32 bits, so writeInteger could not hold it.
            QVERIFY(registry.writeRawInt64("Gold price", -12345678901234LL));
            QVERIFY(registry.writeRawDouble("Metal date", 45123.75));
            QVERIFY(registry.writeBool("NoResize", true));
        }
        Registry again(path);
        QCOMPARE(again.readRawInt64("Gold price", 0), -12345678901234LL);
        // 45123.75 is exact in binary, so an exact comparison is fair.
        QCOMPARE(again.readRawDouble("Metal date", 0), 45123.75);
        QCOMPARE(again.readBool("NoResize", false), true);
    }

    // Every write is on disk before it returns, not only in this run's cache, with its kind.
    void writeReachesFileAtOnce()
    {
        const QString path = freshFile(m_dir);
        Registry registry(path);
        QVERIFY(registry.writeInteger("Language", 4));
        QVERIFY(registry.writeBool("NoResize", true));
        QVERIFY(registry.writeString("LastFile", QStringLiteral("/home/a/Coins.QVD")));
        // The file is read while registry is still alive, so the text can only be there if each
        // write reached the disk before returning.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("Language=int:4"));
        // A boolean is stored as the integer 1 with the same int mark.
        QVERIFY(text.contains("NoResize=int:1"));
        QVERIFY(text.contains("LastFile=text:/home/a/Coins.QVD"));
    }

    // Values as a hand-edited or damaged file may hold them.
    void wrongKindGivesDefault_data()
    {
        // fileText is the body placed under [General], kind picks the read method, and expected is
        // the result as text, which is the default whenever the value is rejected.
        QTest::addColumn<QByteArray>("fileText");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");

        QTest::newRow("integer missing") << QByteArray() << "integer" << "7";
        QTest::newRow("integer as words") << QByteArray("V=abc\n") << "integer" << "7";
        QTest::newRow("integer with trailing text") << QByteArray("V=12abc\n") << "integer" << "7";
        // 99999999999 is above 2147483647, the largest int, so it is rejected rather than cut
        // down.
        QTest::newRow("integer beyond 32 bits") << QByteArray("V=99999999999\n") << "integer" << "7";
        QTest::newRow("integer as raw data") << QByteArray("V=@ByteArray(12345678)\n") << "integer" << "7";
        // An unquoted comma makes QSettings read the value as a list, which is not an integer.
        QTest::newRow("integer as list") << QByteArray("V=1, 2\n") << "integer" << "7";
        // The int mark is stripped and the rest is read, giving -3.
        QTest::newRow("integer marked") << QByteArray("V=int:-3\n") << "integer" << "-3";
        QTest::newRow("integer written as text") << QByteArray("V=text:5\n") << "integer" << "7";
        QTest::newRow("integer mark with words") << QByteArray("V=int:abc\n") << "integer" << "7";
        QTest::newRow("integer mark alone") << QByteArray("V=int:\n") << "integer" << "7";
        // Unmarked numbers are still taken as integers, so files of earlier versions read.
        QTest::newRow("integer of an earlier version") << QByteArray("V=-3\n") << "integer" << "-3";

        QTest::newRow("boolean as word") << QByteArray("V=true\n") << "boolean" << "true";
        // The default is true, so only an accepted value could give false. The word false gives
        // true, which shows words are not taken as booleans.
        QTest::newRow("boolean word false") << QByteArray("V=false\n") << "boolean" << "true";
        // Any non-zero integer, marked or not, reads as true; only zero reads as false.
        QTest::newRow("boolean any number") << QByteArray("V=2\n") << "boolean" << "true";
        QTest::newRow("boolean marked zero") << QByteArray("V=int:0\n") << "boolean" << "false";
        QTest::newRow("boolean marked number") << QByteArray("V=int:2\n") << "boolean" << "true";
        QTest::newRow("boolean written as text") << QByteArray("V=text:0\n") << "boolean" << "true";
        QTest::newRow("boolean of an earlier version") << QByteArray("V=0\n") << "boolean" << "false";

        QTest::newRow("string missing") << QByteArray() << "string" << "dflt";
        QTest::newRow("string as list") << QByteArray("V=a, b\n") << "string" << "dflt";
        QTest::newRow("string as raw data") << QByteArray("V=@ByteArray(xy)\n") << "string" << "dflt";
        QTest::newRow("string written as integer") << QByteArray("V=int:5\n") << "string" << "dflt";
        // Without quotes the comma still splits the value into a list, so the mark alone does not
        // make it a text. The quoted row below reads whole.
        QTest::newRow("string marked, unquoted list") << QByteArray("V=text:Coins, old.QVD\n") << "string" << "dflt";
        QTest::newRow("string marked and quoted") << QByteArray("V=\"text:Coins, old.QVD\"\n") << "string"
                                                  << "Coins, old.QVD";
        QTest::newRow("string marked empty") << QByteArray("V=text:\n") << "string" << "";
        QTest::newRow("string of an earlier version") << QByteArray("V=/home/a/Coins.QVD\n") << "string"
                                                      << "/home/a/Coins.QVD";
        QTest::newRow("string empty of an earlier version") << QByteArray("V=\n") << "string" << "";

        QTest::newRow("raw as number") << QByteArray("V=5\n") << "raw" << "99";
        QTest::newRow("raw as marked number") << QByteArray("V=int:5\n") << "raw" << "99";
        // A raw value must be exactly eight bytes; four bytes and nine bytes both give the default
        // 99.
        QTest::newRow("raw too short") << QByteArray("V=@ByteArray(1234)\n") << "raw" << "99";
        QTest::newRow("raw too long") << QByteArray("V=@ByteArray(123456789)\n") << "raw" << "99";
        // Eight bytes in the escaped form QSettings writes are accepted and read as a 64-bit
        // integer.
        QTest::newRow("raw eight bytes") << QByteArray("V=@ByteArray(\\x1\\0\\0\\0\\0\\0\\0\\0)\n")
                                         << "raw" << "1";
    }

    void wrongKindGivesDefault()
    {
        QFETCH(QByteArray, fileText);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        // Each row's text goes under [General], where QSettings keeps keys that have no group. The
        // store is const, so only read methods apply.
        const Registry registry(writeFileText(m_dir, "[General]\n" + fileText));
        QString actual;
        // Each branch passes the default the data rows expect on rejection: 7, true, "dflt" or 99.
        if (kind == QLatin1String("integer"))
            actual = QString::number(registry.readInteger("V", 7));
        else if (kind == QLatin1String("boolean"))
            actual = registry.readBool("V", true) ? QStringLiteral("true") : QStringLiteral("false");
        else if (kind == QLatin1String("string"))
            actual = registry.readString("V", QStringLiteral("dflt"));
        else
            actual = QString::number(registry.readRawInt64("V", 99));
        QCOMPARE(actual, expected);
    }

    // A value read through the cache of this run has the same kind as one read from the file;
    // an integer is not its digits as a text.
    void kindIndependentOfCache()
    {
        Registry registry(freshFile(m_dir));
        // Each pair writes one kind and reads another on the same store, so the answer comes from
        // this run's cache, not from a fresh read of the file.
        QVERIFY(registry.writeInteger("Sort 1", 5));
        // An integer 5 must not read as the text "5".
        QCOMPARE(registry.readString("Sort 1", QStringLiteral("dflt")), QStringLiteral("dflt"));
        QVERIFY(registry.writeString("NoResize", QStringLiteral("1")));
        QCOMPARE(registry.readBool("NoResize", false), false);
        QVERIFY(registry.writeString("LastFile", QStringLiteral("x")));
        QCOMPARE(registry.readInteger("LastFile", -9), -9);
        QVERIFY(registry.writeRawInt64("Gold price", 1));
        // A raw 64-bit value is not an integer either, even when it is small.
        QCOMPARE(registry.readInteger("Gold price", -9), -9);
    }

    void unwritableFileReportsFailure()
    {
        // A folder in the file's place cannot be replaced by the settings file.
        const QString path = freshFile(m_dir);
        // mkpath makes a folder under the file's name, so any attempt to put the settings file
        // there fails.
        QVERIFY(QDir().mkpath(path));
        Registry registry(path);
        // The failure shows in the return value of the write itself.
        QVERIFY(!registry.writeInteger("Language", 2));
    }

    // A write that does not fit keeps the old file whole and says so; the values read stay
    // the file's.
    void fullDiskKeepsTheOldFile()
    {
        const QString path = freshFile(m_dir);
        {
            Registry registry(path);
            QVERIFY(registry.writeString("LastFile", QStringLiteral("/home/a/Coins.QVD")));
            QVERIFY(registry.writeInteger("Language", 4));
        }
        const QByteArray before = readAll(path);
        // The writer leaves room for only 10 bytes, fewer than the rewritten file needs.
        Registry registry(path, fillingWriter(10));
        QVERIFY(!registry.writeString("LastFile", QStringLiteral("/home/a/a much longer name of a collection.QVD")));
        // The cause comes from the writer's failing write and is kept for errorString.
        QCOMPARE(registry.errorString(), QStringLiteral("the disk is full"));
        QCOMPARE(readAll(path), before);
        // The value read is still the file's, not the rejected longer name, so a failed write
        // leaves reads as they were.
        QCOMPARE(registry.readString("LastFile"), QStringLiteral("/home/a/Coins.QVD"));
        // Only files whose names contain the settings file's name are counted. Exactly one means
        // the failed write left no copy beside it.
        QCOMPARE(QDir(QFileInfo(path).path()).entryList({QStringLiteral("*.ini*")}, QDir::Files).filter(
                     QFileInfo(path).fileName()).size(), 1); // no temporary file left behind

        // Held writes go in one write: one failure for them all.
        int calls = 0;
        Registry held(path, fillingWriter(10, &calls));
        // After holdWrites, each write is kept back and returns true; nothing goes to disk until
        // writeHeld.
        held.holdWrites();
        for (int i = 0; i < 22; ++i)
            QVERIFY(held.writeInteger(QStringLiteral("ColWidth%1").arg(i), 40 + i));
        // All 22 held values go out in one write, which fails once against the 10-byte room. calls
        // shows the writer ran just once.
        QVERIFY(!held.writeHeld());
        QCOMPARE(calls, 1);
        QCOMPARE(readAll(path), before);
    }

    // The same on a real full file system, where one can be mounted (as root).
    void fullTmpfsKeepsTheOldFile()
    {
        QTemporaryDir mountPoint;
        QVERIFY(mountPoint.isValid());
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=8k"), QStringLiteral("tmpfs"), mountPoint.path()});
        // Mounting needs rights that most runs lack. A failed, crashed or timed-out mount skips
        // the case instead of failing it.
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
            QSKIP("no small file system can be mounted here");
        // The guard unmounts when the function returns, including early returns from a failed
        // check below.
        const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {mountPoint.path()}); });

        const QString path = QDir(mountPoint.path()).filePath(QStringLiteral("Coins.ini"));
        {
            Registry registry(path);
            QVERIFY(registry.writeInteger("Language", 4));
        }
        const QByteArray before = readAll(path);
        // Fill the disk, leaving less room than the next settings need.
        {
            QFile filler(QDir(mountPoint.path()).filePath(QStringLiteral("filler")));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(512, 'x');
            // 512-byte blocks are written and flushed until the file system refuses one, leaving
            // less room than a block.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        Registry registry(path);
        // 6000 characters need more room than the filled file system has left.
        QVERIFY(!registry.writeString("LastFile", QString(6000, u'x')));
        QVERIFY(!registry.errorString().isEmpty());
        QCOMPARE(readAll(path), before);
        // A new store reads the file, so the 4 comes from disk and shows the earlier value
        // survived.
        QCOMPARE(Registry(path).readInteger("Language", 1), 4);
    }

    // The file is the INI QSettings reads: what is written here QSettings reads back, and a
    // file QSettings wrote reads here; groups of the file stay as they were.
    void settingsFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Coins");
        QTest::newRow("commas") << QStringLiteral("/home/a/Coins, old; new=1.QVD");
        QTest::newRow("blanks around") << QStringLiteral("  spaced  ");
        QTest::newRow("quotes and backslashes") << QStringLiteral("C:\\Coins \"old\"");
        // The row mixes tab, newline, carriage return and a control character, all of which the
        // INI text must escape and restore.
        QTest::newRow("control characters") << QStringLiteral("a\tb\nc\r\x01" "9");
        QTest::newRow("at sign first") << QStringLiteral("@ByteArray(x)");
        QTest::newRow("non-Latin") << QStringLiteral("Münzen € \U0001F4B0");
        QTest::newRow("empty") << QString();
    }
    void settingsFormat()
    {
        QFETCH(QString, text);
        // Only the bytes after the first feed the raw value; keeping the whole array lets mid(1)
        // give back exactly those bytes.
        const QByteArray raw = QByteArray::fromHex("00225c0a3b2c3d7fff");
        const QString path = freshFile(m_dir);
        {
            Registry registry(path);
            QVERIFY(registry.writeString("Last File", text));
            // qFromLittleEndian reads the eight bytes starting at raw.constData() + 1 as a qint64,
            // so the raw write must store those same bytes.
            QVERIFY(registry.writeRawInt64("Gold price", qFromLittleEndian<qint64>(raw.constData() + 1)));
        }
        {
            QSettings settings(path, QSettings::IniFormat);
            // QSettings sees the stored form, the text mark followed by the text, so the mark is
            // part of the value in the file.
            QCOMPARE(settings.value(QStringLiteral("Last File")).toString(), QStringLiteral("text:") + text);
            QCOMPARE(settings.value(QStringLiteral("Gold price")).toByteArray(), raw.mid(1));
            // A key in another group and a value written by QSettings itself are added. The store
            // must read the one and keep the other on its next write.
            settings.setValue(QStringLiteral("Other/Kept"), QStringLiteral("a, b"));
            settings.setValue(QStringLiteral("Written by Qt"), QStringLiteral("text:") + text);
        }
        Registry registry(path);
        QCOMPARE(registry.readString("Written by Qt"), text);
        // This write rewrites the file; the checks below show that the other group and the earlier
        // keys come through it.
        QVERIFY(registry.writeInteger("Language", 3));
        QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("Other/Kept")).toString(), QStringLiteral("a, b"));
        QCOMPARE(settings.value(QStringLiteral("Last File")).toString(), QStringLiteral("text:") + text);
        // An integer is stored in the file as the int mark followed by its digits.
        QCOMPARE(settings.value(QStringLiteral("Language")).toString(), QStringLiteral("int:3"));
    }

    // Rewrites of one size in quick succession all read back; nothing comes from a stale copy.
    void quickRewritesReadBack()
    {
        const QString path = freshFile(m_dir);
        for (int i = 0; i < 200; ++i) {
            Registry registry(path);
            // i % 10 keeps the value to one digit, so every rewrite leaves a file of the same
            // length.
            QVERIFY(registry.writeInteger("Tip Index", i % 10));
            // A new store reads the file straight after each of the 200 writes.
            QCOMPARE(Registry(path).readInteger("Tip Index", -1), i % 10);
        }
    }

    // Two stores open on one file keep each other's values.
    void twoStoresKeepEachOthersValues()
    {
        const QString path = freshFile(m_dir);
        Registry first(path);
        Registry second(path);
        QVERIFY(first.writeInteger("Language", 2));
        // second was opened before first wrote, yet its write must not drop Language.
        QVERIFY(second.writeInteger("SizeScale", 3));
        Registry again(path);
        QCOMPARE(again.readInteger("Language", 1), 2);
        QCOMPARE(again.readInteger("SizeScale", 1), 3);
    }

private:
    // One temporary folder serves every case, and freshFile gives each case its own file inside
    // it.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "test_registry.moc"
