// The price cell editors offscreen: the editor each cell gets, typing stored at once, Escape,
// Enter through the rows and columns, the fill on leaving and the focus rules.
#include "catalogue/coin_valuation.h"
#include "catalogue/ui/price_cell_editors_set.h"
#include "catalogue/ui/price_grid_view.h"
#include "catalogue/ui/pricing_page.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace {

// Translation hook that ignores context and key and returns the default text, so placed texts and
// editor names compare against fixed strings.
QString english(const QString &, const QString &, const QString &defaultText)
{
    return defaultText;
}

// Builds a pricing page and its cell editors in a real window over a fresh MainData, with one
// series whose entries are all coin type 3001; the counters record how often the editor host's
// undo-enter, undo-exit and save-picture hooks are called.
struct Fixture {
    MainData data;
    SeriesNode *series = nullptr;
    QWidget window;
    QWidget *panel = nullptr;
    QLineEdit *elsewhere = nullptr;
    PricingPage *page = nullptr;
    PriceCellEditors *editors = nullptr;
    int enters = 0;
    int exits = 0;
    int savePictures = 0;

    // shape is the series' coin shape, which sets the number of header rows; entry i gets year
    // 1900 + i, mint D, mintage 5000, content 0.7734, metal 2, catalogue KM-i, and i as both its
    // grade-5 value and grade-5 population.
    Fixture(quint8 shape, int entries)
    {
        series = data.Tree.addNode(data.Tree.addNode(nullptr, QStringLiteral("All")), QStringLiteral("Cents"));
        series->info.CoinShape = shape;
        for (int i = 0; i < entries; ++i) {
            auto entry = std::make_unique<tPriceInfo>();
            entry->CoinType = 3001;
            entry->Year = 1900 + i;
            entry->Mint = QStringLiteral("D");
            entry->Mintage = 5000;
            entry->Content = 0.7734f;
            entry->Metal = 2;
            entry->Catalog = QStringLiteral("KM-%1").arg(i);
            entry->Value[5] = Currency::fromUnits(i);
            entry->NGCpop[5] = i;
            // CurrPriceList only borrows the entry while PriceList takes ownership, so the raw
            // pointer is taken before the move.
            data.CurrPriceList.append(entry.get());
            data.PriceList.push_back(std::move(entry));
        }
        // Three grades are shown, numbered 3, 5 and 20, so the value grid has three rows and grid
        // row 1 is grade 5.
        data.CurrGradeList = {{QStringLiteral("G-4"), 3}, {QStringLiteral("VF-20"), 5}, {QStringLiteral("MS-60"), 20}};
        window.resize(800, 400);
        panel = new QWidget(&window);
        panel->setGeometry(0, 0, 800, 360);
        // The bar below the panel holds a second line edit that tests focus to make an editor lose
        // focus.
        auto *bar = new QWidget(&window);
        bar->setGeometry(0, 360, 800, 40);
        elsewhere = new QLineEdit(bar);
        PricingPageHost host;
        host.translate = english;
        host.selectedSeries = [this] { return series; };
        host.pageActive = [] { return true; };
        // The page is built before the editors, which take it by reference, and setEditors then
        // links the page back to them.
        page = new PricingPage(data, std::move(host), panel, bar);
        PriceCellEditorsHost editorHost;
        editorHost.pageActive = [] { return true; };
        editorHost.undoEnter = [this](const PriceUndoCell &) { ++enters; };
        editorHost.undoExit = [this](bool, bool) { ++exits; };
        editorHost.updateSaveMenuPictures = [this] { ++savePictures; };
        editors = new PriceCellEditors(data, *page, std::move(editorHost), panel);
        page->setEditors(editors);
        page->applyTexts();
        window.show();
        // Focus changes and key clicks need an active window, so the fixture fails the test if the
        // window never becomes active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        page->showSeriesPrices();
        // A fixed column width keeps cell rectangles predictable for the position check in
        // headerCells.
        page->setColumnWidth(100);
        page->LayoutPriceGrids();
    }

