/*
 * Builds the collection the report tests share. It makes a three-level series tree, price entries
 * for the cent series, three coins tied to their series and entries, and four user-defined fields,
 * then sets the report list to the three coins. The two anonymous helpers add a coin owned by
 * data.CoinList and a price entry with a packed variety; the constructor then fills in each
 * attribute the tests read. The fixture keeps raw pointers into MainData's lists. These stay valid
 * while data lives, because the lists hold unique_ptrs and a vector moves only the pointer when it
 * grows.
 */
#include "report_fixture.h"

#include "foundation/day_number.h"
#include "test_collection.h"

namespace {

// The coin takes its series number and folder from the node, so it belongs to that series.
// Ownership passes to CoinList, and the pointer returned by get() survives later push_backs
// because only the unique_ptr moves.
tCoinInfo *addCoin(MainData &data, SeriesNode *series)
{
    auto coin = std::make_unique<tCoinInfo>();
    coin->CoinType = series->info.CoinType;
    coin->Folder = series;
    data.CoinList.push_back(std::move(coin));
    return data.CoinList.back().get();
}

// The variety text is packed with PackVariety before it is stored, and pricesChanged() is called
// only once the entry is filled in.
tPriceInfo *addEntry(MainData &data, qint32 coinType, qint32 year, const QString &mint, const QString &variety)
{
    tPriceInfo *entry = addPriceEntry(data, coinType, year, mint);
    entry->Variety = PackVariety(variety);
    data.pricesChanged();
    return entry;
}

} // namespace

ReportFixture::ReportFixture()
{
    // The tree is Collection, then United States (1000), then Lincoln cents (1001) and Small notes
    // (1002) under it.
    top = data.Tree.addNode(nullptr, QStringLiteral("Collection"));
    country = data.Tree.addNode(top, QStringLiteral("United States"));
    country->info.CoinType = 1000;
    cents = data.Tree.addNode(country, QStringLiteral("Lincoln cents"));
    cents->info.CoinType = 1001;
    cents->info.FaceValue = 2; // one cent
    cents->info.CoinShape = 0;
    cents->info.Measure1 = 19.25f;
    // The obverse and reverse paths use different separator styles: a tilde with backslashes, and
    // plain forward slashes. The series text holds markup, so fields that pass it on can be
    // checked against it as stored.
    cents->info.Obverse = QStringLiteral("~\\Pictures\\Cent obverse.jpg");
    cents->info.Reverse = QStringLiteral("/data/cent reverse.jpg");
    cents->info.Bio = QStringLiteral("Designed by <b>Brenner</b>");
    notes = data.Tree.addNode(country, QStringLiteral("Small notes"));
    notes->info.CoinType = 1002;
    notes->info.CoinShape = 5;
    notes->info.GradeScale = 1;
    data.GradeTitles3D[1][1][3 + 1] = QStringLiteral(" Crisp ");

    data.MetalValues = {Currency::fromUnits(20), Currency::fromUnits(1600), Currency::fromUnits(700),
                        Currency::fromUnits(1500)};

    // Two entries share 1909-S, one with the VDB variety and one with none, so one year and mint
    // has two varieties with separate population counts.
    entry1909 = addEntry(data, 1001, 1909, QStringLiteral("S"), QStringLiteral("VDB"));
    entry1909->Mintage = 484000;
    entry1909->Catalog = QStringLiteral("KM-132");
    entry1909->Value[12] = Currency::fromUnits(1200);
    entry1909->Value[0] = Currency::fromUnits(-3); // melt
    entry1909->NGCpop[12] = 30;
    entry1909->NGCpop[13] = 20;
    entry1909->NGCpop[22] = 5;
    entry1909->NGCpop[23] = 100; // a proof count, never summed with business grades
    // This is the plain 1909-S entry with an empty variety. Its populations sit beside entry1909's
    // at indexes 12 and 14.
    tPriceInfo *plain = addEntry(data, 1001, 1909, QStringLiteral("S"), QString());
    plain->NGCpop[12] = 7;
    plain->NGCpop[14] = 1;
    entry1955 = addEntry(data, 1001, 1955, QString(), QStringLiteral("Doubled Die"));
    entry1955->Mintage = -123;
    entry1955->Included = true;
    entry1955->ProofMintage = 378200;
    entry1955->ProofIncluded = true;
    entry1955->Metal = 1;
    entry1955->Content = 0.5f;
    entry1955->Value[5] = Currency::fromUnits(1500);
    entry1955->Value[6] = Currency::fromUnits(-3);
    entry1955->Value[7] = Currency::fromUnits(-4);

    // cent1909 is linked to entry1909 directly through PriceInfo rather than only by year, mint
    // and variety.
    cent1909 = addCoin(data, cents);
    cent1909->Year = 1909;
    cent1909->Mint = QStringLiteral("S");
    cent1909->Variety = QStringLiteral("VDB");
    cent1909->Grade = 12; // MS60
    cent1909->Have = 2;
    cent1909->Sell = 1;
    cent1909->Sold = 1;
    cent1909->Gradedby = QStringLiteral("PCGS");
    cent1909->Stored = QStringLiteral("Safe box");
    cent1909->Purchased = dayNumberFromDate(QDate(2010, 3, 10));
    cent1909->PurchasePrice = Currency::fromUnits(500);
    cent1909->SellPrice = Currency::fromUnits(650);
    cent1909->Notes = QStringLiteral("Key date");
    cent1909->Comment = QStringLiteral("From the Ashby sale");
    cent1909->Inventory = 7;
    cent1909->Obverse = QStringLiteral("C:\\Coins\\1909 obv.jpg");
    cent1909->Receipt = QStringLiteral("/receipts/r7.png");
    cent1909->User1 = true;
    // Four comma-separated values match the four user fields added below. The last value is quoted
    // and contains a comma, so it stays one value ("Row 3, left") only if quotes are honoured.
    cent1909->UDFstring = QStringLiteral("T,12.5,\"40000 lots\",\"Row 3, left\"");
    cent1909->PriceInfo = entry1909;

    cent1955 = addCoin(data, cents);
    cent1955->Year = 1955;
    cent1955->Variety = QStringLiteral("Doubled Die");
    cent1955->GM = QStringLiteral("+");
    cent1955->Grade = 5; // VF30
    cent1955->Have = 3;
    cent1955->PurchasePrice = Currency::fromUnits(1000);
    cent1955->SellPrice = Currency::fromUnits(900);
    cent1955->Purchased = dayNumberFromDate(QDate(2012, 6, 15));
    cent1955->MintError = true;
    cent1955->PriceInfo = entry1955;
    // This holds a single value, so the other three user fields have nothing for this coin.
    cent1955->UDFstring = QStringLiteral("F");

    note = addCoin(data, notes);
    // The bank note has year 0 and belongs to the notes series, which uses grade scale 1.
    note->Year = 0;
    note->Mint = QStringLiteral("B");
    note->Grade = 3;
    note->Have = 1;

    // The user fields are added in label order, and their types are set by index afterwards.
    for (const char *label : {"Certified", "Insured", "Lot", "Shelf"}) {
        auto field = std::make_unique<tUDFfield>();
        field->FieldLabel = QString::fromLatin1(label);
        data.UDFlist.push_back(std::move(field));
    }
    data.UDFlist[0]->FieldType = 4;
    data.UDFlist[1]->FieldType = 5;
    data.UDFlist[2]->FieldType = 7;
    data.UDFlist[3]->FieldType = 0;

    // The records are in this order (cent1909, cent1955, note), and tests address them by
    // position.
    data.ReportList = {cent1909, cent1955, note};
}
