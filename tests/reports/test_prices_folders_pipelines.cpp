// The Prices and Folders pipelines over a small collection: matching coins to price entries,
// held counts, variety and year counts, set values, series texts, and the fields that give no
// value.
#include "foundation/day_number.h"
#include "catalogue/series_removal.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"
#include "output/report_pipelines.h"
#include "output/report_record_index.h"
#include "foundation/clock.h"
#include "test_collection.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The translator returns its text unchanged, so expected values are the untranslated English
// texts.
const Translator kEnglish = [](const QString &, const QString &, const QString &text) { return text; };
// This value is used as the mint, variety and grade modifier of entry 4. The rows expect it to
// match any coin and to show as nothing.
const QString kAny = QStringLiteral("/any\\");

// A value as the test compares it: "-" for no value, texts as they are, numbers and money plain.
QString shown(const ReportValue &value)
{
    struct Visitor {
        QString operator()(std::monostate) const { return QStringLiteral("-"); }
        QString operator()(const QString &text) const { return QLatin1Char('"') + text + QLatin1Char('"'); }
        QString operator()(qint64 n) const { return QString::number(n); }
        QString operator()(double d) const { return QString::number(d); }
        QString operator()(Currency c) const { return QStringLiteral("$") + QString::number(c.toDouble(), 'f', 2); }
        QString operator()(bool b) const { return b ? QStringLiteral("True") : QStringLiteral("False"); }
        QString operator()(const ReportDay &) const { return QStringLiteral("day"); }
        QString operator()(const QImage &) const { return QStringLiteral("image"); }
    };
    return std::visit(Visitor{}, value);
}

// The tree is World, with Freedonia (Crowns, then Proof crowns under it, and Notes) and Sylvania
// (Crowns again). Crowns again reuses series number 200. The entries vector keeps the order in
// which entries are added, so row indexes refer to it.
struct Fixture {
    MainData data;
    SeriesNode *world = nullptr, *freedonia = nullptr, *crowns = nullptr, *proofs = nullptr, *notes = nullptr,
               *crownsAgain = nullptr, *other = nullptr;
    std::vector<tPriceInfo *> entries;
    QTemporaryDir pictures;

    tCoinInfo *coin(SeriesNode *series, qint32 year, const QString &mint, qint32 grade, qint32 have)
    {
        auto c = std::make_unique<tCoinInfo>();
        c->CoinType = series->info.CoinType;
        c->Folder = series;
        c->Year = year;
        c->Mint = mint;
        c->Grade = grade;
        c->Have = have;
        data.CoinList.push_back(std::move(c));
        return data.CoinList.back().get();
    }
    // The variety is stored as given. Entry 2 packs its date variety before passing it in.
    tPriceInfo *entry(qint32 coinType, qint32 year, const QString &mint, const QString &variety = {})
    {
        tPriceInfo *e = addPriceEntry(data, coinType, year, mint);
        e->Variety = variety;
        data.pricesChanged();
        entries.push_back(e);
        return e;
    }