    // Columns count from one, so column 1 is the first entry of the current list.
    tPriceInfo &entry(int col) { return *data.CurrPriceList.at(col - 1); }
    // Returns the single visible editor, or null when none or more than one is shown, so one
    // QVERIFY checks that exactly one editor is up.
    QWidget *shown() const
    {
        QWidget *found = nullptr;
        for (QWidget *w : {static_cast<QWidget *>(editors->MintEdit), static_cast<QWidget *>(editors->DataEdit),
                           static_cast<QWidget *>(editors->GMEdit), static_cast<QWidget *>(editors->MetalEdit),
                           static_cast<QWidget *>(editors->MintageEdit), static_cast<QWidget *>(editors->ContentEdit),
                           static_cast<QWidget *>(editors->ValueEdit)})
            if (!w->isHidden()) {
                if (found)
                    return nullptr; // at most one is shown
                found = w;
            }
        return found;
    }
    // The entry a coin of the series with this entry's year, mint, variety and grade modifier
    // is valued by.
    const tPriceInfo *entryFoundFor(const tPriceInfo &keys)
    {
        tCoinInfo coin;
        coin.CoinType = 3001;
        coin.Year = keys.Year;
        coin.Mint = keys.Mint;
        // The entry keeps its variety packed while the coin holds the unpacked text.
        coin.Variety = UnpackVariety(keys.Variety);
        coin.GM = keys.GM;
        return GetPriceObject(data, &coin);
    }
    // Reads the shown editor's text whether it is a combo box or a line edit, and gives empty text
    // when no single editor is shown.
    QString text() const
    {
        QWidget *w = shown();
        if (auto *box = qobject_cast<QComboBox *>(w))
            return box->currentText();
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            return edit->text();
        return {};
    }
};

} // namespace

class TestPriceCellEditorsUi : public QObject
{
    Q_OBJECT

private slots:
    void init() { setNumberLocale({QStringLiteral("."), QStringLiteral(",")}); }
    void cleanupTestCase() { resetNumberLocale(); }

