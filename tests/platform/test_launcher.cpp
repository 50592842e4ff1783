// Opening an address with the desktop's program: the verdict of the desktop's opener (xdg-open),
// played here by a script of the test's own on PATH.
#include "platform/widgets/launcher_seam.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_bin.isValid());
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ":" + m_path);
    }
    void cleanupTestCase() { qputenv("PATH", m_path); }

    void openerVerdict_data()
    {
        QTest::addColumn<QByteArray>("behaviour"); // the opener's shell lines after it notes its argument
        QTest::addColumn<bool>("opened");
        QTest::newRow("handed over") << QByteArray("exit 0") << true;
        QTest::newRow("no program for the address") << QByteArray("exit 3") << false;
        QTest::newRow("the program failed") << QByteArray("exit 4") << false;
        QTest::newRow("still running the program") << QByteArray("sleep 2") << true;
    }
    void openerVerdict()
    {
        QFETCH(QByteArray, behaviour);
        QFETCH(bool, opened);
        const QString noted = m_bin.filePath(QStringLiteral("argument"));
        QFile::remove(noted);
        QFile opener(m_bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly | QIODevice::Truncate));
        opener.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + QFile::encodeName(noted) + "'\n" + behaviour + "\n");
        opener.close();
        QVERIFY(opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

        const QUrl url(QStringLiteral("mailto:help@example.org?subject=a%20b&body=x%0D%0Ay"));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(openWithDesktop(url), opened);
        QVERIFY(timer.elapsed() < 3000); // a busy opener does not hold the window up
        QFile argument(noted);
        QVERIFY(argument.open(QIODevice::ReadOnly));
        QCOMPARE(argument.readAll(), url.toEncoded());
    }

    void scriptAnswersInsteadOfTheDesktop()
    {
        LauncherScript script;
        script.failNext();
        QVERIFY(!openWithDesktop(QUrl(QStringLiteral("https://example.org/"))));
        QVERIFY(openWithDesktop(QUrl(QStringLiteral("https://example.org/b"))));
        QCOMPARE(script.opened().size(), 2);
    }

private:
    QTemporaryDir m_bin;
    QByteArray m_path;
};

QTEST_GUILESS_MAIN(TestLauncher)
#include "test_launcher.moc"
