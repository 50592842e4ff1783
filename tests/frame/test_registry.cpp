// The settings key on its INI file: values come back with their kind, and a value that is
// missing or of another kind reads as the default. Files of earlier versions, which kept every
// number and text unmarked, still read.
#include "platform/registry.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace {

// Each case gets a file of its own, so nothing is served from an earlier case's cache.
QString freshFile(const QTemporaryDir &dir)
{
    static int counter = 0;
    return dir.filePath(QStringLiteral("Coins%1.ini").arg(++counter));
}

QString writeFileText(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = freshFile(dir);
    QFile file(path);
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
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }

    void integerRoundTrip_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -1;
        QTest::newRow("largest") << std::numeric_limits<int>::max();
        QTest::newRow("smallest") << std::numeric_limits<int>::min();
    }

    void integerRoundTrip()
    {
        QFETCH(int, value);
        const QString path = freshFile(m_dir);
        {
            Registry registry(path);
            QVERIFY(registry.writeInteger("WindowLeft", value));
        }
        Registry again(path);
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
            QVERIFY(registry.writeRawInt64("Gold price", -12345678901234LL));
            QVERIFY(registry.writeRawDouble("Metal date", 45123.75));
            QVERIFY(registry.writeBool("NoResize", true));
        }
        Registry again(path);
        QCOMPARE(again.readRawInt64("Gold price", 0), -12345678901234LL);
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
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("Language=int:4"));
        QVERIFY(text.contains("NoResize=int:1"));
        QVERIFY(text.contains("LastFile=text:/home/a/Coins.QVD"));
    }

    // Values as a hand-edited or damaged file may hold them.
    void wrongKindGivesDefault_data()
    {
        QTest::addColumn<QByteArray>("fileText");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");

        QTest::newRow("integer missing") << QByteArray() << "integer" << "7";
        QTest::newRow("integer as words") << QByteArray("V=abc\n") << "integer" << "7";
        QTest::newRow("integer with trailing text") << QByteArray("V=12abc\n") << "integer" << "7";
        QTest::newRow("integer beyond 32 bits") << QByteArray("V=99999999999\n") << "integer" << "7";
        QTest::newRow("integer as raw data") << QByteArray("V=@ByteArray(12345678)\n") << "integer" << "7";
        QTest::newRow("integer as list") << QByteArray("V=1, 2\n") << "integer" << "7";
        QTest::newRow("integer marked") << QByteArray("V=int:-3\n") << "integer" << "-3";
        QTest::newRow("integer written as text") << QByteArray("V=text:5\n") << "integer" << "7";
        QTest::newRow("integer mark with words") << QByteArray("V=int:abc\n") << "integer" << "7";
        QTest::newRow("integer mark alone") << QByteArray("V=int:\n") << "integer" << "7";
        QTest::newRow("integer of an earlier version") << QByteArray("V=-3\n") << "integer" << "-3";

        QTest::newRow("boolean as word") << QByteArray("V=true\n") << "boolean" << "true";
        QTest::newRow("boolean word false") << QByteArray("V=false\n") << "boolean" << "true";
        QTest::newRow("boolean any number") << QByteArray("V=2\n") << "boolean" << "true";
        QTest::newRow("boolean marked zero") << QByteArray("V=int:0\n") << "boolean" << "false";
        QTest::newRow("boolean marked number") << QByteArray("V=int:2\n") << "boolean" << "true";
        QTest::newRow("boolean written as text") << QByteArray("V=text:0\n") << "boolean" << "true";
        QTest::newRow("boolean of an earlier version") << QByteArray("V=0\n") << "boolean" << "false";

        QTest::newRow("string missing") << QByteArray() << "string" << "dflt";
        QTest::newRow("string as list") << QByteArray("V=a, b\n") << "string" << "dflt";
        QTest::newRow("string as raw data") << QByteArray("V=@ByteArray(xy)\n") << "string" << "dflt";
        QTest::newRow("string written as integer") << QByteArray("V=int:5\n") << "string" << "dflt";
        QTest::newRow("string marked, unquoted list") << QByteArray("V=text:Coins, old.QVD\n") << "string" << "dflt";
        QTest::newRow("string marked and quoted") << QByteArray("V=\"text:Coins, old.QVD\"\n") << "string"
                                                  << "Coins, old.QVD";
        QTest::newRow("string marked empty") << QByteArray("V=text:\n") << "string" << "";
        QTest::newRow("string of an earlier version") << QByteArray("V=/home/a/Coins.QVD\n") << "string"
                                                      << "/home/a/Coins.QVD";
        QTest::newRow("string empty of an earlier version") << QByteArray("V=\n") << "string" << "";

        QTest::newRow("raw as number") << QByteArray("V=5\n") << "raw" << "99";
        QTest::newRow("raw as marked number") << QByteArray("V=int:5\n") << "raw" << "99";
        QTest::newRow("raw too short") << QByteArray("V=@ByteArray(1234)\n") << "raw" << "99";
        QTest::newRow("raw too long") << QByteArray("V=@ByteArray(123456789)\n") << "raw" << "99";
        QTest::newRow("raw eight bytes") << QByteArray("V=@ByteArray(\\x1\\0\\0\\0\\0\\0\\0\\0)\n")
                                         << "raw" << "1";
    }

    void wrongKindGivesDefault()
    {
        QFETCH(QByteArray, fileText);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        const Registry registry(writeFileText(m_dir, "[General]\n" + fileText));
        QString actual;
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
        QVERIFY(registry.writeInteger("Sort 1", 5));
        QCOMPARE(registry.readString("Sort 1", QStringLiteral("dflt")), QStringLiteral("dflt"));
        QVERIFY(registry.writeString("NoResize", QStringLiteral("1")));
        QCOMPARE(registry.readBool("NoResize", false), false);
        QVERIFY(registry.writeString("LastFile", QStringLiteral("x")));
        QCOMPARE(registry.readInteger("LastFile", -9), -9);
        QVERIFY(registry.writeRawInt64("Gold price", 1));
        QCOMPARE(registry.readInteger("Gold price", -9), -9);
    }

    void unwritableFileReportsFailure()
    {
        // A folder in the file's place cannot be replaced by the settings file.
        const QString path = freshFile(m_dir);
        QVERIFY(QDir().mkpath(path));
        Registry registry(path);
        QVERIFY(!registry.writeInteger("Language", 2));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "test_registry.moc"