    Fixture()
    {
        // With the current year set to 2012, the proof series with entries in 2005 and 2012 shows
        // the open range "2005-".
        data.CurrYear = 2012;
        world = data.Tree.addNode(nullptr, QStringLiteral("World"));
        freedonia = data.Tree.addNode(world, QStringLiteral("Freedonia"));
        freedonia->info.CoinType = 100;
        crowns = data.Tree.addNode(freedonia, QStringLiteral("Crowns"));
        crowns->info.CoinType = 200;
        crowns->info.FaceValue = 5; // 5 cents
        // Only crown.jpg is written, holding a single byte. missing.jpg is never created, so the
        // obverse file exists and the reverse file does not.
        QFile picture(pictures.filePath(QStringLiteral("crown.jpg")));
        picture.open(QIODevice::WriteOnly);
        picture.write("x");
        crowns->info.Obverse = picture.fileName();
        crowns->info.Reverse = pictures.filePath(QStringLiteral("missing.jpg"));
        crowns->info.Bio = QStringLiteral("Struck in <b>silver</b>");
        proofs = data.Tree.addNode(crowns, QStringLiteral("Proof crowns"));
        proofs->info.CoinType = 300;
        notes = data.Tree.addNode(freedonia, QStringLiteral("Notes"));
        notes->info.CoinType = 400;
        notes->info.CoinShape = 5;
        other = data.Tree.addNode(world, QStringLiteral("Sylvania"));
        other->info.CoinType = 500;
        // A second node with series 200 lets the rows show that the name comes from the last node
        // with the number. The subtree index still comes from the node under the selected
        // Freedonia.
        crownsAgain = data.Tree.addNode(other, QStringLiteral("Crowns again"));
        crownsAgain->info.CoinType = 200;

        const qint32 day = dayNumberFromDate(QDate(1990, 3, 4));
        // By index, the entries are: 0 is 1990-P, 1 is 1990-D, 2 is 1995-P with a date variety, 3
        // is a second 1990-P, and 4 is the any-mint entry. Then 5 is notes 1935-A, 6 is a series
        // without a node, and 7 and 8 are the proof crowns of 2012 and 2005.
        tPriceInfo *e0 = entry(200, 1990, QStringLiteral("P"));
        e0->Mintage = 600000000;
        e0->Value[0] = Currency::fromUnits(-7); // next grade
        e0->Value[1] = Currency::fromUnits(12);
        e0->Value[2] = Currency::fromUnits(-1); // face value
        e0->NGCpop[0] = 3;
        e0->NGCpop[33] = 4;
        e0->Metal = 1;
        e0->Content = 0.5f;
        tPriceInfo *e1 = entry(200, 1990, QStringLiteral("D"));
        e1->Mintage = -50; // 500,000,000
        e1->Value[0] = Currency::fromUnits(5);
        e1->Value[1] = Currency::fromUnits(-8); // previous grade
        e1->NGCpop[5] = 10;
        tPriceInfo *e2 = entry(200, 1995, QStringLiteral("P"), PackVariety(formatShortDate(day)));
        e2->Mintage = 999;
        e2->Included = true;
        e2->Value[33] = Currency::fromUnits(-7); // next grade beyond the bound
        tPriceInfo *e3 = entry(200, 1990, QStringLiteral("P")); // a second entry of one variety
        e3->GM = QStringLiteral("+");
        tPriceInfo *e4 = entry(200, 1990, kAny, kAny);
        e4->GM = kAny;
        entry(400, 1935, QStringLiteral("A"));
        entry(999, 1950, QString()); // a series without a node
        entry(300, 2012, QString());
        entry(300, 2005, QString());

        // The Crowns coins hold 2 + 1 + 1 + 1 + 5 + 1 + 0 = 11, which the row "have" expects. Only
        // the first coin is for sale, at 10, which gives both the sell total and the sell average.
        coin(crowns, 1990, QStringLiteral("P"), 12, 2)->SellPrice = Currency::fromUnits(10);
        data.CoinList.back()->Sell = 1;
        coin(crowns, 1990, QStringLiteral("P"), 25, 1)->GM = QStringLiteral("+");
        coin(crowns, 1990, QStringLiteral("P"), -1, 1); // ungraded
        coin(crowns, 1990, QStringLiteral("D"), 33, 1)->MintError = true;
        coin(crowns, 1990, QStringLiteral("d"), 20, 5); // another mint by case
        coin(crowns, 1995, QStringLiteral("P"), 3, 1)->Variety = formatShortDate(day);
        coin(crowns, 1991, QStringLiteral("P"), 3, 0)->Need = 2;
        coin(notes, 1935, QStringLiteral("A"), 10, 0);
        data.CoinList.back()->Sold = 1;
    }
};

} // namespace

class TestPricesFoldersPipelines : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void declaredFields();
    void priceFields_data();
    void priceFields();
    void folderFields_data();
    void folderFields();
    void heldCountsFollowTheRecord();
    void textRules_data();
    void textRules();
    void setValueRules_data();
    void setValueRules();
    void foreignAndEmptyLists();
    void collectionChangesDropTheLookups();

private:
    // Replaces the report list, prepares the pipelines with Freedonia as the selected series, and
    // moves to the first record. Rows then set ReportPointer directly.
    void useRecords(const QList<ReportRecord> &records, SeriesNode *selected);
    // One fixture serves every test function. The tests change only ReportList, through
    // useRecords.
    Fixture m_f;
    ReportPipelines m_pipelines;
};

