// The coin editor in the main window, offscreen: a coin shown in its controls, edits typed and
// chosen there reaching the coin when the control is left, the caption following, controls left
// untouched changing nothing, and the item number with its swap question.
#include "catalogue/coin_list.h"
#include "catalogue/ui/coin_editor_panel.h"
#include "foundation/number_format.h"
#include "catalogue/ui/price_grid_model.h"
#include "catalogue/ui/price_grid_view.h"
#include "catalogue/ui/pricing_page.h"
#include "collection/series_pictures.h"
#include "frame/epic_message_seam.h"
#include "frame/live_spell.h"
#include "frame/main_form.h"
#include "platform/folders.h"
#include "platform/spell_checker.h"
#include "test_collection.h"
#include "test_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

namespace {

// The series number of the Lincoln cents, used both for the series and for its price entries; the
// quarters series is given 1100, so its coin lies outside the cents list.
constexpr qint32 kCents = 1001;
// Stored as the first coin's grade and read back through GradeRole; in editThroughControls one
// Down step in GradeBox yields 21, and Backspace leaves it at 20.
constexpr int kVF = 20; // a grade with a built-in title

// Lincoln cents (1001) with the price entries 1921 D BN, 1921 D RD, 1922, 1943 S; its coins:
//   first   1921 D BN, grade VF, have 1, $12.50, item 3, two lines of notes, locked at the buy price
//   second  1943 S, have 2, item 7
// and a coin of the Quarters (1100) with item 9.
struct Fixture {
    // The series that init selects, whose coins fill the editor's lists and CurrCoinList.
    SeriesNode *cents = nullptr;
    // The coin init shows in the editor, and the one every edit in these tests lands on.
    tCoinInfo *first = nullptr;
    // Holds item 7 in the same series, the number itemNumber types to raise the swap question;
    // tests that edit the first coin check that this one keeps 7 and have 2.
    tCoinInfo *second = nullptr;
};

// Called by openWindow's callback, so each test gets fresh coins; MaxInventory is set to 9, the
// highest item number given out, which itemNumber expects to stay 9 unless a larger number is
// typed.
Fixture fillCollection(MainData &data)
{
    Fixture fixture;
    SeriesNode *root = addRootSeries(data);
    fixture.cents = addSeries(data, root, QStringLiteral("Lincoln cents"), kCents);
    SeriesNode *quarters = addSeries(data, root, QStringLiteral("Quarters"), 1100);
    // The two 1921 D entries differ only in modifier, so the year-and-mint list holds three items
    // (1921-D, 1922, 1943-S) and GMBox offers BN and RD for 1921-D.
    addPriceEntry(data, kCents, 1921, QStringLiteral("D"), QStringLiteral("BN"));
    addPriceEntry(data, kCents, 1921, QStringLiteral("D"), QStringLiteral("RD"));
    addPriceEntry(data, kCents, 1922);
    addPriceEntry(data, kCents, 1943, QStringLiteral("S"));

    // The last argument is the item number that ItemNoEdit shows, 3 here.
    fixture.first = addHeldCoin(data, fixture.cents, 1921, QStringLiteral("D"), 3);
    fixture.first->GM = QStringLiteral("BN");
    fixture.first->Grade = kVF;
    // The raw value has four decimal places: 125000 is shown as 12.50, as showsTheCoin checks.
    fixture.first->PurchasePrice = Currency::fromRaw(125000);
    fixture.first->BuyLock = true;
    // Stored with CR LF; the memo shows a plain line break, and the notes edit expects CR LF
    // written back.
    fixture.first->Notes = QStringLiteral("Line one\r\nLine two");
    fixture.second = addHeldCoin(data, fixture.cents, 1943, QStringLiteral("S"), 7);
    fixture.second->Have = 2;
    // In another series, so it is not listed with the cents, yet its 9 is the highest item number.
    addHeldCoin(data, quarters, 1932, QString(), 9);
    data.MaxInventory = 9;
    setAllSeriesPictures(data.Tree, data.Alternate);
    return fixture;
}

// True only when the file opened and every byte was written; a short write counts as failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Collects the items in list order so whole lists can be compared with one QCOMPARE.
QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

class TestCoinEditorWindow : public WindowTest
{
    Q_OBJECT

private:
    // Refilled in each init by the openWindow callback; its pointers belong to the current
    // window's data and are not used after cleanup resets m_form.
    Fixture m_fixture;

