// Finding the program's own files whatever the letter case of their names.
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("Prices"));
        QDir(m_dir.path()).mkpath(QStringLiteral("Countries/Old"));
        for (const char *name : {"Prices/United States.QVP", "Tips.ini", "Countries/Old/Canada.QVC"}) {
            QFile file(m_dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        Folders::setProgramFolder(m_dir.path());
    }

    void programFileIgnoresLetterCase_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("found");
        QTest::newRow("exact") << "Tips.ini" << "Tips.ini";
        QTest::newRow("other case") << "TIPS.INI" << "Tips.ini";
        QTest::newRow("folder and file") << "prices/united states.qvp" << "Prices/United States.QVP";
        QTest::newRow("backslashes") << "countries\\old\\CANADA.qvc" << "Countries/Old/Canada.QVC";
        QTest::newRow("folder only") << "PRICES" << "Prices";
        QTest::newRow("missing file keeps its name") << "prices/Mexico.QVP" << "Prices/Mexico.QVP";
        QTest::newRow("missing folder keeps the rest") << "Varieties/1001.QVV" << "Varieties/1001.QVV";
    }
    void programFileIgnoresLetterCase()
    {
        QFETCH(QString, asked);
        QFETCH(QString, found);
        QCOMPARE(Folders::programFile(asked), Folders::programFolder() + found);
    }

    void programFolderEndsWithSlash()
    {
        QVERIFY(Folders::programFolder().endsWith(QLatin1Char('/')));
        QCOMPARE(QDir(Folders::programFolder()).absolutePath(), QDir(m_dir.path()).absolutePath());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestFolders)
#include "test_folders.moc"