// Setting "." as the decimal mark and "," for grouping gives texts such as 600,000,000. The fixed
// clock keeps anything computed from the current moment stable.
void TestPricesFoldersPipelines::initTestCase()
{
    setNumberLocale({QStringLiteral("."), QStringLiteral(",")});
    Clock::setNowForTests(QDateTime(QDate(2012, 6, 15), QTime(10, 0)));
}

// Restores the real clock and the default number locale so later code does not see the test
// settings.
void TestPricesFoldersPipelines::cleanupTestCase()
{
    Clock::setNowForTests(QDateTime());
    resetNumberLocale();
}

void TestPricesFoldersPipelines::useRecords(const QList<ReportRecord> &records, SeriesNode *selected)
{
    m_f.data.ReportList = records;
    ReportContext context;
    context.data = &m_f.data;
    context.translate = kEnglish;
    context.selectedSeries = selected;
    m_pipelines.prepare(context);
    m_pipelines.JITdataGotoFirstRecord();
}

// The pipelines declare 142 price fields and 88 folder fields. reportFieldCode gives each field a
// distinct, non-zero code, and aliases are compared exactly as they are spelled.
void TestPricesFoldersPipelines::declaredFields()
{
    const auto &prices = m_pipelines.Prices.fields();
    const auto &folders = m_pipelines.Folders.fields();
    QCOMPARE(prices.size(), std::size_t(142));
    QCOMPARE(folders.size(), std::size_t(88));
    for (const auto *list : {&prices, &folders}) {
        QSet<int> codes;
        for (const ReportField &field : *list)
            codes.insert(reportFieldCode(field.name, 3));
        QCOMPARE(codes.size(), qsizetype(list->size()));
        QVERIFY(!codes.contains(0));
    }
    QCOMPARE(prices[7].name, QStringLiteral("CoinName_6"));
    QCOMPARE(prices[8].name, QStringLiteral("CoinType_5"));
    QCOMPARE(m_pipelines.Prices.findField(QStringLiteral("BestMint_86"))->alias, QStringLiteral("Best buisiness"));
    QCOMPARE(m_pipelines.Prices.findField(QStringLiteral("pPR70_40"))->alias, QStringLiteral("Value Proof-70"));
    QCOMPARE(m_pipelines.Prices.findField(QStringLiteral("PopMS70_74"))->type, ReportFieldType::Integer);
    QVERIFY(m_pipelines.Prices.findField(QStringLiteral("PopPF60_75")));
    QVERIFY(m_pipelines.Prices.findField(QStringLiteral("HavePF70_131")));
    QCOMPARE(m_pipelines.Prices.findField(QStringLiteral("YearMint_1"))->displayWidth, 30);
    QCOMPARE(m_pipelines.Folders.findField(QStringLiteral("Durration_67"))->alias, QStringLiteral("Durration"));
    QCOMPARE(m_pipelines.Folders.findField(QStringLiteral("FolderSeriesAbsIndex_87"))->alias,
             QStringLiteral("Series relative index"));
    QCOMPARE(m_pipelines.Folders.findField(QStringLiteral("vPR60_52"))->alias, QStringLiteral("Set value Proof-60"));
    QCOMPARE(m_pipelines.Folders.findField(QStringLiteral("Have_2"))->displayWidth, 4);
    QCOMPARE(m_pipelines.Folders.findField(QStringLiteral("Obverse_8"))->type, ReportFieldType::Picture);
}

