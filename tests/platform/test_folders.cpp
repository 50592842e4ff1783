// Finding the program's own files whatever the letter case of their names, and the per-user
// copy of an installed program folder following the installed files.
#include "platform/folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

    // The installed file is always the newer content; "older" and "newer" give the copy's time
    // against it.
    void programCopyFollowsTheInstall_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("copy"); // "missing", "older", "newer"
        QTest::addColumn<bool>("fromInstall");

        QTest::newRow("missing language file") << "German.INI" << "missing" << true;
        QTest::newRow("older language file") << "German.INI" << "older" << true;
        QTest::newRow("newer language file") << "German.INI" << "newer" << false;
        QTest::newRow("older tips") << "Tips.ini" << "older" << true;
        QTest::newRow("older bank list") << "Socket.32" << "older" << true;
        QTest::newRow("older country structure") << "Countries/Canada.QVC" << "older" << true;
        QTest::newRow("older report template") << "Reports/Coin list.RTM" << "older" << true;
        QTest::newRow("missing price list") << "Prices/Canada.QVP" << "missing" << true;
        QTest::newRow("older price list is the user's") << "Prices/Canada.QVP" << "older" << false;
        QTest::newRow("older varieties are the user's") << "Varieties/1001.QVV" << "older" << false;
        QTest::newRow("older bullion list is the user's") << "Bullion.QVB" << "older" << false;
        QTest::newRow("older eBook index is the user's") << "Sample Catalogue.eBook" << "older" << false;
        QTest::newRow("older picture is the user's") << "Map.jpg" << "older" << false;
        QTest::newRow("missing catalogue") << "Sample Catalogue.pdf" << "missing" << true;
    }
    void programCopyFollowsTheInstall()
    {
        QFETCH(QString, file);
        QFETCH(QString, copy);
        QFETCH(bool, fromInstall);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString installed = dir.filePath(QStringLiteral("lib/orrindel/"));
        const QString user = dir.filePath(QStringLiteral("user/program/"));
        const QDateTime installTime = QDateTime::currentDateTime().addDays(-1);
        const auto write = [](const QString &path, const QByteArray &bytes, const QDateTime &time) {
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write(bytes) == bytes.size());
            QVERIFY(f.flush()); // before the time is set, or the write would set it again
            QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
        };
        write(installed + file, "installed", installTime);
        write(installed + QStringLiteral("orrindel"), "program", installTime);
        if (copy != QLatin1String("missing"))
            write(user + file, "user's", installTime.addSecs(copy == QLatin1String("older") ? -3600 : 3600));
        write(user + QStringLiteral("Varieties/2002.QVV"), "only here", installTime.addDays(-10));

        QCOMPARE(Folders::updateProgramCopy(installed, user, {QStringLiteral("orrindel")}), fromInstall ? 1 : 0);

        QFile result(user + file);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), fromInstall ? QByteArray("installed") : QByteArray("user's"));
        if (fromInstall) {
            QCOMPARE(QFileInfo(result).lastModified(), QFileInfo(installed + file).lastModified());
            QVERIFY(QFileInfo(result).isWritable());
        }
        QVERIFY(!QFileInfo::exists(user + QStringLiteral("orrindel")));
        QVERIFY(QFileInfo::exists(user + QStringLiteral("Varieties/2002.QVV")));

        // A second start finds nothing to do.
        QCOMPARE(Folders::updateProgramCopy(installed, user, {QStringLiteral("orrindel")}), 0);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestFolders)
#include "test_folders.moc"