    // Dereferenced without a check, so only valid between init and cleanup.
    CoinEditorPanel &editor() { return *m_form->coinEditor(); }
    // Moving the focus onto a control is the same act as leaving the one before, which is what
    // stores that control's edit.
    void enter(QWidget *control) { leaveTo(control); }

private slots:
    // Qt's test mode sends writable standard locations to test folders, so settings written by the
    // window stay apart from the user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // A point for decimals and a comma for grouping; the price rows "12.345" and "$1,234.50"
        // are read under this locale.
        setNumberLocale({QStringLiteral("."), QStringLiteral(",")});
        QVERIFY(openWindow([this](MainData &data) { m_fixture = fillCollection(data); }));
        QVERIFY(showActive());
        form().selectTreeNode(m_fixture.cents);
        form().setActivePage(form().CoinsSheet);
        form().showCoin(m_fixture.first);
        // Cleared after showCoin so that anything showing the coin changed does not count;
        // SetMainCaption then redraws the caption from the cleared flag, the baseline that
        // modifiedCaption is checked against.
        form().data().DataModified = false;
        form().SetMainCaption();
        QVERIFY(!modifiedCaption());
    }

    void cleanup()
    {
        // The window goes first, while the test's number locale is still set, and the locale is
        // restored afterwards.
        m_form.reset();
        resetNumberLocale();
    }

    void showsTheCoin()
    {
        // 1921-D appears once although it has two entries; a year without a mint is listed without
        // a suffix.
        QCOMPARE(itemTexts(editor().DateMintBox), (QStringList{"1921-D", "1922", "1943-S"}));
        QCOMPARE(editor().DateMintBox->currentText(), QStringLiteral("1921-D"));
        // Marked: the years and mints of which a visible coin is owned.
        QCOMPARE(editor().DateMintBox->itemData(0, CoinEditorPanel::OwnedRole).toBool(), true);
        // 1922 has a price entry but no coin, so it is not marked as owned.
        QCOMPARE(editor().DateMintBox->itemData(1, CoinEditorPanel::OwnedRole).toBool(), false);
        QCOMPARE(itemTexts(editor().GMBox), (QStringList{"BN", "RD"}));
        QCOMPARE(editor().GMBox->currentText(), QStringLiteral("BN"));
        QCOMPARE(editor().GradeBox->currentData(CoinEditorPanel::GradeRole).toInt(), kVF);
        QCOMPARE(editor().HaveEdit->value(), 1);
        // A shown coin's price has no currency sign, whereas the empty editor in
        // noCoinEmptiesAndDisablesTheEditor shows "$0.00".
        QCOMPARE(editor().PriceEdit->text(), QStringLiteral("12.50"));
        QCOMPARE(editor().SellPriceEdit->text(), QStringLiteral("0.00"));
        QVERIFY(editor().BuyBox->isChecked());
        QCOMPARE(editor().ItemNoEdit->text(), QStringLiteral("3"));
        QCOMPARE(editor().NotesMemo->toPlainText(), QStringLiteral("Line one\nLine two"));
        QCOMPARE(editor().DatePicker->text().trimmed(), QString()); // day 0: no date
        QCOMPARE(itemTexts(editor().StoredBox).size(), 9);
        QCOMPARE(itemTexts(editor().GradedByBox), (QStringList{"ANACS", "ICG", "NGC", "PCGS", "PCI", "SEGS"}));
        QVERIFY(editor().HaveEdit->isEnabled());
        // Merely showing a coin records no undo entry and marks nothing changed.
        QVERIFY(!form().data().DataModified);
        QVERIFY(form().data().UndoCoinList.empty());
    }