// The entry column is an index into m_f.entries. The expected column is the value written the way
// shown() prints it.
void TestPricesFoldersPipelines::priceFields_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("year and mint") << 0 << "YearMint_1" << "\"1990-P\"";
    QTest::newRow("any mint shows the year alone") << 4 << "YearMint_1" << "\"1990\"";
    QTest::newRow("any variety shows nothing") << 4 << "YearMintVar_50" << "\"1990\"";
    QTest::newRow("any grade modifier shows nothing") << 4 << "GM_51" << "\"\"";
    QTest::newRow("held, mint error left out") << 0 << "HaveIt_2" << "True";
    QTest::newRow("held business") << 0 << "HaveMint_88" << "True";
    QTest::newRow("held proof") << 0 << "HaveProof_89" << "True";
    QTest::newRow("only a mint error held") << 1 << "HaveIt_2" << "False";
    // Mints are compared by case, so the 1990-d coin does not count under entry 1's mint D.
    QTest::newRow("mint compared by case") << 1 << "HaveMS68_118" << "0";
    QTest::newRow("mint error counted per grade") << 1 << "HavePF70_131" << "1";
    QTest::newRow("held count of MS-60") << 0 << "HaveMS60_110" << "2";
    QTest::newRow("modifier counts apart") << 0 << "HavePF62_123" << "0";
    QTest::newRow("modifier matched") << 3 << "HavePF62_123" << "1";
    QTest::newRow("any modifier and mint") << 4 << "HavePF70_131" << "1";
    // Entry 4 accepts any mint, so the five held 1990-d coins count for it.
    QTest::newRow("any: other mint by case") << 4 << "HaveMS68_118" << "5";
    QTest::newRow("best grade ignores the modifier") << 0 << "BestGrade_47" << "\"PF-62\"";
    QTest::newRow("best business") << 0 << "BestMint_86" << "\"MS-60\"";
    QTest::newRow("best proof") << 1 << "BestProof_87" << "\"PF-70\"";
    QTest::newRow("no held coin: no best grade") << 5 << "BestGrade_47" << "\"\"";
    QTest::newRow("date variety held") << 2 << "HaveIt_2" << "True";
    QTest::newRow("series number") << 0 << "CoinType_5" << "200";
    QTest::newRow("name of the last node") << 0 << "CoinName_6" << "\"Crowns again\"";
    // Entry 6 belongs to series 999, which has no node, so it gets no name.
    QTest::newRow("no node: no name") << 6 << "CoinName_6" << "\"\"";
    QTest::newRow("value") << 0 << "pVG8_8" << "$12.00";
    // A price field shows a stored code such as -7 as 0. Set values, by contrast, resolve the
    // code.
    QTest::newRow("a value code gives 0") << 0 << "pG4_7" << "$0.00";
    QTest::newRow("population") << 0 << "PopPF70_85" << "4";
    QTest::newRow("mintage") << 0 << "Mintage_44" << "\"600,000,000\"";
    // An included mintage is shown with a "~" in front.
    QTest::newRow("included mintage") << 2 << "Mintage_44" << "\"~999\"";
    // The last node with series 200, Crowns again, has no face value, so the field gives 0.
    QTest::newRow("face value of the last node") << 0 << "FaceValue_48" << "0";
    QTest::newRow("no node: no face value") << 6 << "FaceValue_48" << "0";
    QTest::newRow("silver") << 0 << "Silver_92" << "0.5";
    QTest::newRow("gold of silver") << 0 << "Gold_93" << "0";
    QTest::newRow("metal content") << 0 << "MetalContent_96" << "0.5";
    QTest::newRow("year") << 0 << "Year_137" << "1990";
    QTest::newRow("node found in the selected subtree") << 0 << "PriceSeriesAbsIndex_138" << "2";
    QTest::newRow("parent list") << 0 << "PriceParentList_139" << "\"Freedonia/Crowns\"";
    QTest::newRow("series info") << 0 << "PriceSeriesInfo_140" << "\"Struck in <b>silver</b>\"";
    QTest::newRow("obverse file") << 0 << "SeriesObvFile_135" << "\"crown.jpg\"";
    QTest::newRow("no node in the subtree") << 6 << "PriceSeriesAbsIndex_138" << "0";
    QTest::newRow("paper money") << 5 << "PriceIsPaper_142" << "True";
    QTest::newRow("coins") << 0 << "PriceIsPaper_142" << "False";
    QTest::newRow("no node: no value") << 6 << "PriceIsPaper_142" << "-";
    // This field always gives empty text.
    QTest::newRow("weight never answered") << 0 << "PriceWeight_141" << "\"\"";
    // A name without a valid code gives empty text in Prices, whereas Folders gives no value ("-")
    // for the same cases below.
    QTest::newRow("code 0") << 0 << "Prices" << "\"\"";
    QTest::newRow("above the last code") << 0 << "X_143" << "\"\"";
    QTest::newRow("picture field") << 0 << "Obverse_3" << "\"\"";
}

// Loads all nine entries as records in fixture order, then moves the pointer to the row's entry.
void TestPricesFoldersPipelines::priceFields()
{
    QFETCH(int, entry);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QList<ReportRecord> records;
    for (tPriceInfo *e : m_f.entries)
        records.append(e);
    useRecords(records, m_f.freedonia);
    m_pipelines.ReportPointer = entry;
    QCOMPARE(shown(m_pipelines.Prices.OnGetFieldValue(field)), expected);
}