    // Each row names a header row of entry 2, the editor it should get and the text placed;
    // content places 0.7734 as ".7734".
    void headerCells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("placed");
        QTest::addColumn<QString>("typed");
        QTest::newRow("year") << 0 << "DataEdit" << "1901" << "1999";
        QTest::newRow("mint") << 1 << "MintEdit" << "D" << "CC";
        QTest::newRow("variety") << 2 << "DataEdit" << "" << "Large date";
        QTest::newRow("grade modifier") << 3 << "GMEdit" << "" << "RD";
        QTest::newRow("mintage") << 4 << "MintageEdit" << "5000" << "1500000000";
        QTest::newRow("content") << 7 << "ContentEdit" << ".7734" << "12345";
        QTest::newRow("catalogue number") << 9 << "DataEdit" << "KM-1" << "KM-77a";
    }
    void headerCells()
    {
        QFETCH(int, row);
        QFETCH(QString, placed);
        QFETCH(QString, typed);
        Fixture f(0, 3);
        // A copy of the entry before editing, compared against after typing and again after
        // Escape.
        const tPriceInfo before = f.entry(2);
        QCOMPARE(f.entryFoundFor(before), &f.entry(2));
        // Cells are given as column, then row.
        f.page->PriceGrid2->setCurrentCell(2, row);
        QVERIFY(f.shown());
        QTEST(f.shown()->objectName(), "editor");
        QCOMPARE(f.text(), placed);
        QVERIFY(!f.data.PricesModified); // placing writes nothing
        QCOMPARE(f.page->PriceGrid->Col(), 2); // both grids on one column
        // Over its cell.
        const QRect cell = f.page->PriceGrid2->visualRect(f.page->headerModel()->index(row, 2));
        // The editor's top-left corner must equal the cell's, mapped from the grid's viewport into
        // the panel that holds the editors.
        QCOMPARE(f.shown()->geometry().topLeft(), f.page->PriceGrid2->viewport()->mapTo(f.panel, cell.topLeft()));

        QTest::keyClicks(f.shown(), typed); // the placed text is selected and replaced
        QVERIFY(f.data.PricesModified);
        // Slot 3 is the one the test expects marked for coin type 3001.
        QVERIFY(f.data.PricesModifiedArray[3]);
        QVERIFY(f.savePictures > 0);
        QCOMPARE(f.text(), typed);
        // Each row edits a different field, so the check passes when any one of them changed.
        QVERIFY(f.entry(2).Year != before.Year || f.entry(2).Mint != before.Mint || f.entry(2).Variety != before.Variety
                || f.entry(2).GM != before.GM || f.entry(2).Mintage != before.Mintage
                || f.entry(2).Content != before.Content || f.entry(2).Catalog != before.Catalog);
        // Coins are valued by the entry under its new keys at once.
        QCOMPARE(f.entryFoundFor(f.entry(2)), &f.entry(2));

        // Escape puts back the placed text and every field, and the valuation lookup finds the
        // entry under its old keys again.
        QTest::keyClick(f.shown(), Qt::Key_Escape);
        QCOMPARE(f.text(), placed);
        QCOMPARE(f.entry(2).Year, before.Year);
        QCOMPARE(f.entry(2).Mint, before.Mint);
        QCOMPARE(f.entry(2).Variety, before.Variety);
        QCOMPARE(f.entry(2).GM, before.GM);
        QCOMPARE(f.entry(2).Mintage, before.Mintage);
        QCOMPARE(f.entry(2).Content, before.Content);
        QCOMPARE(f.entry(2).Catalog, before.Catalog);
        QCOMPARE(f.entryFoundFor(before), &f.entry(2));
    }

    // Refused keys leave the text unchanged: the letters of "19a7x" are dropped so the year stores
    // 197, and the content editor stops at six characters, so the final 4 of "0.77344" is not
    // taken.
    void refusedKeys()
    {
        Fixture f(0, 2);
        f.page->PriceGrid2->setCurrentCell(1, 0); // year
        QTest::keyClicks(f.shown(), QStringLiteral("19a7x"));
        QCOMPARE(f.entry(1).Year, 197);
        f.page->PriceGrid2->setCurrentCell(1, 7); // content: six characters at most
        QTest::keyClicks(f.shown(), QStringLiteral("0.77344"));
        QCOMPARE(f.text(), QStringLiteral("0.7734"));
    }

    void metalEscapeAfterChanges()
    {
        Fixture f(0, 2);
        f.page->PriceGrid2->setCurrentCell(1, 6);
        QCOMPARE(f.shown(), f.editors->MetalEdit);
        const int placed = f.editors->MetalEdit->currentIndex();
        QVERIFY(placed >= 0);
        // Picking an index other than the placed one, twice, makes sure the metal really changes
        // whichever index was placed.
        f.editors->MetalEdit->setCurrentIndex(placed == 0 ? 1 : 0);
        f.editors->MetalEdit->setCurrentIndex(placed == 2 ? 3 : 2);
        QVERIFY(f.entry(1).Metal != 2);
        // Backspace clears the metal to 0, and Escape then returns to 2, the value at placing, not
        // the value before the last change.
        QTest::keyClick(f.editors->MetalEdit, Qt::Key_Backspace);
        QCOMPARE(f.entry(1).Metal, quint8(0));
        QTest::keyClick(f.editors->MetalEdit, Qt::Key_Escape);
        QCOMPARE(f.entry(1).Metal, quint8(2));
    }

    void enterThroughTheRows()
    {
        // Entries are columns 1 and 2, and the sixth header row is the last one before the three
        // grades.
        Fixture f(5, 2); // bank notes: six header rows
        f.page->PriceGrid2->setCurrentCell(1, 0);
        QStringList path;
        path.append(f.shown()->objectName());
        // Nine Enters: four steps through the header, one from the last header row to the first
        // grade, two through the grades, and one from the last grade to the next entry's year.
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(f.shown(), Qt::Key_Return);
            path.append(f.shown()->objectName());
        }
        QCOMPARE(path, QStringList({"DataEdit", "MintEdit", "DataEdit", "GMEdit", "MintageEdit", "DataEdit",
                                    "ValueEdit", "ValueEdit", "ValueEdit", "DataEdit"}));
        // The last grade of column 1 moved to the next entry's year.
        QCOMPARE(f.page->PriceGrid2->Col(), 2);
        QCOMPARE(f.page->PriceGrid2->Row(), 0);
        // The last grade of the last column does not move.
        f.page->PriceGrid->setCurrentCell(2, 2);
        QTest::keyClick(f.shown(), Qt::Key_Return);
        QCOMPARE(f.shown(), f.editors->ValueEdit);
        QCOMPARE(f.page->PriceGrid->Row(), 2);
    }

    // The value editor lists the 18 code words and takes the focus when placed.
    void valueWords()
    {
        Fixture f(0, 2);
        f.page->PriceGrid->setCurrentCell(1, 1); // grade 5
        QComboBox *value = f.editors->ValueEdit;
        QCOMPARE(f.shown(), value);
        QCOMPARE(value->count(), 18);
        QVERIFY(value->hasFocus());
        const int exitsBefore = f.exits;
        // Opening the box's own list is no exit.
        value->showPopup();
        value->hidePopup();
        QCOMPARE(f.exits, exitsBefore);

        // Choosing a word stores its code at once; index 0 stores -1 units.
        value->setCurrentIndex(0); // face value
        QCOMPARE(f.entry(1).Value[5], Currency::fromUnits(-1));
        // Only leaving the editor counts as an exit and runs the fill, covering grades 0 to 4
        // while grade 6 keeps its empty value.
        f.elsewhere->setFocus(); // leaving fills the grades below
        QCOMPARE(f.exits, exitsBefore + 1);
        for (int g = 0; g < 5; ++g)
            QCOMPARE(f.entry(1).Value[std::size_t(g)], Currency::fromUnits(-1));
        QCOMPARE(f.entry(1).Value[6], Currency{});

        // "Rare" typed over by a digit.
        f.page->PriceGrid->setCurrentCell(1, 0);
        // Grid row 0 is grade 3, and index 3 is the word Rare.
        value->setCurrentIndex(3);
        QCOMPARE(value->currentText(), QStringLiteral("Rare"));
        // The caret goes to the end without selecting, so the first digit meets a word and empties
        // it; the third decimal is then refused, leaving 5.25, stored as raw 52500.
        value->lineEdit()->end(false);
        QTest::keyClicks(value, QStringLiteral("5.257"));
        QCOMPARE(value->currentText(), QStringLiteral("5.25"));
        QCOMPARE(f.entry(1).Value[3], Currency::fromRaw(52500));
    }

    // In the population view the combo box drops its words and shows entry 2's grade-5 population,
    // which the fixture set to 1; typing replaces it and stores the new count.
    void populationView()
    {
        Fixture f(0, 2);
        f.page->RadioButton3->setChecked(true);
        f.page->PriceGrid->setCurrentCell(2, 1);
        QComboBox *value = f.editors->ValueEdit;
        QCOMPARE(value->count(), 0);
        QCOMPARE(value->currentText(), QStringLiteral("1"));
        QTest::keyClicks(value, QStringLiteral("12"));
        QCOMPARE(f.entry(2).NGCpop[5], 12);
        // Back in the pricing view the list is there again.
        f.page->RadioButton4->setChecked(true);
        QCOMPARE(value->count(), 18);
    }
};

// Needs a full application, since these tests create and show widgets.
QTEST_MAIN(TestPriceCellEditorsUi)
#include "test_price_cell_editors_ui.moc"
