// The varieties page in the main window: the tab's place, the page filled when it is shown,
// every write going to the series it was loaded for, and the close query.
#include "../series_tree/series_fixture.h"
#include "catalogue/ui/varieties_page.h"
#include "frame/epic_message_seam.h"
#include "platform/widgets/file_dialog_seam.h"
#include "test_window.h"
#include "varieties_fixtures.h"

#include <QAbstractItemDelegate>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

class TestVarietiesWindow : public WindowTest
{
    Q_OBJECT

    NamedTree m_tree;

    VarietiesPage &page() { return *form().varietiesPage(); }
    QString file(qint32 series) const
    {
        return m_program->filePath(QStringLiteral("Varieties/%1.QVV").arg(series));
    }
    int tabIndex() { return form().PageControl1->indexOf(form().VarietiesSheet); }
    void setEditing(bool editing)
    {
        if (form().settings().EditVarieties != editing)
            form().EditVarieties1->trigger();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_program = std::make_unique<QTemporaryDir>();
        QVERIFY(writeBytes(file(21), makeVarietiesFile(21, {{1, QStringLiteral("Wide date"), QStringLiteral("wide"),
                                                                makeJpeg(qRgb(5, 5, 5))}})));
        m_form = openTestWindow(*m_program, [this](MainData &data) { m_tree = buildNamedTree(data.Tree); });
        form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }

    void cleanup()
    {
        m_form.reset();
        m_program.reset();
    }

