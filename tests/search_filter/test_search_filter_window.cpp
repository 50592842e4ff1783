// The Search & Track dialog opened from the main window, offscreen, over a collection with a user
// field of every type: criteria ticked and typed through the keyboard, the counts following,
// OK tracking the matching coin; and the tracks cleared, then Cancel.
#include "catalogue/ui/search_filter_form.h"
#include "foundation/number_format.h"
#include "collection/series_pictures.h"
#include "frame/language.h"
#include "frame/main_form.h"
#include "platform/folders.h"
#include "foundation/clock.h"
#include "test_collection.h"
#include "test_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

struct Fixture {
    SeriesNode *cents = nullptr;
    tCoinInfo *first = nullptr;  // matches the criteria the test types
    tCoinInfo *second = nullptr;
    tCoinInfo *elsewhere = nullptr; // tracked, in another series
};

Fixture fillCollection(MainData &data)
{
    Fixture fixture;
    SeriesNode *root = addRootSeries(data);
    fixture.cents = addSeries(data, root, QStringLiteral("Lincoln Cents"), 1001);
    SeriesNode *wheat = addSeries(data, fixture.cents, QStringLiteral("Wheat & Memorial"), 1002);
    SeriesNode *other = addSeries(data, root, QStringLiteral("Other"), 2001);

    const std::pair<qint32, const char *> fields[] = {
        {0, "Dealer"}, {1, "Show"},  {2, "Kind"},  {3, "Source"},      {4, "Slabbed"},     {5, "Cost"},
        {6, "Bought"}, {7, "Cert"},  {8, "Phone"}, {9, "Scan"},        {10, ""},           {11, "Facts"},
    };
    qint32 id = 0;
    for (const auto &[type, label] : fields) {
        auto field = std::make_unique<tUDFfield>();
        field->ID = ++id;
        field->FieldType = type;
        field->FieldLabel = QString::fromLatin1(label);
        field->Length = 10;
        if (type == 2 || type == 3)
            field->Options = QStringLiteral("Proof,Mint");
        data.UDFlist.push_back(std::move(field));
    }

    const auto addCoin = [&data](SeriesNode *node, qint32 year, const char *grader, const char *values) {
        tCoinInfo *coin = addHeldCoin(data, node, year, QString(), 0);
        coin->Gradedby = QString::fromLatin1(grader);
        coin->UDFstring = QString::fromLatin1(values);
        return coin;
    };
    fixture.first = addCoin(wheat, 1909, " NGC", "\"J. Smith\",Show,Proof,Mint,T,$12.50,40000,9876543210,(555)123-4567,,,");
    fixture.second = addCoin(fixture.cents, 1950, "PCGS", "Other,,Mint,,F,$1.00,40000,1,,,,");
    fixture.elsewhere = addCoin(other, 1990, "NGC", "");
    fixture.elsewhere->User1 = true;
    setAllSeriesPictures(data.Tree, data.Alternate);
    return fixture;
}

} // namespace

class TestSearchFilterWindow : public WindowTest
{
    Q_OBJECT

private:
    Fixture m_fixture;