    void noCoinEmptiesAndDisablesTheEditor()
    {
        form().showCoin(nullptr);
        // The object name identifies any control left enabled in the failure message.
        for (QWidget *control : editor().fieldControls())
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        QCOMPARE(editor().DateMintBox->currentIndex(), -1);
        // With no coin the counts reset to have 1 and need 0, not both to zero.
        QCOMPARE(editor().HaveEdit->value(), 1);
        QCOMPARE(editor().NeedEdit->value(), 0);
        QCOMPARE(editor().PriceEdit->text(), QStringLiteral("$0.00"));
        QVERIFY(!editor().BuyBox->isChecked());
        QVERIFY(editor().NotesMemo->toPlainText().isEmpty());
        QVERIFY(editor().CommentEdit->text().isEmpty());
        // Nothing can be stored into the coin shown before.
        form().StuffCoinInfo(editor().HaveEdit);
        QCOMPARE(m_fixture.first->Have, 1);
    }

    // Entering and leaving every field writes nothing, also where a coin holds more than its
    // control would take: a longer comment, a larger count, a price below the cent, a day
    // before the picker's first.
    void untouchedControlsChangeNothing()
    {
        tCoinInfo &coin = *m_fixture.first;
        // 45 characters, more than the comment control holds; the storage text and the count of
        // 1500 likewise go past their controls.
        coin.Comment = QStringLiteral("A comment longer than twenty-five characters");
        coin.Stored = QStringLiteral("A box in the attic, top shelf");
        coin.Have = 1500;
        // 123456 raw is 12.3456, shown as 12.35 (checked below) while the coin keeps the finer
        // value.
        coin.PurchasePrice = Currency::fromRaw(123456);
        coin.SellPrice = Currency::fromRaw(-30000); // a value code
        // A negative day, before any day the picker can show.
        coin.Purchased = -5;
        // A bare CR, which the memo would rewrite if it stored what it shows.
        coin.Notes = QStringLiteral("a\rb");
        form().showCoin(&coin);
        // The copy is taken after showCoin, so it compares against the coin as showing left it.
        const tCoinInfo before = coin;

        for (QWidget *control : editor().fieldControls()) {
            if (control != editor().ItemNoEdit) // leaving it always marks the collection changed
                enter(control);
        }
        // The final move stores the last control entered.
        leaveTo(editor().DateMintBox);

        QCOMPARE(coin.Comment, before.Comment);
        QCOMPARE(coin.Stored, before.Stored);
        QCOMPARE(coin.Have, before.Have);
        QCOMPARE(coin.PurchasePrice, before.PurchasePrice);
        QCOMPARE(coin.SellPrice, before.SellPrice);
        QCOMPARE(coin.Purchased, before.Purchased);
        QCOMPARE(coin.Notes, before.Notes);
        QCOMPARE(coin.GM, before.GM);
        QCOMPARE(coin.Grade, before.Grade);
        // The rounded display does not flow back into the coin, whose price stays 12.3456.
        QCOMPARE(editor().PriceEdit->text(), QStringLiteral("12.35"));
        QVERIFY(form().data().UndoCoinList.empty());
        QVERIFY(!form().data().DataModified);
        QVERIFY(!modifiedCaption());
    }

