// The varieties page through its handlers: loading, the mode switch, pictures that do not
// decode, files that are not pictures and writes that fail.
#include "catalogue/ui/varieties_page.h"
#include "platform/widgets/file_dialog_seam.h"
#include "test_folders.h"
#include "varieties_fixtures.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

// The members are destroyed in reverse order, so the page goes before the notices it writes to and
// before the temporary folder it reads from.
struct Fixture {
    QTemporaryDir dir;
    QStringList notices;
    std::unique_ptr<VarietiesPage> page;

    Fixture()
    {
        useTestFolders(dir);
        VarietiesPageHost host;
        // Translation returns the English text unchanged, so notices can be compared with English
        // strings.
        host.translate = [](const QString &, const QString &, const QString &english) { return english; };
        host.showNotice = [this](const QString &text) { notices << text; };
        page = std::make_unique<VarietiesPage>(std::move(host));
        page->resize(600, 500);
        page->show();
        // The window must be exposed so the layout has real geometry for the position checks.
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }
    QString file(const QString &name) const { return Folders::programFolder() + QLatin1Char('/') + name; }
    QStringList captions() const
    {
        QStringList out;
        for (const VarietyItem &item : page->items())
            out << item.caption;
        return out;
    }
    qint32 selectedId() const
    {
        // Returns -1 when the list has no current item, for example when the list is empty.
        const QListWidgetItem *item = page->VarietyList->currentItem();
        return item ? item->data(VarietiesPage::IdRole).toInt() : -1;
    }
};

} // namespace

