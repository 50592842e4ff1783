// The clean-up that ends every save, through the window: a save, a save cancelled in its
// dialog and an auto-save each offer the queued pictures no longer used, once, and empty the
// queue; a save with nothing queued shows no dialog.
#include "collection/collection_file.h"
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"
#include "output/ui/picture_cleanup_form.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/widgets/file_dialog_seam.h"
#include "synthetic_collection.h"
#include "test_folders.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

std::unique_ptr<TMainForm> startedForm()
{
    Registry().writeBool(QStringLiteral("Show Tips"), false);
    auto form = std::make_unique<TMainForm>();
    form->setStartupDelay(0);
    if (!QTest::qWaitFor([&form] { return form->isEnabled(); }, 5000))
        qWarning("the deferred start-up did not run");
    return form;
}

bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("picture") == 7;
}

} // namespace

class TestPictureCleanupRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        useTestFolders(m_dir);
        QDir().mkpath(m_dir.filePath(QStringLiteral("Program")));
        // Deleted pictures go to a trash of our own.
        qputenv("HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("home"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("home/share"))));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("home/share")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("home/.qttest/share"))); // test mode's data folder
        Folders::setSettingsFile(m_dir.filePath(QStringLiteral("settings.ini")));
    }

    void init()
    {
        m_files = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_files->path()).mkpath(QStringLiteral("pics")));
        for (const char *name : {"pics/used.jpg", "pics/old.jpg", "pics/older.jpg"})
            QVERIFY(touch(m_files->filePath(QString::fromLatin1(name))));
    }

    void runAfterEverySave_data()
    {
        QTest::addColumn<QString>("how"); // "saved", "cancelled", "auto"
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("written");
        QTest::newRow("saved, OK") << "saved" << true << true << true;
        QTest::newRow("save dialog cancelled, OK") << "cancelled" << true << true << false;
        QTest::newRow("save dialog cancelled, Cancel") << "cancelled" << false << false << false;
        QTest::newRow("auto-save, OK") << "auto" << true << true << true;
        QTest::newRow("auto-save, Cancel") << "auto" << false << false << true;
    }

    void runAfterEverySave()
    {
        QFETCH(QString, how);
        QFETCH(bool, ok);
        QFETCH(bool, deleted);
        QFETCH(bool, written);

        CleanupFormScript script([ok](TCleanup_Form &) { return ok; });
        FileDialogScript dialogs;
        EpicMessageScript messages;
        messages.answer(129);
        auto form = startedForm();
        MainData &data = form->data();
        makeSyntheticCollection(data, 5, 2);
        const QString used = m_files->filePath(QStringLiteral("pics/used.jpg"));
        const QString old = m_files->filePath(QStringLiteral("pics/old.jpg"));
        const QString older = m_files->filePath(QStringLiteral("pics/older.jpg"));
        data.CoinList.front()->Obverse = used;
        data.DeletePictureList = QStringList{old, used, older, old};
        data.DataModified = true;
        const QString target = m_files->filePath(QStringLiteral("Coins.QVD"));

        if (how == QLatin1String("auto")) {
            data.LastFileName = target;
            form->settings().AutoSave = true;
            form->AutoSaveTicks = 1199;
            form->Timer2Timer();
        } else {
            if (how == QLatin1String("saved"))
                dialogs.answer(target);
            else
                dialogs.cancel();
            form->SaveDataToFile(false);
        }

        QCOMPARE(script.shown, 1);
        QCOMPARE(script.offered, (QStringList{old, older}));
        QVERIFY(data.DeletePictureList.isEmpty());
        QCOMPARE(QFileInfo::exists(old), !deleted);
        QCOMPARE(QFileInfo::exists(older), !deleted);
        QVERIFY(QFileInfo::exists(used));
        QCOMPARE(QFileInfo::exists(target), written);

        // The next save has nothing queued: no dialog.
        dialogs.answer(target);
        form->SaveDataToFile(false);
        QCOMPARE(script.shown, 1);
        data.DataModified = false;
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QTemporaryDir> m_files;
};

QTEST_MAIN(TestPictureCleanupRun)
#include "test_picture_cleanup_run.moc"