// Each row names a node by its text. folderFields looks up its position in the record list.
void TestPricesFoldersPipelines::folderFields_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name") << "Crowns" << "Name_1" << "\"Crowns\"";
    QTest::newRow("have") << "Crowns" << "Have_2" << "11";
    QTest::newRow("need") << "Crowns" << "Need_3" << "2";
    QTest::newRow("sell total") << "Crowns" << "TotalSellPrice_13" << "$10.00";
    QTest::newRow("sell average") << "Crowns" << "AvSellPrice_12" << "$10.00";
    QTest::newRow("nothing sold: average 0") << "Crowns" << "AvSoldPrice_14" << "$0.00";
    QTest::newRow("sold total") << "Notes" << "TotalSoldPrice_15" << "$0.00";
    QTest::newRow("varieties") << "Crowns" << "Varieties_16" << "\"Have 3 of 4 varieties\"";
    QTest::newRow("held varieties") << "Crowns" << "HaveVarieties_18" << "3";
    QTest::newRow("total varieties") << "Crowns" << "TotalVarieties_19" << "4";
    QTest::newRow("duplicates") << "Crowns" << "Duplicates_66" << "3";
    QTest::newRow("year count") << "Crowns" << "YearCount_68" << "2";
    QTest::newRow("have one") << "Crowns" << "HaveOne_17" << "True";
    QTest::newRow("have none") << "Notes" << "HaveOne_17" << "False";
    QTest::newRow("parent folders") << "Proof crowns" << "ParentFolders_20" << "\"Freedonia/Crowns/Proof crowns\"";
    QTest::newRow("parent folders of the root") << "World" << "ParentFolders_20" << "\"World\"";
    QTest::newRow("duration") << "Crowns" << "Durration_67" << "6";
    QTest::newRow("no entries: no duration") << "Freedonia" << "Durration_67" << "0";
    // The mintages 600,000,000 from entry 0 and 500,000,000 from entry 1 make 1.1 billion. Entry 2
    // is included, so it is skipped.
    QTest::newRow("series mintage in billions, included skipped") << "Crowns" << "Mintage_28" << "\"1.1 Billion\"";
    // At index 0, entry 0's next-grade code takes 12 from index 1, and entry 1 adds 5, for a total
    // of 17.
    QTest::newRow("set value: next grade") << "Crowns" << "vG4_29" << "$17.00";
    // At index 1, entry 0 has 12. Entry 1's previous-grade code takes 5 from index 0, for a total
    // of 17.
    QTest::newRow("set value: previous grade") << "Crowns" << "vVG8_30" << "$17.00";
    // At index 2, entry 0's face-value code takes the series face value of 5 cents.
    QTest::newRow("set value: face value") << "Crowns" << "vF12_31" << "$0.05";
    // Entry 2's next-grade code sits at the top index, so it finds nothing and adds 0.
    QTest::newRow("set value: next grade at the top") << "Crowns" << "vPR70_62" << "$0.00";
    QTest::newRow("best grade") << "Crowns" << "BestGrade_63" << "\"PF-70\"";
    QTest::newRow("best grade of notes") << "Notes" << "BestGrade_63" << "\"VF-25\"";
    QTest::newRow("no coins: no best grade") << "Freedonia" << "BestGrade_63" << "\"\"";
    QTest::newRow("face value") << "Crowns" << "FaceValue_64" << "0.05";
    // The populations are 3 + 4 from entry 0 plus 10 from entry 1, which makes 17.
    QTest::newRow("total population") << "Crowns" << "TotPop_69" << "17";
    QTest::newRow("obverse path") << "Crowns" << "ObverseFile_77" << "\"crown.jpg\"";
    QTest::newRow("missing reverse") << "Crowns" << "ReversePath_76" << "\"\"";
    QTest::newRow("has image") << "Crowns" << "HasImage_82" << "True";
    QTest::newRow("no image") << "Notes" << "HasImage_82" << "False";
    QTest::newRow("date range") << "Crowns" << "Daterange_79" << "\"1990-1995\"";
    QTest::newRow("date range to this year") << "Proof crowns" << "Daterange_79" << "\"2005-\"";
    QTest::newRow("one year") << "Notes" << "Daterange_79" << "\"1935\"";
    QTest::newRow("no years") << "Freedonia" << "Daterange_79" << "\"\"";
    QTest::newRow("date start") << "Crowns" << "DateStart_80" << "1990";
    QTest::newRow("date stop") << "Crowns" << "DateStop_81" << "1995";
    QTest::newRow("no date stop") << "Freedonia" << "DateStop_81" << "0";
    QTest::newRow("selected node unindented") << "Freedonia" << "IndentedName_83" << "\"Freedonia\"";
    // Names are indented five spaces per level below the selected node, so the grandchild gets 10
    // spaces. The node outside the selection gets 15.
    QTest::newRow("grandchild") << "Proof crowns" << "IndentedName_83" << "\"          Proof crowns\"";
    QTest::newRow("outside the selection") << "Crowns again" << "IndentedName_83" << "\"               Crowns again\"";
    QTest::newRow("series number") << "Notes" << "SeriesNo_84" << "400";
    QTest::newRow("absolute index") << "Notes" << "FolderSeriesAbsIndex_85" << "4";
    QTest::newRow("relative index") << "Notes" << "FolderSeriesAbsIndex_87" << "5";
    QTest::newRow("folder text as stored") << "Crowns" << "FolderText_21" << "\"Struck in <b>silver</b>\"";
    QTest::newRow("paper") << "Notes" << "FolderIsPaper_88" << "True";
    QTest::newRow("code 0") << "Notes" << "Folders" << "-";
    QTest::newRow("picture code") << "Notes" << "Obverse_8" << "-";
    QTest::newRow("above the last code") << "Notes" << "X_89" << "-";
}