class TestVarietiesPage : public QObject
{
    Q_OBJECT
private slots:
    // Editing keeps the file's order and selects the first entry, id 1. Its description and
    // picture are shown and nothing is marked modified.
    void modeSwitchSortsAndKeepsTheSelection()
    {
        Fixture f;
        QVERIFY(writeBytes(f.file(QStringLiteral("Varieties/7001.QVV")),
                           makeVarietiesFile(7001, {{1, QStringLiteral("Type 3"), QStringLiteral("three"), makeJpeg(qRgb(9, 9, 9))},
                                                    {2, QStringLiteral("Type 1"), QStringLiteral("one"), makeJpeg(qRgb(1, 1, 1))},
                                                    {3, QStringLiteral("Type 2"), QStringLiteral("two"), makeJpeg(qRgb(2, 2, 2))}})));
        f.page->SetupVarieties(true);
        f.page->LoadVarieties(7001);
        QCOMPARE(f.captions(), (QStringList{"Type 3", "Type 1", "Type 2"}));
        QCOMPARE(f.selectedId(), 1);
        QCOMPARE(f.page->CurrentVariety, 1);
        QCOMPARE(f.page->VarietyMemo->toPlainText(), QStringLiteral("three"));
        QVERIFY(!f.page->GradeImage->pixmap().isNull());
        QVERIFY(!f.page->CurrentVarietyModified);

        // Viewing sorts the list by caption and keeps the selection on id 1, now in row 0. Viewing
        // also makes the description read-only and hides BitBtn6.
        f.page->SetupVarieties(false);
        QCOMPARE(f.captions(), (QStringList{"Type 1", "Type 2", "Type 3"}));
        QCOMPARE(f.selectedId(), 1);
        QVERIFY(f.page->VarietyMemo->isReadOnly());
        QVERIFY(f.page->BitBtn6->isHidden());
        QCOMPARE(f.page->VarietyList->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Going back to editing keeps the order the list has.
        f.page->SetupVarieties(true);
        QCOMPARE(f.captions(), (QStringList{"Type 1", "Type 2", "Type 3"}));
        QCOMPARE(f.selectedId(), 1);
        QVERIFY(!f.page->VarietyMemo->isReadOnly());
        // The description ends 8 pixels above "Add an image" while editing.
        QCOMPARE(f.page->VarietyMemo->geometry().bottom() + 1 + 8, f.page->BitBtn6->y());
        f.page->SetupVarieties(false);
        QCOMPARE(f.page->VarietyMemo->geometry().bottom() + 1 + 8, f.page->VarietyPanel->height());

        // A user's choice shows the entry; loading while viewing sorts at once.
        f.page->VarietyList->setCurrentRow(1);
        QCOMPARE(f.page->CurrentVariety, 3);
        QCOMPARE(f.page->VarietyMemo->toPlainText(), QStringLiteral("two"));
        // Reloading while viewing sorts at once and selects the first row, "Type 1" with id 2,
        // rather than keeping id 3.
        f.page->LoadVarieties(7001);
        QCOMPARE(f.captions(), (QStringList{"Type 1", "Type 2", "Type 3"}));
        QCOMPARE(f.page->CurrentVariety, 2);
    }

    // Bytes that do not decode show no picture but are written back unchanged.
    void undecodablePictureKeepsItsBytes()
    {
        Fixture f;
        const QString name = f.file(QStringLiteral("Varieties/7001.QVV"));
        // Entry id 4 shows that the stored id is kept as it is, not renumbered.
        QVERIFY(writeBytes(name, makeVarietiesFile(7001, {{4, QStringLiteral("Odd"), QString(), "not a jpeg"}})));
        f.page->SetupVarieties(true);
        f.page->LoadVarieties(7001);
        QVERIFY(f.page->GradeImage->pixmap().isNull());
        QCOMPARE(f.page->VisibleJpeg.bytes, QByteArray("not a jpeg"));
        // Typing in the description alone marks the entry modified.
        f.page->VarietyMemo->setPlainText(QStringLiteral("typed"));
        QVERIFY(f.page->CurrentVarietyModified);
        // The save writes the typed description with the same undecodable bytes.
        QVERIFY(f.page->SaveVarieties());
        const VarietiesRead read = readVarieties(readBytes(name));
        QCOMPARE(describeEntries(read.entries), QStringLiteral("4 Odd/typed"));
        QCOMPARE(read.entries[0].jpeg, QByteArray("not a jpeg"));
    }

    void choosingAPicture_data()
    {
        QTest::addColumn<QString>("answer"); // a file name, or empty for Cancel
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("notice");
        // Rows: a real JPEG replaces the picture and marks a change. Non-picture bytes leave
        // everything as it was and raise one notice. Cancel leaves everything as it was with no
        // notice.
        QTest::newRow("a JPEG") << "new.JPG" << makeJpeg(qRgb(0, 0, 255)) << true << "";
        QTest::newRow("not a picture") << "text.jpg" << QByteArray("hello") << false
                                       << "The file text.jpg is not a JPEG picture.";
        QTest::newRow("cancel") << "" << QByteArray() << false << "";
    }

    // A file that is not a picture changes nothing and says so.
    void choosingAPicture()
    {
        QFETCH(QString, answer);
        QFETCH(QByteArray, content);
        QFETCH(bool, loaded);
        QFETCH(QString, notice);
        Fixture f;
        const QByteArray shown = makeJpeg(qRgb(255, 0, 0));
        QVERIFY(writeBytes(f.file(QStringLiteral("Varieties/7001.QVV")),
                           makeVarietiesFile(7001, {{1, QStringLiteral("A"), QString(), shown}})));
        f.page->SetupVarieties(true);
        f.page->LoadVarieties(7001);
        // The script decides what the next file dialog returns, either a path or cancel, and
        // records each request.
        FileDialogScript script;
        if (answer.isEmpty()) {
            script.cancel();
        } else {
            QVERIFY(writeBytes(f.dir.filePath(answer), content));
            script.answer(f.dir.filePath(answer));
        }
        QCOMPARE(f.page->LoadVarietyImage(), loaded);
        QCOMPARE(f.page->VisibleJpeg.bytes, loaded ? content : shown);
        QCOMPARE(f.page->CurrentVarietyModified, loaded);
        // Holds in every row, because the entry's original picture stays shown whenever nothing
        // new loads.
        QVERIFY(!f.page->GradeImage->pixmap().isNull());
        QCOMPARE(f.notices.join(QLatin1Char('\n')), notice);
        // constFirst needs the dialog to have been asked at least once, cancel included.
        const FileDialogRequest &asked = script.asked().constFirst();
        QCOMPARE(asked.filter, QStringLiteral("JPG Images (*.jpg)|*.JPG"));
        QCOMPARE(asked.defaultSuffix, QStringLiteral("JPG"));
        QCOMPARE(asked.initialFolder, Folders::programFolder());
    }

    // A write that fails keeps the change pending and the entry on screen.
    void failedWriteKeepsTheChange()
    {
        Fixture f;
        // A plain file named Varieties blocks the folder, so loading finds nothing and every save
        // must fail. The single notice counted later comes from the failed save, so the load
        // itself raises none.
        QVERIFY(writeBytes(f.file(QStringLiteral("Varieties")), "a file where the folder goes"));
        f.page->SetupVarieties(true);
        f.page->LoadVarieties(7001);
        QCOMPARE(f.page->VarietyList->count(), 0);
        // BitBtn12 stays disabled while the list is empty and is enabled once an entry exists.
        QVERIFY(!f.page->BitBtn12->isEnabled());
        QVERIFY(writeBytes(f.dir.filePath(QStringLiteral("a.jpg")), makeJpeg(qRgb(1, 2, 3))));
        FileDialogScript script;
        script.answer(f.dir.filePath(QStringLiteral("a.jpg")));
        // With no entries yet, the new entry gets id 1 and the caption "<New Image>1".
        f.page->BitBtn6Click();
        QCOMPARE(f.captions(), QStringList{QStringLiteral("<New Image>1")});
        QVERIFY(f.page->BitBtn12->isEnabled());
        QVERIFY(f.page->CurrentVarietyModified);
        QVERIFY(!f.page->SaveVarieties());
        QVERIFY(f.page->CurrentVarietyModified);
        QCOMPARE(f.notices.size(), 1);
        QVERIFY2(f.notices[0].contains(QStringLiteral("7001.QVV")), qPrintable(f.notices[0]));
        // Adding another first writes the pending change; failing, nothing is added.
        f.page->BitBtn6Click();
        QCOMPARE(f.page->VarietyList->count(), 1);
        QCOMPARE(script.asked().size(), 1);
    }

    void unreadableFileLeavesTheListEmpty()
    {
        Fixture f;
        QByteArray cut = makeVarietiesFile(7001, {{1, QStringLiteral("A"), QString(), makeJpeg(qRgb(1, 1, 1))}});
        // Cutting 5 bytes leaves a file that cannot be read, so the page shows no list at all
        // rather than part of one.
        cut.chop(5);
        QVERIFY(writeBytes(f.file(QStringLiteral("Varieties/7001.QVV")), cut));
        // Called without SetupVarieties, so an unreadable file disables the list and the picture
        // whatever the mode. The single notice names the file by its folder and name.
        f.page->LoadVarieties(7001);
        QCOMPARE(f.page->VarietyList->count(), 0);
        QVERIFY(!f.page->VarietyList->isEnabled());
        QVERIFY(!f.page->GradeImage->isEnabled());
        QCOMPARE(f.notices.size(), 1);
        QVERIFY2(f.notices[0].contains(QStringLiteral("Varieties/7001.QVV")), qPrintable(f.notices[0]));
    }
};

QTEST_MAIN(TestVarietiesPage)
#include "test_varieties_page.moc"