    void tabPlace_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("shown");
        QTest::newRow("root while editing") << "root" << true << false;
        QTest::newRow("no file while viewing") << "A1" << false << false;
        QTest::newRow("no file while editing") << "A1" << true << true;
        QTest::newRow("a file while viewing") << "B1" << false << true;
    }

    // Shown, the tab is the third of all pages; hidden, the sixth, however it got there.
    void tabPlace()
    {
        QFETCH(QString, series);
        QFETCH(bool, editing);
        QFETCH(bool, shown);
        form().selectTreeNode(m_tree[series]);
        setEditing(editing);
        QCOMPARE(form().isPageVisible(form().VarietiesSheet), shown);
        QCOMPARE(tabIndex(), shown ? 2 : 5);
        setEditing(!editing);
        setEditing(editing);
        form().selectTreeNode(m_tree["A2"]);
        form().selectTreeNode(m_tree[series]);
        QCOMPARE(form().isPageVisible(form().VarietiesSheet), shown);
        QCOMPARE(tabIndex(), shown ? 2 : 5);
        QCOMPARE(page().BitBtn6->isVisibleTo(&page()), editing);
    }

    // Two pictures added, one renamed, descriptions typed, entries switched, one removed: the
    // file holds what the user left.
    void editingSession()
    {
        EpicMessageScript messages;
        const QByteArray first = makeJpeg(qRgb(200, 0, 0));
        const QByteArray second = makeJpeg(qRgb(0, 200, 0));
        QVERIFY(writeBytes(m_program->filePath(QStringLiteral("first.jpg")), first));
        QVERIFY(writeBytes(m_program->filePath(QStringLiteral("second.JPG")), second));
        FileDialogScript dialogs;
        dialogs.answer(m_program->filePath(QStringLiteral("first.jpg")));
        dialogs.answer(m_program->filePath(QStringLiteral("second.JPG")));

        form().selectTreeNode(m_tree["A1"]);
        setEditing(true);
        form().PageControl1->setCurrentWidget(form().VarietiesSheet);
        QCOMPARE(page().VarietyList->count(), 0);
        page().BitBtn6->click();
        page().BitBtn6->click();
        QCOMPARE(page().VarietyList->count(), 2);
        QCOMPARE(page().CurrentVariety, 2);

        // The new entry renamed in place and described.
        QListWidgetItem *item = page().VarietyList->item(1);
        page().VarietyList->editItem(item);
        auto *editor = page().VarietyList->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText(QStringLiteral("Proof"));
        // What the delegate does when the user finishes typing.
        QAbstractItemDelegate *delegate = page().VarietyList->itemDelegate();
        QMetaObject::invokeMethod(delegate, "commitData", Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(delegate, "closeEditor", Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        QCOMPARE(item->text(), QStringLiteral("Proof"));
        QTest::keyClicks(page().VarietyMemo, QStringLiteral("Die crack"));

        page().VarietyList->setCurrentRow(0); // written before the first is shown
        QCOMPARE(page().VarietyMemo->toPlainText(), QString());
        QTest::keyClicks(page().VarietyMemo, QStringLiteral("Doubled"));
        form().PageControl1->setCurrentWidget(form().TabSheet1);
        QCOMPARE(describeEntries(readVarieties(readBytes(file(11))).entries),
                 QStringLiteral("2 Proof/Die crack|1 <New Image>1/Doubled"));

        // Back on the page, in the file's order: the first entry shown, then removed.
        form().PageControl1->setCurrentWidget(form().VarietiesSheet);
        QCOMPARE(page().items().size(), 2);
        QCOMPARE(page().CurrentVariety, 2);
        QCOMPARE(page().VarietyMemo->toPlainText(), QStringLiteral("Die crack"));
        page().BitBtn12->click();
        QCOMPARE(page().CurrentVariety, 1);
        QCOMPARE(page().VarietyMemo->toPlainText(), QStringLiteral("Doubled"));
        form().PageControl1->setCurrentWidget(form().TabSheet1);
        const VarietiesRead read = readVarieties(readBytes(file(11)));
        QCOMPARE(describeEntries(read.entries), QStringLiteral("1 <New Image>1/Doubled"));
        QCOMPARE(read.entries[0].jpeg, first);
        QCOMPARE(messages.asked().size(), 0);
    }

    // A jump to another series while the page is shown writes the change to its own series.
    void seriesChangeWritesToTheSeriesLoaded()
    {
        QVERIFY(writeBytes(file(13), makeVarietiesFile(13, {{7, QStringLiteral("Other"), QString(), makeJpeg(qRgb(1, 1, 1))}})));
        setEditing(true);
        form().selectTreeNode(m_tree["B1"]);
        form().PageControl1->setCurrentWidget(form().VarietiesSheet);
        page().VarietyMemo->moveCursor(QTextCursor::End);
        QTest::keyClicks(page().VarietyMemo, QStringLiteral(" dated"));
        form().selectTreeNode(m_tree["A2"]);
        QCOMPARE(describeEntries(readVarieties(readBytes(file(21))).entries), QStringLiteral("1 Wide date/wide dated"));
        QCOMPARE(describeEntries(readVarieties(readBytes(file(13))).entries), QStringLiteral("7 Other/"));
        QCOMPARE(page().loadedSeries(), std::optional<qint32>(13));
        QCOMPARE(page().items().value(0).caption, QStringLiteral("Other"));
    }

    // A change that cannot be written keeps the window open, like a price list that cannot.
    void closeQueryWithAFailedWrite()
    {
        EpicMessageScript messages;
        messages.answer(129);
        setEditing(true);
        form().selectTreeNode(m_tree["B1"]);
        form().PageControl1->setCurrentWidget(form().VarietiesSheet);
        page().VarietyMemo->moveCursor(QTextCursor::End);
        QTest::keyClicks(page().VarietyMemo, QStringLiteral("!"));
        // The file's place taken by a folder: nothing can be written there.
        QVERIFY(QFile::remove(file(21)));
        QVERIFY(QDir().mkpath(file(21)));
        QVERIFY(!form().close());
        QVERIFY(form().isVisible());
        QVERIFY(page().CurrentVarietyModified);
        QCOMPARE(messages.asked().size(), 1);
        QVERIFY(messages.asked()[0].Messagetext.contains(QStringLiteral("21.QVV")));
        QVERIFY(QDir().rmdir(file(21)));
        QVERIFY(form().close());
        QCOMPARE(describeEntries(readVarieties(readBytes(file(21))).entries), QStringLiteral("1 Wide date/wide!"));
    }
};

QTEST_MAIN(TestVarietiesWindow)
#include "test_varieties_window.moc"