// Builds records from the six listed nodes and sets the pointer to the one whose text matches the
// row.
void TestPricesFoldersPipelines::folderFields()
{
    QFETCH(QString, node);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const QList<SeriesNode *> nodes = {m_f.world, m_f.freedonia, m_f.crowns, m_f.proofs, m_f.notes, m_f.crownsAgain};
    QList<ReportRecord> records;
    int pointer = -1;
    for (SeriesNode *n : nodes) {
        if (n->text == node)
            pointer = int(records.size());
        records.append(n);
    }
    // Stops the row if it names a node that is not in the list.
    QVERIFY(pointer >= 0);
    useRecords(records, m_f.freedonia);
    m_pipelines.ReportPointer = pointer;
    QCOMPARE(shown(m_pipelines.Folders.OnGetFieldValue(field)), expected);
}

// Moving the record with JITdataTraverseBy recomputes the held counts for the new entry.
// OldPointer records the last record moved to, and returning to the first record restores its
// counts.
void TestPricesFoldersPipelines::heldCountsFollowTheRecord()
{
    useRecords({m_f.entries[0], m_f.entries[1]}, m_f.freedonia);
    QCOMPARE(shown(m_pipelines.Prices.OnGetFieldValue(QStringLiteral("HaveMS60_110"))), QStringLiteral("2"));
    m_pipelines.JITdataTraverseBy(1);
    QCOMPARE(shown(m_pipelines.Prices.OnGetFieldValue(QStringLiteral("HaveMS60_110"))), QStringLiteral("0"));
    QCOMPARE(shown(m_pipelines.Prices.OnGetFieldValue(QStringLiteral("HavePF70_131"))), QStringLiteral("1"));
    QCOMPARE(m_pipelines.OldPointer, 1);
    m_pipelines.JITdataGotoFirstRecord();
    QCOMPARE(shown(m_pipelines.Prices.OnGetFieldValue(QStringLiteral("HaveMS60_110"))), QStringLiteral("2"));
}

void TestPricesFoldersPipelines::textRules_data()
{
    QTest::addColumn<qint64>("mintage");
    QTest::addColumn<QString>("text");
    QTest::newRow("below a billion") << qint64(999999999) << "999,999,999";
    QTest::newRow("a billion") << qint64(1000000000) << "1 Billion";
    QTest::newRow("beyond 32 bits") << qint64(25000000000) << "25 Billion";
    QTest::newRow("none") << qint64(0) << "0";
}

