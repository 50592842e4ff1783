// The pricing page offscreen: a coin and a bank-note series through the models, the two grids
// scrolling together, the disclaimer and its way back.
#include "catalogue/ui/price_grid_view.h"
#include "catalogue/ui/pricing_page.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

namespace {

// Always returns the default text, so the captions read in plain English.
QString english(const QString &, const QString &, const QString &defaultText)
{
    return defaultText;
}

// Builds a page over a "Cents" series under "All", with a given shape and number of entries,
// inside an 800×400 window. The panel takes the top 360 pixels and the button bar the bottom 40.
struct Fixture {
    MainData data;
    SeriesNode *series = nullptr;
    QWidget window;
    QWidget *panel = nullptr;
    QWidget *bar = nullptr;
    PricingPage *page = nullptr;

    Fixture(quint8 shape, int entries)
    {
        series = data.Tree.addNode(data.Tree.addNode(nullptr, QStringLiteral("All")), QStringLiteral("Cents"));
        series->info.CoinShape = shape;
        for (int i = 0; i < entries; ++i) {
            auto entry = std::make_unique<tPriceInfo>();
            // Entry i has year 1900 + i and catalogue "KM-i". Grade 5 is worth i units with NGC
            // population i, and grade 3 holds the code of minus five units.
            entry->Year = 1900 + i;
            entry->Mint = QStringLiteral("D");
            entry->Catalog = QStringLiteral("KM-%1").arg(i);
            entry->Value[5] = Currency::fromUnits(i);
            entry->Value[3] = Currency::fromUnits(-5);
            entry->NGCpop[5] = i;
            // The raw pointer is taken before the unique_ptr moves into PriceList, which owns the
            // entry; CurrPriceList only points at it.
            data.CurrPriceList.append(entry.get());
            data.PriceList.push_back(std::move(entry));
        }
        // A scale leaving grades without titles: rows follow the grades named.
        data.CurrGradeList = {{QStringLiteral("G-4"), 3}, {QStringLiteral("VF-20"), 5}};
        window.resize(800, 400);
        panel = new QWidget(&window);
        panel->setGeometry(0, 0, 800, 360);
        bar = new QWidget(&window);
        bar->setGeometry(0, 360, 800, 40);
        PricingPageHost host;
        host.translate = english;
        host.selectedSeries = [this] { return series; };
        // reselectSeries shows the prices again and hides the disclaimer, which is the page's way
        // back from it.
        host.reselectSeries = [this] {
            page->showSeriesPrices();
            page->hideDisclaimer();
        };
        host.pageActive = [] { return true; };
        page = new PricingPage(data, std::move(host), panel, bar);
        // Texts are applied before the window shows. Prices are filled only once it shows, then
        // the column width is set and the grids laid out; every test starts from this order.
        page->applyTexts();
        window.show();
        page->showSeriesPrices();
        page->setColumnWidth(100);
        page->LayoutPriceGrids();
    }
};

} // namespace

class TestPricingPage : public QObject
{
    Q_OBJECT

private slots:
    void init() { setNumberLocale({QStringLiteral("."), QStringLiteral(",")}); }
    void cleanupTestCase() { resetNumberLocale(); }