    // edit names a control and an argument after the first space; expected is compared with a
    // string built from the coin; undoRecords also decides whether the data and caption must read
    // as modified.
    void editThroughControls_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("expected"); // the edited field(s) of the coin afterwards
        QTest::addColumn<int>("undoRecords");
        // 12.345 rounds up to 12.35, and "shown" checks that the control then shows the stored
        // value.
        QTest::newRow("price with more decimals") << "price 12.345" << "12.35 shown 12.35" << 1;
        QTest::newRow("price with sign and grouping") << "price $1,234.50" << "1234.50 shown 1234.50" << 1;
        // Text that is no number is stored as 0.00 and still counts as one edit.
        QTest::newRow("price that is no number") << "price abc" << "0.00 shown 0.00" << 1;
        QTest::newRow("grade chosen") << "grade down" << "21" << 1;
        // Backspace on the grade box leaves the grade at 20 and records no undo entry.
        QTest::newRow("grade deleted with Backspace") << "grade backspace" << "20" << 0;
        QTest::newRow("count typed") << "have 3" << "3" << 1;
        // 1922's single entry has no modifier, so mint and GM both become empty ("1922||"), with
        // two undo records.
        QTest::newRow("year and mint chosen, its only modifier stored") << "year down" << "1922||" << 2;
        QTest::newRow("modifier chosen") << "modifier down" << "RD" << 1;
        QTest::newRow("notes typed") << "notes" << "Line one\r\nLine two\r\nLine three" << 1;
        // Ticking the sell lock clears the buy lock on the spot.
        QTest::newRow("sell lock ticked, buy lock cleared") << "sell lock" << "sell" << 1;
        // A new place is stored in the coin and added to StoredBox's items.
        QTest::newRow("new storage place") << "stored Shoebox" << "Shoebox listed" << 1;
        QTest::newRow("comment") << "comment Doubled die" << "Doubled die" << 1;
        QTest::newRow("tracked") << "track" << "true" << 1;
    }
    void editThroughControls()
    {
        QFETCH(QString, edit);
        QFETCH(QString, expected);
        QFETCH(int, undoRecords);
        tCoinInfo &coin = *m_fixture.first;
        // section(' ', 1) keeps everything after the first space, so "comment Doubled die" yields
        // "Doubled die"; one-word edits give an empty argument.
        const QString argument = edit.section(QLatin1Char(' '), 1);
        QString result;
        if (edit.startsWith(QLatin1String("price"))) {
            typeInto(editor().PriceEdit, argument);
            leaveTo(editor().CommentEdit);
            // The stored price and the text shown afterwards are joined, so a single comparison
            // checks both.
            result = formatCurrency(QStringLiteral("0.00"), coin.PurchasePrice) + QStringLiteral(" shown ") +
                     editor().PriceEdit->text();
        } else if (edit.startsWith(QLatin1String("grade"))) {
            enter(editor().GradeBox);
            QTest::keyClick(editor().GradeBox, argument == QLatin1String("down") ? Qt::Key_Down : Qt::Key_Backspace);
            leaveTo(editor().HaveEdit);
            result = QString::number(coin.Grade);
        } else if (edit.startsWith(QLatin1String("have"))) {
            typeInto(editor().HaveEdit, argument);
            leaveTo(editor().NeedEdit);
            result = QString::number(coin.Have);
        } else if (edit.startsWith(QLatin1String("year"))) {
            enter(editor().DateMintBox);
            QTest::keyClick(editor().DateMintBox, Qt::Key_Down);
            leaveTo(editor().GradeBox);
            // The two-string arg fills %2 with the mint and %3 with GM.
            result = QStringLiteral("%1|%2|%3").arg(coin.Year).arg(coin.Mint, coin.GM);
        } else if (edit.startsWith(QLatin1String("modifier"))) {
            enter(editor().GMBox);
            QTest::keyClick(editor().GMBox, Qt::Key_Down);
            leaveTo(editor().GradeBox);
            result = coin.GM;
        } else if (edit == QLatin1String("notes")) {
            enter(editor().NotesMemo);
            // Ctrl+End puts the cursor after the last line, and Return starts the third line.
            QTest::keyClick(editor().NotesMemo, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(editor().NotesMemo, Qt::Key_Return);
            QTest::keyClicks(editor().NotesMemo, QStringLiteral("Line three"));
            leaveTo(editor().CommentEdit);
            result = coin.Notes;
        } else if (edit == QLatin1String("sell lock")) {
            enter(editor().SellBox);
            QTest::keyClick(editor().SellBox, Qt::Key_Space);
            // Checked before leaving: the buy lock clears as soon as the sell lock is ticked.
            QVERIFY(!editor().BuyBox->isChecked());
            leaveTo(editor().CommentEdit);
            result = coin.BuyLock ? QStringLiteral("buy") : coin.SellLock ? QStringLiteral("sell") : QStringLiteral("none");
        } else if (edit.startsWith(QLatin1String("stored"))) {
            typeInto(editor().StoredBox, argument);
            leaveTo(editor().CommentEdit);
            // " listed" is added only when the typed place now appears in StoredBox.
            result = coin.Stored + (itemTexts(editor().StoredBox).contains(argument) ? QStringLiteral(" listed") : QString());
        } else if (edit.startsWith(QLatin1String("comment"))) {
            typeInto(editor().CommentEdit, argument);
            leaveTo(editor().HaveEdit);
            result = coin.Comment;
        } else if (edit == QLatin1String("track")) {
            enter(editor().User1Box);
            QTest::keyClick(editor().User1Box, Qt::Key_Space);
            leaveTo(editor().HaveEdit);
            result = coin.User1 ? QStringLiteral("true") : QStringLiteral("false");
        } else {
            QFAIL("unknown edit");
        }
        QCOMPARE(result, expected);
        // Expected modified state follows from the undo count: any record means the data and
        // caption read as changed.
        QCOMPARE(int(form().data().UndoCoinList.size()), undoRecords);
        const bool changed = undoRecords > 0;
        QCOMPARE(form().data().DataModified, changed);
        QCOMPARE(modifiedCaption(), changed);
        // Left untouched because only the first coin is selected.
        QCOMPARE(m_fixture.second->Inventory, 7); // the other coin is not selected
        QCOMPARE(m_fixture.second->Have, 2);
    }

    void itemNumber_data()
    {
        QTest::addColumn<QString>("typed");
        // -1 queues no answer and expects no question; otherwise the button value is given to the
        // question.
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<int>("shownNumber");
        QTest::addColumn<int>("otherNumber");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("maxInventory");
        // 12 is above 9, so MaxInventory rises to 12.
        QTest::newRow("a free number") << "12" << -1 << 12 << 7 << true << 12;
        QTest::newRow("its own number still marks the change") << "3" << -1 << 3 << 7 << true << 9;
        // 7 belongs to the second coin; Swap gives the first coin 7 and the second 3.
        QTest::newRow("a held number swapped") << "7" << int(EpicButton1) << 7 << 3 << true << 9;
        // Cancel keeps both numbers, and the collection stays unmodified.
        QTest::newRow("a held number kept") << "7" << int(EpicButton2) << 3 << 7 << false << 9;
        // 0 and an empty field both bring back 3 without marking a change.
        QTest::newRow("zero restores the number") << "0" << -1 << 3 << 7 << false << 9;
        QTest::newRow("empty restores the number") << "" << -1 << 3 << 7 << false << 9;
    }
    void itemNumber()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(int, shownNumber);
        QFETCH(int, otherNumber);
        QFETCH(bool, modified);
        QFETCH(int, maxInventory);
        EpicMessageScript script;
        // Answers are queued only when a question is expected; asked() must then hold exactly one
        // request.
        if (answer >= 0)
            script.answer(answer);
        enter(editor().ItemNoEdit);
        // Ctrl+A then Delete empties the field before the number is typed.
        QTest::keyClick(editor().ItemNoEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor().ItemNoEdit, Qt::Key_Delete);
        QTest::keyClicks(editor().ItemNoEdit, typed + QStringLiteral("x")); // a letter is dropped
        leaveTo(editor().CommentEdit);

        QCOMPARE(script.asked().size(), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            const EpicMessageRequest &asked = script.asked().constFirst();
            QCOMPARE(asked.Messagetext,
                     QStringLiteral("The item number 7 is already assigned in the series Lincoln cents.  You can swap "
                                    "the item numbers of these two coins, or cancel to retain this coin's origional "
                                    "item number."));
            QCOMPARE(asked.shownButtons(), (QStringList{"Swap", "Cancel"}));
        }
        QCOMPARE(script.faults(), 0);
        QCOMPARE(m_fixture.first->Inventory, shownNumber);
        QCOMPARE(m_fixture.second->Inventory, otherNumber);
        QCOMPARE(editor().ItemNoEdit->text(), QString::number(shownNumber));
        QCOMPARE(form().data().DataModified, modified);
        QCOMPARE(modifiedCaption(), modified);
        QCOMPARE(form().data().MaxInventory, maxInventory);
    }

    // A stored edit re-sorts the series with the edited coin kept current, and a count it now has
    // ticks that count's view box, so the coin stays in view.
    void editedCoinFollowsTheSort_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("sortKey");
        QTest::newRow("have raised past the other coin") << "have 5" << int(CoinColumn::Have);
        QTest::newRow("sell count while Sell is not viewed") << "sell 1" << int(CoinColumn::Sell);
        QTest::newRow("item number raised past the other coin") << "item 12" << int(CoinColumn::Item);
    }
    void editedCoinFollowsTheSort()
    {
        QFETCH(QString, edit);
        QFETCH(int, sortKey);
        // Sorting by a single key; the other two slots are -1.
        form().settings().CoinSortOrder = {sortKey, -1, -1};
        // Sell viewing is switched off in both the check box and the settings before sorting, so
        // the sell row can show it turned back on.
        form().SellCheck->setChecked(false);
        form().settings().showSell = false;
        form().SortFolderCoins(nullptr);
        // Before the edit the first coin sorts ahead of the second.
        QCOMPARE(form().data().CurrCoinList, (QList<tCoinInfo *>{m_fixture.first, m_fixture.second}));
        QCOMPARE(form().currentCoin(), m_fixture.first);

        const QString argument = edit.section(QLatin1Char(' '), 1);
        QWidget *control = edit.startsWith(QLatin1String("have"))   ? static_cast<QWidget *>(editor().HaveEdit)
                           : edit.startsWith(QLatin1String("sell")) ? static_cast<QWidget *>(editor().SellEdit)
                                                                    : static_cast<QWidget *>(editor().ItemNoEdit);
        typeInto(control, argument);
        leaveTo(editor().CommentEdit);

        // Each edit gives the first coin the larger value (have 5 over 2, item 12 over 7, sell 1),
        // so the order flips while it stays current and shown.
        QCOMPARE(form().data().CurrCoinList, (QList<tCoinInfo *>{m_fixture.second, m_fixture.first}));
        QCOMPARE(form().currentCoin(), m_fixture.first);
        QCOMPARE(form().shownCoin(), m_fixture.first);
        const bool sellViewed = edit.startsWith(QLatin1String("sell"));
        // Only the sell edit turns Sell viewing on, in both the check box and the settings.
        QCOMPARE(form().SellCheck->isChecked(), sellViewed);
        QCOMPARE(form().settings().showSell, sellViewed);
    }

    void escapeRestoresTheItemNumber()
    {
        enter(editor().ItemNoEdit);
        QTest::keyClicks(editor().ItemNoEdit, QStringLiteral("55"));
        QTest::keyClick(editor().ItemNoEdit, Qt::Key_Escape);
        // Escape puts back 3 while the focus is still in the field, without leaving it.
        QCOMPARE(editor().ItemNoEdit->text(), QStringLiteral("3"));
    }

    // What the editor chooses moves the pricing grid: a year and mint (with the modifier then
    // shown) to its entry's column, a grade to its row, and the price editor follows to that
    // cell, where it is found when the pricing page is opened.
    void pricingGridFollowsTheEditor_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("column");
        // Columns are 1921 D BN = 1, 1921 D RD = 2, 1922 = 3, 1943 S = 4.
        QTest::newRow("year and mint without the coin's modifier") << "year down" << 3;      // 1922
        // Down then Up returns to 1921-D, whose first modifier, BN, is then shown.
        QTest::newRow("year and mint back, its first modifier") << "year down up" << 1;       // 1921 D BN
        QTest::newRow("modifier") << "modifier down" << 2;                                   // 1921 D RD
        QTest::newRow("grade") << "grade down" << 4;
        QTest::newRow("grade, then year and mint") << "grade up year down down" << 4;       // 1943 S
    }
    void pricingGridFollowsTheEditor()
    {
        QFETCH(QString, choice);
        QFETCH(int, column);
        PricingPage &page = *form().pricingPage;
        // The grid somewhere else first.
        page.PriceGrid->setCurrentCell(4, 0);
        // A box name picks the box and enters it; each later word presses Down or Up on that box.
        const QStringList words = choice.split(QLatin1Char(' '));
        QComboBox *box = nullptr;
        for (const QString &word : words) {
            if (word == QLatin1String("year") || word == QLatin1String("modifier") || word == QLatin1String("grade")) {
                box = word == QLatin1String("year") ? editor().DateMintBox
                      : word == QLatin1String("modifier") ? editor().GMBox
                                                           : editor().GradeBox;
                enter(box);
            } else {
                QTest::keyClick(box, word == QLatin1String("down") ? Qt::Key_Down : Qt::Key_Up);
            }
        }
        // The row is the last index in CurrGradeList holding the chosen grade; row > 0 shows that
        // it was found.
        const int grade = editor().GradeBox->currentData(CoinEditorPanel::GradeRole).toInt();
        int row = 0;
        for (int i = 0; i < form().data().CurrGradeList.size(); ++i) {
            if (form().data().CurrGradeList.at(i).grade == grade)
                row = i;
        }
        QVERIFY(row > 0);
        const bool gradeChosen = choice.startsWith(QLatin1String("grade"));
        QCOMPARE(page.PriceGrid->Col(), column);
        QCOMPARE(page.PriceGrid2->Col(), column);
        // The row follows only when a grade was chosen first; otherwise it is 0.
        QCOMPARE(page.PriceGrid->Row(), gradeChosen ? row : 0);
        QCOMPARE(page.ActiveGrid, page.PriceGrid);
        // The chosen column is scrolled into view, and the second grid is kept at the same left
        // column.
        QVERIFY(page.PriceGrid->lastVisibleCol() >= column);
        QCOMPARE(page.PriceGrid2->LeftCol(), page.PriceGrid->LeftCol());

        // The value editor was placed over that cell, ready when the pricing page is opened.
        QWidget *valueEditor = form().ValueEdit;
        QVERIFY(valueEditor->isVisibleTo(valueEditor->parentWidget()));
        // The editor's centre, mapped into the viewport's coordinates, must lie inside the cell at
        // the current row and chosen column.
        const QRect cell = page.PriceGrid->visualRect(page.valueModel()->index(page.PriceGrid->Row(), column));
        QVERIFY(cell.contains(page.PriceGrid->viewport()->mapFrom(valueEditor->parentWidget(),
                                                                   valueEditor->geometry().center())));

        leaveTo(editor().HaveEdit);
        const QTabBar *tabs = form().PageControl1->tabBar();
        // Clicking the pricing tab's centre opens the page as a user would, rather than setting it
        // directly.
        QTest::mouseClick(const_cast<QTabBar *>(tabs), Qt::LeftButton, {},
                          tabs->tabRect(form().PageControl1->indexOf(form().PricingSheet)).center());
        QCOMPARE(form().PageControl1->currentWidget(), form().PricingSheet);
        if (!gradeChosen) // the coin's own entry, which the page shows too
            QCOMPARE(page.PriceGrid->Col(), column);
        QCOMPARE(page.PriceGrid2->Col(), page.PriceGrid->Col());
    }

    // A modifier the entries of the coin's year and mint do not carry gives way to their first
    // one when the coin is shown; the change is the coin's own and can be undone.
    void unknownModifierTakesTheFirstOffered()
    {
        // RB is neither of the modifiers 1921 D offers (BN, RD).
        m_fixture.first->GM = QStringLiteral("RB");
        form().showCoin(m_fixture.first);
        QCOMPARE(editor().GMBox->currentText(), QStringLiteral("BN"));
        QCOMPARE(m_fixture.first->GM, QStringLiteral("BN"));
        // The single undo record holds the coin as it was, with RB.
        QCOMPARE(int(form().data().UndoCoinList.size()), 1);
        QCOMPARE(form().data().UndoCoinList.front()->CoinInfo->GM, QStringLiteral("RB"));
        QVERIFY(modifiedCaption());
    }

    // The blank modifier and the default storage places read in the language chosen through
    // the menu, whichever language they were listed in.
    void builtInItemsFollowTheLanguage()
    {
        // A language file in the program folder, UTF-8 with a byte-order mark, giving the German
        // texts for the blank modifier and the first storage place.
        QVERIFY(writeFile(Folders::programFile(QStringLiteral("German.INI")),
                          "\xEF\xBB\xBF[Quote]\nNone=keiner\n[Storage]\nStore A=Lieferung ausstehend\n"));
        form().MA_Lgerman->trigger();
        // 1922 has one price entry, without a modifier.
        m_fixture.second->Year = 1922;
        m_fixture.second->Mint.clear();
        form().showCoin(m_fixture.second);
        QCOMPARE(itemTexts(editor().GMBox), QStringList{"<keiner>"});
        QCOMPARE(editor().StoredBox->itemText(0), QStringLiteral("Lieferung ausstehend"));
        // A place added by the user must survive the switch, still at the end of the list.
        editor().StoredBox->addItem(QStringLiteral("Bank"));

        form().MA_LEnglish->trigger();
        QCOMPARE(itemTexts(editor().GMBox), QStringList{"<none>"});
        QCOMPARE(editor().GMBox->currentText(), QStringLiteral("<none>"));
        QCOMPARE(editor().StoredBox->itemText(0), QStringLiteral("Delivery Pending"));
        QCOMPARE(editor().StoredBox->itemText(editor().StoredBox->count() - 1), QStringLiteral("Bank"));
        QCOMPARE(m_fixture.second->GM, QString());
    }

    void notesAreSpellCheckedLive()
    {
        QTemporaryDir dictionaries;
        // A dictionary knowing only line, one and two, written to a temporary folder.
        QVERIFY(writeFile(dictionaries.filePath(QStringLiteral("en_US.aff")), "SET UTF-8\n"));
        QVERIFY(writeFile(dictionaries.filePath(QStringLiteral("en_US.dic")), "3\nline\none\ntwo\n"));
        SpellChecker::setDictionaryFolders({dictionaries.path()});
        form().liveSpell().setLocale(QStringLiteral("en_US"));
        form().liveSpell().setActive(true);

        enter(editor().NotesMemo);
        // Entering the memo makes it the widget that live spelling watches.
        QCOMPARE(form().liveSpell().watched(), editor().NotesMemo);
        QTest::keyClick(editor().NotesMemo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor().NotesMemo, QStringLiteral(" smoth"));
        QStringList underlined;
        // Marks live in each block layout's extra formats, not in the document text, so every
        // block's formats are scanned for the spell-check underline.
        for (QTextBlock block = editor().NotesMemo->document()->begin(); block.isValid(); block = block.next()) {
            for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
                if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                    underlined << block.text().mid(range.start, range.length);
            }
        }
        QCOMPARE(underlined, QStringList{"smoth"});
        // The folders are reset so later tests do not use this dictionary.
        SpellChecker::setDictionaryFolders({});
    }
};

QTEST_MAIN(TestCoinEditorWindow)
#include "test_coin_editor_window.moc"