// Mintages switch to whole billions from 1,000,000,000 upward, and values beyond 32 bits still
// work. dateRangeText gives empty text for no years, an open range when the last year is the
// current one, and a single year when the first and last are equal.
void TestPricesFoldersPipelines::textRules()
{
    QFETCH(qint64, mintage);
    QFETCH(QString, text);
    QCOMPARE(seriesMintageText(mintage, QStringLiteral("Billion")), text);
    QCOMPARE(dateRangeText(0, 0, 2012), QString());
    QCOMPARE(dateRangeText(1990, 2012, 2012), QStringLiteral("1990-"));
    QCOMPARE(dateRangeText(1990, 1990, 1990), QStringLiteral("1990"));
}

// The codes in these rows are: -7 takes the next grade, -8 the previous one, -1 the face value and
// -3 the melt value. The face value passed in is 2.
void TestPricesFoldersPipelines::setValueRules_data()
{
    QTest::addColumn<QList<int>>("values"); // whole units per grade index from 0; negative: a code
    QTest::addColumn<int>("grade");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("plain") << QList<int>{4} << 0 << qint64(4);
    QTest::newRow("next grade") << QList<int>{-7, 12} << 0 << qint64(12);
    QTest::newRow("next grades in a row") << QList<int>{-7, -7, 9} << 0 << qint64(9);
    QTest::newRow("previous grade") << QList<int>{5, -8} << 1 << qint64(5);
    QTest::newRow("previous at the bottom") << QList<int>{-8} << 0 << qint64(0);
    // A next-grade code that meets a previous-grade code gives 0 in both directions, so the lookup
    // never bounces back.
    QTest::newRow("no turning back down") << QList<int>{-7, -8} << 0 << qint64(0);
    QTest::newRow("no turning back up") << QList<int>{-7, -8} << 1 << qint64(0);
    QList<int> bound(20, 0);
    bound[18] = -7;
    bound[19] = 30;
    // The forward search from index 18 never reaches index 19, so the 30 there is not used. From
    // index 17 it finds the 6 at index 18.
    QTest::newRow("next grade stops at the bound") << bound << 18 << qint64(0);
    bound[17] = -7;
    bound[18] = 6;
    QTest::newRow("next grade below the bound") << bound << 17 << qint64(6);
    QTest::newRow("face") << QList<int>{-1} << 0 << qint64(2);
    QTest::newRow("melt counts the face") << QList<int>{-3} << 0 << qint64(2);
    QTest::newRow("other code") << QList<int>{-4} << 0 << qint64(-4);
}

void TestPricesFoldersPipelines::setValueRules()
{
    QFETCH(QList<int>, values);
    QFETCH(int, grade);
    QFETCH(qint64, expected);
    tPriceInfo entry;
    for (int i = 0; i < values.size(); ++i)
        entry.Value[std::size_t(i)] = Currency::fromUnits(values[i]);
    const Currency value = setValueAt(entry, grade, Currency::fromUnits(2));
    // A negative expected value means the code is not resolved. The result then only has to be
    // zero or less, so it adds nothing.
    if (expected < 0)
        QVERIFY(value.raw <= 0); // counts nothing
    else
        QCOMPARE(value, Currency::fromUnits(expected));
}

// With no records, both pipelines give no value and null pictures.
void TestPricesFoldersPipelines::foreignAndEmptyLists()
{
    useRecords({}, m_f.freedonia);
    QCOMPARE(shown(m_pipelines.Prices.OnGetFieldValue(QStringLiteral("YearMint_1"))), QStringLiteral("-"));
    QCOMPARE(shown(m_pipelines.Folders.OnGetFieldValue(QStringLiteral("Name_1"))), QStringLiteral("-"));
    QVERIFY(m_pipelines.Prices.OnGetFieldAsPicture(QStringLiteral("Obverse_3")).isNull());
    QVERIFY(m_pipelines.Folders.OnGetFieldAsPicture(QStringLiteral("Obverse_8")).isNull());
    // A record of the other kind is no record.
    useRecords({m_f.crowns}, m_f.freedonia);
    // A series node is not a record for Prices, though Folders answers from it. A pointer past the
    // end gives no value.
    QCOMPARE(shown(m_pipelines.Prices.OnGetFieldValue(QStringLiteral("HaveG4_98"))), QStringLiteral("-"));
    QVERIFY(m_pipelines.Prices.OnGetFieldAsPicture(QStringLiteral("Obverse_3")).isNull());
    QCOMPARE(shown(m_pipelines.Folders.OnGetFieldValue(QStringLiteral("Name_1"))), QStringLiteral("\"Crowns\""));
    m_pipelines.ReportPointer = 1;
    QCOMPARE(shown(m_pipelines.Folders.OnGetFieldValue(QStringLiteral("Name_1"))), QStringLiteral("-"));
    // One record: a picture is delivered.
    useRecords({m_f.entries[0]}, m_f.freedonia);
    QVERIFY(!m_pipelines.Prices.OnGetFieldAsPicture(QStringLiteral("Obverse_3")).isNull());
}