    void seriesShown_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("headerRows");
        QTest::addColumn<QString>("lastTitle");
        QTest::addColumn<QString>("lastText");
        QTest::newRow("coins") << 0 << 10 << "KM#" << "KM-1";
        QTest::newRow("bank notes") << 5 << 6 << "Catalog" << "KM-1";
    }
    void seriesShown()
    {
        QFETCH(int, shape);
        QFETCH(int, headerRows);
        QFETCH(QString, lastTitle);
        QFETCH(QString, lastText);
        Fixture f(static_cast<quint8>(shape), 3);
        // The testers watch each model through the test and fail it if the model breaks the
        // item-model rules.
        QAbstractItemModelTester headerTester(f.page->headerModel());
        QAbstractItemModelTester valueTester(f.page->valueModel());
        QAbstractItemModel *header = f.page->headerModel();
        QAbstractItemModel *values = f.page->valueModel();
        QCOMPARE(header->rowCount(), headerRows);
        // Column 0 holds the titles and column c holds entry c-1, so three entries make four
        // columns. Column 3 is entry 2, year 1902, and column 2's last row is "KM-1".
        QCOMPARE(header->columnCount(), 4);
        QCOMPARE(header->index(headerRows - 1, 0).data().toString(), lastTitle);
        QCOMPARE(header->index(headerRows - 1, 2).data().toString(), lastText);
        QCOMPARE(header->index(0, 3).data().toString(), QStringLiteral("1902"));
        QCOMPARE(values->rowCount(), 2);
        // Row 1 is grade 5, row 0 grade 3.
        QCOMPARE(values->index(1, 3).data().toString(), QStringLiteral("2.00"));
        QCOMPARE(values->index(0, 3).data().toString(), QStringLiteral("-------"));
        // By default the grid shows and RadioButton4, for prices, is checked.
        QVERIFY(f.page->PriceGrid->isVisible());
        QVERIFY(f.page->WarningPanelPrices->isHidden());
        QVERIFY(f.page->RadioButton4->isChecked());

        // Checking RadioButton3 switches the same cells to populations. Entry 2's count reads "2",
        // entry 0's count of 0 is empty, and grade 3, with no count, is empty too.
        f.page->RadioButton3->setChecked(true);
        QCOMPARE(values->index(1, 3).data().toString(), QStringLiteral("2"));
        QCOMPARE(values->index(1, 1).data().toString(), QString()); // a count of 0
        QCOMPARE(values->index(0, 3).data().toString(), QString());
    }

    void emptySeriesShowsTheMessage()
    {
        Fixture f(0, 0);
        // With no entries, the grid and the view buttons hide and the message panel shows. The
        // label turns the caption's "\r" breaks into "\n".
        QVERIFY(f.page->PriceGrid->isHidden());
        QVERIFY(f.page->RadioButton4->isHidden());
        QVERIFY(!f.page->WarningPanelPrices->isHidden());
        QCOMPARE(f.page->warningCaption(), QStringLiteral("There are currently no prices defined for\r\"Cents\""));
        QCOMPARE(f.page->WarningPanelPrices->text(), QStringLiteral("There are currently no prices defined for\n\"Cents\""));
    }

    void gridsScrollTogether()
    {
        Fixture f(0, 30);
        PriceGridView *values = f.page->PriceGrid;
        PriceGridView *header = f.page->PriceGrid2;
        QCOMPARE(values->viewport()->width(), header->viewport()->width());
        // Scroll value 7 makes column 8 the left one in both grids, and both place it at the same
        // viewport position.
        values->horizontalScrollBar()->setValue(7);
        QCOMPARE(values->LeftCol(), 8);
        QCOMPARE(header->LeftCol(), 8);
        QCOMPARE(values->columnViewportPosition(8), header->columnViewportPosition(8));
        // The current column was moved into view, in both grids.
        QCOMPARE(values->Col(), 8);
        QCOMPARE(header->Col(), 8);
        // The page records the left column it last saw in LastLeftCol.
        QCOMPARE(f.page->LastLeftCol, 8);
        values->horizontalScrollBar()->setValue(0);
        // Back at value 0 the left column is 1. The current column is pulled back into the visible
        // range, and the header follows it.
        QCOMPARE(header->LeftCol(), 1);
        QVERIFY(values->Col() <= values->lastVisibleCol());
        QCOMPARE(header->Col(), values->Col());
    }

    // The columns are as wide as the frame works out for whole columns (the width less a
    // grid line): the titles and the next columns fill the grid, with no sliver of a further
    // column beyond the pixels that do not divide.
    void wholeColumnsFill()
    {
        Fixture f(0, 30);
        PriceGridView *values = f.page->PriceGrid;
        const int client = f.page->valueClientWidth();
        // The client width is the title header plus the viewport, the space the columns share.
        QCOMPARE(values->verticalHeader()->width() + values->viewport()->width(), client);
        for (int columns : {3, 7, 8}) {
            // Each column plus its grid line takes client / columns pixels, so the columns fill
            // all but client % columns. For a client of 700 and 3 columns, columns of 232 plus a
            // line take 699 and leave 1.
            f.page->setColumnWidth(client / columns - 1);
            const int cut = values->LeftCol() + columns - 1; // the titles take one of them
            QCOMPARE(values->viewport()->width() - values->columnViewportPosition(cut), client % columns);
            QCOMPARE(f.page->PriceGrid2->columnViewportPosition(cut), values->columnViewportPosition(cut));
        }
    }

    // The button bar keeps its row centred as buttons show and hide.
    void buttonRowCentred()
    {
        Fixture f(0, 3);
        f.bar->resize(800, 40);
        // All the buttons sit in one row widget, whose place in the bar shows the centring.
        QWidget *row = f.page->AddPriceBtn->parentWidget();
        const auto centred = [&] {
            QCOMPARE(row->width(), row->sizeHint().width());
            // The row is exactly as wide as its size hint, and its left and right margins differ
            // by at most one pixel.
            QVERIFY(qAbs(row->x() - (f.bar->width() - row->x() - row->width())) <= 1);
        };
        centred();
        const int withViews = row->width();
        // Opening the disclaimer hides buttons, so the row narrows. Its OK button brings them
        // back, along with the original width.
        f.page->BitBtn10Click();
        centred();
        QVERIFY(row->width() < withViews);
        f.page->DisclaimOK_BtnClick();
        centred();
        QCOMPARE(row->width(), withViews);
    }

    void disclaimerRoundTrip_data()
    {
        QTest::addColumn<int>("way"); // 0 its OK button, 1 the Disclaimer button again, 2 leaving the page
        QTest::newRow("OK") << 0;
        QTest::newRow("second click") << 1;
        QTest::newRow("page switch") << 2;
    }
    void disclaimerRoundTrip()
    {
        QFETCH(int, way);
        Fixture f(0, 3);
        // addBefore is taken before Add is forced on. If it was off, a close that merely put back
        // the forced state would fail the last check.
        const bool addBefore = f.page->AddPriceBtn->isEnabled();
        f.page->AddPriceBtn->setEnabled(true); // as once entries can be added
        // While shown, the disclaimer hides the grid and the view buttons and disables Add. It
        // leaves BitBtn10 enabled so that a second click can close it.
        f.page->BitBtn10Click();
        QVERIFY(f.page->disclaimerShown());
        QVERIFY(!f.page->Label39->isHidden());
        QVERIFY(f.page->PriceGrid->isHidden());
        QVERIFY(f.page->RadioButton4->isHidden());
        QVERIFY(!f.page->AddPriceBtn->isEnabled());
        QVERIFY(f.page->BitBtn10->isEnabled());
        // The label shows the disclaimer's four paragraphs split by "\n\n".
        QCOMPARE(f.page->Label39->text().split(QStringLiteral("\n\n")).size(), 4);
        if (way == 0)
            f.page->DisclaimOK_Btn->click();
        else if (way == 1)
            f.page->BitBtn10->click();
        else
            f.page->closeDisclaimer();
        // Each way of closing hides the label and shows the grid and the buttons again.
        QVERIFY(!f.page->disclaimerShown());
        QVERIFY(f.page->Label39->isHidden());
        QVERIFY(!f.page->PriceGrid->isHidden());
        QVERIFY(!f.page->RadioButton4->isHidden());
        // Add is back to what it was before the disclaimer, not left disabled for the run.
        QCOMPARE(f.page->AddPriceBtn->isEnabled(), addBefore);
    }
};

// A full application is needed because the page's widgets are shown.
QTEST_MAIN(TestPricingPage)
#include "test_pricing_page.moc"