    // Opens the dialog from the menu and runs `drive` on it while it is shown.
    void runDialog(const std::function<void(TSortForm &)> &drive)
    {
        bool driven = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<TSortForm *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            driven = true;
            drive(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        m_form->MA_FilterSearch->trigger();
        QVERIFY(driven);
    }

    static QString labelText(const TSortForm &dialog, int label)
    {
        return dialog.CountLabels[std::size_t(label - 3)]->text();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        setNumberLocale({QStringLiteral("."), QStringLiteral(",")});
        Clock::setNowForTests(QDateTime(QDate(2026, 6, 15), QTime(12, 0)));
    }
    void cleanupTestCase()
    {
        Clock::setNowForTests(QDateTime());
        resetNumberLocale();
    }

    void init()
    {
        QVERIFY(openWindow([this](MainData &data) { m_fixture = fillCollection(data); }));
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_form->selectSeries(m_fixture.cents);
        QVERIFY(m_form->MA_FilterSearch->isEnabled());
    }
    void cleanup()
    {
        m_form.reset();
        m_program.reset();
    }

    // The rows: the fixed ones, then one or two per user field (none for attachments, empty
    // spaces and coin-facts numbers) from tag 1000, each editor hidden until its box is ticked
    // and placed right of its box, centred on it; the scroll range ends below the last row.
    void rowsAndEditors()
    {
        runDialog([](TSortForm &dialog) {
            QCOMPARE(dialog.Label1->text(), QStringLiteral("Search & Track"));
            QCOMPARE(dialog.Label2->text(), QStringLiteral("Lincoln Cents"));
            QVERIFY(!dialog.ClearButton->isEnabled()); // the tracked coin lies in another series
            QCOMPARE(dialog.SortUDFlist.size(), std::size_t(12));
            QCOMPARE(dialog.criterionBox(1000)->text(), QStringLiteral("Dealer contains"));
            QCOMPARE(dialog.criterionBox(1005)->text(), QStringLiteral("Minimum Cost"));
            QCOMPARE(dialog.criterionBox(1006)->text(), QStringLiteral("Maximum Cost"));
            QCOMPARE(dialog.criterionBox(1011)->text(), QStringLiteral("Phone"));
            QVERIFY(!dialog.criterionBox(1012));

            auto *kind = qobject_cast<QComboBox *>(dialog.criterionEditor(1002));
            QVERIFY(kind && !kind->isEditable());
            QCOMPARE(kind->currentText(), QStringLiteral("Proof"));
            auto *minGrade = qobject_cast<QComboBox *>(dialog.criterionEditor(6));
            auto *maxGrade = qobject_cast<QComboBox *>(dialog.criterionEditor(7));
            QCOMPARE(minGrade->currentText(), QStringLiteral("G-4"));
            QCOMPARE(maxGrade->currentText(), QStringLiteral("Proof-70"));
            QCOMPARE(qobject_cast<QDateEdit *>(dialog.criterionEditor(8))->date(), QDate(2026, 5, 15));
            QCOMPARE(qobject_cast<QDateEdit *>(dialog.criterionEditor(9))->date(), QDate(2026, 6, 15));
            auto *graders = qobject_cast<QComboBox *>(dialog.criterionEditor(2));
            QCOMPARE(graders->count(), 2); // "NGC" and "PCGS", each once, trimmed
            QCOMPARE(qobject_cast<QLineEdit *>(dialog.criterionEditor(1005))->text(), QStringLiteral("$0.00"));

            QCheckBox *cost = dialog.criterionBox(1005);
            QWidget *costEditor = dialog.criterionEditor(1005);
            QVERIFY(costEditor->isHidden());
            cost->setChecked(true);
            QVERIFY(!costEditor->isHidden());
            const int gap = costEditor->x() - (cost->geometry().right() + 1);
            QVERIFY(gap >= 4 && gap <= 12); // 4 pixels at the screen factor
            QVERIFY(qAbs(costEditor->geometry().center().y() - cost->geometry().center().y()) <= 1);
            cost->setChecked(false);
            QVERIFY(costEditor->isHidden());

            const QWidget *content = dialog.ScrollBox1->widget();
            const QCheckBox *last = dialog.criterionBox(1011);
            QVERIFY(content->height() >= last->geometry().bottom());
            QVERIFY(content->height() - last->geometry().bottom() < 2 * last->height() + 8);

            QCOMPARE(labelText(dialog, 9), QStringLiteral("Total coins in selected series: 2"));
            QCOMPARE(labelText(dialog, 10), QStringLiteral("That match this filter: 2"));
        });
    }

    // Tab runs down the rows: from a ticked row's check box into its editor, past an unticked
    // row's hidden editor to the next check box, and from the last row on to OK.
    void tabFollowsRows()
    {
        runDialog([](TSortForm &dialog) {
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            for (int tag : {0, 2, 1011})
                dialog.criterionBox(tag)->setChecked(true);
            const auto focused = [](QWidget *widget) {
                QWidget *focus = QApplication::focusWidget();
                return focus == widget || (focus && widget->isAncestorOf(focus));
            };
            const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
            dialog.criterionBox(0)->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(focused(dialog.criterionBox(0)));
            tab();
            QVERIFY(focused(dialog.criterionEditor(0)));
            tab();
            QVERIFY(focused(dialog.criterionBox(1)));
            tab();
            QVERIFY(focused(dialog.criterionBox(2)));
            tab();
            QVERIFY(focused(dialog.criterionEditor(2)));
            tab();
            QVERIFY(focused(dialog.criterionBox(3)));

            dialog.criterionBox(1011)->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(focused(dialog.criterionBox(1011)));
            tab();
            QVERIFY(focused(dialog.criterionEditor(1011)));
            tab();
            QVERIFY(focused(dialog.BitBtn2)); // Clear is greyed: nothing here is tracked
        });
    }

    // Every count line is shown whole in each language, with as many digits as the collection
    // has coins; the panel, widened when needed, stays clear of the criteria and the buttons.
    void countLinesFit_data()
    {
        addLanguageRows();
    }
    void countLinesFit()
    {
        QFETCH(int, code);
        QVERIFY(useLanguage(code));
        // Ten thousand coins and more: five digits per count.
        for (int i = 0; i < 10000; ++i)
            m_form->data().CoinList.push_back(std::make_unique<tCoinInfo>());
        runDialog([](TSortForm &dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            for (QLabel *label : dialog.CountLabels) {
                QString longest = label->text();
                longest.replace(QRegularExpression(QStringLiteral("\\d+$")), QStringLiteral("00000"));
                const int needed = std::max(0, label->indent()) + label->fontMetrics().horizontalAdvance(longest);
                QVERIFY2(needed <= label->contentsRect().width(), qPrintable(label->text()));
                QVERIFY(dialog.Panel1->rect().contains(label->geometry()));
            }
            QVERIFY(dialog.ClearButton->width() >= dialog.ClearButton->sizeHint().width());
            QVERIFY(dialog.rect().contains(dialog.Panel1->geometry()));
            QVERIFY(dialog.Panel1->x() > dialog.ScrollBox1->geometry().right());
            QVERIFY(dialog.rect().contains(dialog.BitBtn1->geometry()));
            QVERIFY(dialog.BitBtn1->x() > dialog.BitBtn2->geometry().right());
            QVERIFY(dialog.Panel1->geometry().bottom() < dialog.BitBtn2->y());
        });
    }

    // Criteria typed through the keyboard: refused keys never reach the editors, money leaves
    // as "0.00" and the phone criterion formats itself; OK tracks the coin that matches.
    void typedCriteriaAndOk()
    {
        runDialog([this](TSortForm &dialog) {
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            const auto focus = [](QWidget *editor) {
                editor->setFocus(Qt::TabFocusReason);
                QTRY_VERIFY(editor->hasFocus());
            };
            const auto tick = [&dialog](int tag) {
                dialog.criterionBox(tag)->setChecked(true);
                return dialog.criterionEditor(tag);
            };
            auto *minYear = qobject_cast<QLineEdit *>(tick(0));
            focus(minYear);
            QTest::keyClicks(minYear, QStringLiteral("19a0-0"));
            QCOMPARE(minYear->text(), QStringLiteral("1900"));

            auto *graders = qobject_cast<QComboBox *>(tick(2));
            QTest::keyClicks(graders->lineEdit(), QStringLiteral("ng"));
            QCOMPARE(labelText(dialog, 10), QStringLiteral("That match this filter: 1"));

            auto *slabbed = qobject_cast<QComboBox *>(tick(1004));
            QCOMPARE(slabbed->currentIndex(), 0); // "Is checked"

            auto *cost = qobject_cast<QLineEdit *>(tick(1005));
            focus(cost);
            cost->clear();
            QTest::keyClicks(cost, QStringLiteral("1-0.005"));
            QCOMPARE(cost->text(), QStringLiteral("10.00"));
            QTest::keyClick(cost, Qt::Key_Backspace);
            QTest::keyClick(cost, Qt::Key_Backspace);
            QCOMPARE(cost->text(), QStringLiteral("10."));
            auto *cert = qobject_cast<QLineEdit *>(tick(1009));
            focus(cert); // leaving the money editor rebuilds its text
            QCOMPARE(cost->text(), QStringLiteral("10.00"));
            QTest::keyClicks(cert, QStringLiteral("5000000000"));

            auto *phone = qobject_cast<QLineEdit *>(tick(1011));
            focus(phone);
            QTest::keyClicks(phone, QStringLiteral("555123"));
            QCOMPARE(phone->text(), QStringLiteral("(555)123"));
            QCOMPARE(phone->cursorPosition(), phone->text().size());

            QCOMPARE(labelText(dialog, 6), QStringLiteral("Coins not currently being tracked: 2"));
            QCOMPARE(labelText(dialog, 7), QStringLiteral("That match this filter: 1"));
            QCOMPARE(labelText(dialog, 8), QStringLiteral("That don't match this filter: 1"));
            QVERIFY(!m_form->data().DataModified);
            dialog.BitBtn2->click();
            QVERIFY(!dialog.isVisible());
        });
        QVERIFY(m_fixture.first->User1);
        QVERIFY(!m_fixture.second->User1);
        QVERIFY(m_fixture.elsewhere->User1);
        QVERIFY(m_form->data().DataModified);
        QVERIFY(m_form->windowTitle().contains(QStringLiteral("(Modified)")));
    }

    // A text, history, text-and-list or number field of length 0 has no limit, as on the coin
    // page: its criterion takes whatever is typed and counts with it.
    void lengthZeroTakesAnyText_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("matching");
        QTest::newRow("text box") << 1000 << "j. smith" << 1;
        QTest::newRow("history drop-down") << 1001 << "show" << 1;
        QTest::newRow("text box and pick list") << 1003 << "mint" << 1;
        QTest::newRow("number, a long one") << 1009 << "123456789012345" << 0;
    }
    void lengthZeroTakesAnyText()
    {
        QFETCH(int, tag);
        QFETCH(QString, typed);
        QFETCH(int, matching);
        for (const auto &field : m_form->data().UDFlist)
            field->Length = 0;
        runDialog([&](TSortForm &dialog) {
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QTest::mouseClick(dialog.criterionBox(tag), Qt::LeftButton);
            QWidget *editor = dialog.criterionEditor(tag);
            QVERIFY(editor->isVisible());
            auto *box = qobject_cast<QComboBox *>(editor);
            QLineEdit *edit = box ? box->lineEdit() : qobject_cast<QLineEdit *>(editor);
            QVERIFY(edit);
            QTest::mouseClick(edit, Qt::LeftButton);
            QTRY_VERIFY(edit->hasFocus());
            QTest::keyClicks(edit, typed);
            QCOMPARE(edit->text(), typed);
            QCOMPARE(labelText(dialog, 10), QStringLiteral("That match this filter: %1").arg(matching));
        });
    }

    // Clear existing tracks takes the subtree's tracks away at once; Cancel keeps them cleared
    // and the collection is marked modified, so the cleared marks are saved.
    void clearThenCancel()
    {
        m_fixture.first->User1 = true;
        runDialog([this](TSortForm &dialog) {
            QVERIFY(dialog.ClearButton->isEnabled());
            QCOMPARE(labelText(dialog, 3), QStringLiteral("Coins already being tracked: 1"));
            dialog.ClearButton->click();
            QVERIFY(!dialog.ClearButton->isEnabled());
            QCOMPARE(labelText(dialog, 3), QStringLiteral("Coins already being tracked: 0"));
            dialog.BitBtn1->click();
        });
        QVERIFY(!m_fixture.first->User1);
        QVERIFY(m_fixture.elsewhere->User1);
        QVERIFY(m_form->data().DataModified);
        QVERIFY(m_form->windowTitle().contains(QStringLiteral("(Modified)")));
    }
};

QTEST_MAIN(TestSearchFilterWindow)
#include "test_search_filter_window.moc"