// Whatever takes series, coins or entries away, or replaces the collection, first makes the
// pipelines let go of every lookup into it: nothing is read from a freed node afterwards, and
// the next report is answered from the collection as it is then.
void TestPricesFoldersPipelines::collectionChangesDropTheLookups()
{
    MainData data;
    SeriesNode *root = addRootSeries(data);
    SeriesNode *cents = addSeries(data, root, QStringLiteral("Cents"), 7);
    addSeries(data, root, QStringLiteral("Nickels"), 9);
    tPriceInfo *entry = addPriceEntry(data, 7, 1909);
    addHeldCoin(data, cents, 1909, QString(), 1);
    ReportPipelines pipelines;
    // watch() connects the pipelines to this collection, so removals and clearing are reported to
    // them.
    pipelines.watch(&data);
    const auto prepare = [&](const QList<ReportRecord> &records) {
        data.ReportList = records;
        ReportContext context;
        context.data = &data;
        context.translate = kEnglish;
        context.selectedSeries = root;
        pipelines.prepare(context);
        pipelines.JITdataGotoFirstRecord();
    };
    const auto coinName = [&] { return shown(pipelines.Prices.OnGetFieldValue(QStringLiteral("CoinName_6"))); };

    prepare({entry});
    QCOMPARE(coinName(), QStringLiteral("\"Cents\""));
    QCOMPARE(shown(pipelines.Prices.OnGetFieldValue(QStringLiteral("HaveIt_2"))), QStringLiteral("True"));
    const SeriesBranch branch = examineBranch(data, *cents, BranchRemoval::Delete);
    // The cents branch is examined and then deleted, while the entry stays in the report list.
    RemoveSeriesBranch(data, branch, BranchRemoval::Delete, false, {});
    // The entry stays loaded, its series is gone: until the next report nothing is answered.
    data.ReportList = {entry};
    // Right after the removal, the pipelines answer nothing and report being at the end. Once
    // prepared again, the entry has no series name, and its coin no longer counts as held.
    QCOMPARE(coinName(), QStringLiteral("-"));
    QVERIFY(pipelines.Prices.atEnd());
    prepare({entry});
    QCOMPARE(coinName(), QStringLiteral("\"\""));
    QCOMPARE(shown(pipelines.Prices.OnGetFieldValue(QStringLiteral("HaveIt_2"))), QStringLiteral("False"));

    // A series of the same number in a collection put in place of this one.
    addSeries(data, root, QStringLiteral("Cents again"), 7);
    prepare({entry});
    QCOMPARE(coinName(), QStringLiteral("\"Cents again\""));
    // After the whole collection is cleared and rebuilt, nothing is answered until the next
    // prepare, which finds Pennies as series 7.
    data.ClearAllData();
    addSeries(data, addRootSeries(data), QStringLiteral("Pennies"), 7);
    data.ReportList = {entry};
    QCOMPARE(coinName(), QStringLiteral("-"));
    prepare({entry});
    QCOMPARE(coinName(), QStringLiteral("\"Pennies\""));

    // Taking away a price entry or a coin tells them too.
    prepare({entry});
    // The predicate matches only this entry by address. Dropping it moves Prices to its end.
    data.dropPriceEntries([entry](const tPriceInfo &e) { return &e == entry; });
    QVERIFY(pipelines.Prices.atEnd());
    QCOMPARE(coinName(), QStringLiteral("-"));

    // Disconnects the pipelines from the collection before the test ends.
    pipelines.watch(nullptr);
}

QTEST_GUILESS_MAIN(TestPricesFoldersPipelines)
#include "test_prices_folders_pipelines.moc"
