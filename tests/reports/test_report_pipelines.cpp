// The report pipelines over a small collection: the field-code rule, the cursor, and the
// answers of the General and Coins pipelines.
#include "foundation/day_number.h"
#include "foundation/number_format.h"
#include "output/report_pipelines.h"
#include "output/report_pipelines_texts.h"
#include "foundation/clock.h"
#include "platform/folders.h"
#include "report_fixture.h"
#include "report_values.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every translation answers its source text unchanged, so the expected strings below are the
// untranslated English texts.
const Translator kEnglish = [](const QString &, const QString &, const QString &text) { return text; };

// Returns a default grade title for a kind and grade. The column is grade + 1, so grade -1 lands
// in column 0; title(0, 12) reads row 0, column 13.
QString title(int kind, int grade)
{
    return DefaultGradeTitles()[std::size_t(kind)][std::size_t(grade + 1)];
}

} // namespace

// m_pipelines is prepared once against m_fixture, and the shared-field tests only move its
// ReportPointer. Tests that change the context or the collection build their own ReportPipelines
// so that the shared one keeps its setup.
class TestReportPipelines : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fieldCode_data();
    void fieldCode();
    void declaredFields();
    void navigation_data();
    void navigation();
    void generalNavigation();
    void generalFields_data();
    void generalFields();
    void coinFields_data();
    void coinFields();
    void emptyAndForeignRecords();
    void userFields_data();
    void userFields();
    void removeUserFields();
    void pictures();
    void texts_data();
    void texts();
    void lookupsMatchWalks();

private:
    // Holds the collection; m_pipelines points into its data, so the fixture must outlive every
    // lookup.
    ReportFixture m_fixture;
    ReportPipelines m_pipelines;
    // A temporary program folder that lives as long as the test object and is removed with it.
    QTemporaryDir m_program;
};

// Everything that formatted answers depend on is fixed before prepare. The "." decimal and ","
// grouping give texts like "1200.00" and "484,000". The fixed clock makes Age_69 of the 1909 coin
// 103 and its TimeOwned_91 2y/3m/5d.
void TestReportPipelines::initTestCase()
{
    setNumberLocale({QStringLiteral("."), QStringLiteral(",")});
    Clock::setNowForTests(QDateTime(QDate(2012, 6, 15), QTime(10, 0)));
    // The trailing slash is appended because the folder is joined to file names as a prefix.
    Folders::setProgramFolder(m_program.path() + QLatin1Char('/'));
    // Set before prepare because General's FileName_2 answers this name.
    m_fixture.data.LastFileName = QStringLiteral("/home/ann/My coins.QVD");
    ReportContext context;
    context.data = &m_fixture.data;
    context.translate = kEnglish;
    // The selected series is the cents node, whose name "Lincoln cents" becomes General's Title_1
    // unless binOnly is set.
    context.selectedSeries = m_fixture.cents;
    context.binHasCoins = true;
    context.reportName = QStringLiteral("Inventory");
    m_pipelines.prepare(context);
}

void TestReportPipelines::cleanupTestCase()
{
    // An empty date-time releases the fixed clock, and the locale is reset, so nothing after this
    // test case sees the values fixed here.
    Clock::setNowForTests(QDateTime());
    resetNumberLocale();
}

// reportFieldCode reads up to width characters after the first underscore, or from the start when
// there is none. Blanks at the front count toward the width and are skipped, reading stops at the
// first non-digit, and no digits gives 0. "Pop_100" at width 2 reads "10", so 10. "X_   7" at
// width 3 reads three blanks, so 0. "A_B_3" stops at "B", so 0.
void TestReportPipelines::fieldCode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("code");
    QTest::newRow("plain") << "Year_1" << 3 << 1;
    QTest::newRow("three digits") << "Pop_100" << 3 << 100;
    QTest::newRow("cut at the width") << "Pop_100" << 2 << 10;
    QTest::newRow("no underscore reads from the start") << "Country" << 3 << 0;
    QTest::newRow("digits at the start") << "12ab" << 3 << 12;
    QTest::newRow("leading blanks") << "X_  7" << 3 << 7;
    QTest::newRow("blanks fill the width") << "X_   7" << 3 << 0;
    QTest::newRow("one leading blank") << "X_ 7" << 3 << 7;
    QTest::newRow("stops at a letter") << "X_12ab" << 3 << 12;
    QTest::newRow("only the first underscore") << "A_B_3" << 3 << 0;
    QTest::newRow("interest run") << "Interest15_88" << 3 << 88;
    QTest::newRow("four digits") << "_1234" << 3 << 123;
    QTest::newRow("no digits") << "Title_" << 2 << 0;
    QTest::newRow("sign is no digit") << "X_-5" << 3 << 0;
    // Fourteen nines overflow an int, so the code saturates at the largest int instead of
    // wrapping.
    QTest::newRow("more digits than an integer holds") << "_99999999999999" << 20 << std::numeric_limits<int>::max();
}

void TestReportPipelines::fieldCode()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, code);
    QCOMPARE(reportFieldCode(name, width), code);
}

// Beyond the counts, every Coins field must have its own three-character code so that a name
// reaches exactly one field. Codes 96 and 97 are gaps, and 0 would be a name without digits.
// Indexes 4 and 5 show that declaration order is not code order: Sell_7 comes before Have_5.
void TestReportPipelines::declaredFields()
{
    QCOMPARE(m_pipelines.General.fields().size(), std::size_t(11));
    QCOMPARE(m_pipelines.Coins.fields().size(), std::size_t(149));
    QSet<int> codes;
    for (const ReportField &field : m_pipelines.Coins.fields()) {
        const int code = reportFieldCode(field.name, 3);
        QVERIFY2(!codes.contains(code), qPrintable(field.name));
        codes.insert(code);
    }
    QVERIFY(!codes.contains(96) && !codes.contains(97) && !codes.contains(0));
    QCOMPARE(m_pipelines.Coins.fields()[4].name, QStringLiteral("Sell_7"));
    QCOMPARE(m_pipelines.Coins.fields()[5].name, QStringLiteral("Have_5"));
    const ReportField *ms61 = m_pipelines.Coins.findField(QStringLiteral("MS61_42"));
    QVERIFY(ms61);
    QCOMPARE(ms61->alias, QStringLiteral("MS61 value"));
    QVERIFY(m_pipelines.Coins.findField(QStringLiteral("Proof70_62")));
    QCOMPARE(m_pipelines.Coins.findField(QStringLiteral("Interest2_75"))->alias, QStringLiteral("Interest 2 percent"));
    QCOMPARE(m_pipelines.Coins.findField(QStringLiteral("Year_1"))->displayWidth, 4);
    QCOMPARE(m_pipelines.Coins.findField(QStringLiteral("Obverse_18"))->type, ReportFieldType::Picture);
    QCOMPARE(m_pipelines.General.findField(QStringLiteral("Title_1"))->length, 30);
    QCOMPARE(m_pipelines.Coins.dataSetName(), QStringLiteral("Data"));
    QCOMPARE(m_pipelines.General.dataSetName(), QStringLiteral("Main"));
    QCOMPARE(m_pipelines.Prices.dataSetName(), QStringLiteral("Prices"));
    QCOMPARE(m_pipelines.Folders.dataSetName(), QStringLiteral("Folders"));
    // The Coins pipeline reports this fixed count rather than the list's size; the walk in
    // navigation ends on atEnd instead.
    QCOMPARE(m_pipelines.Coins.RecordCount, 99999999);
}

void TestReportPipelines::navigation_data()
{
    QTest::addColumn<int>("records");
    QTest::newRow("empty") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
}

// Coins, Prices and Folders all move the shared ReportPointer over ReportList. OldPointer is set
// to 5 first so that open's reset to -1 can be seen. OnGotoLastRecord puts the pointer at records
// - 1, which is -1 for an empty list. BOF then holds at -1 or 0 but not at 2. Going to bookmark 1
// sets the pointer to 1 even when fewer records exist.
void TestReportPipelines::navigation()
{
    QFETCH(int, records);
    MainData data;
    tCoinInfo coin;
    // The same coin is appended repeatedly; only the number of entries matters for the cursor.
    for (int i = 0; i < records; ++i)
        data.ReportList.append(&coin);
    ReportPipelines p;
    ReportContext context;
    context.data = &data;
    context.translate = kEnglish;
    p.prepare(context);
    p.OldPointer = 5;
    for (ReportPipeline *pipe : {&p.Coins, &p.Prices, &p.Folders}) {
        pipe->open();
        QCOMPARE(p.ReportPointer, 0);
        QCOMPARE(p.OldPointer, -1);
        QVERIFY(pipe->OnCheckBOF());
        int visited = 0;
        while (!pipe->atEnd()) {
            ++visited;
            pipe->next();
        }
        QCOMPARE(visited, records);
        pipe->OnGotoLastRecord();
        QCOMPARE(p.ReportPointer, records - 1);
        QCOMPARE(pipe->OnCheckBOF(), records < 2);
        pipe->OnGotoBookmark(1);
        QCOMPARE(pipe->OnGetBookmark(), 1);
        QCOMPARE(p.ReportPointer, 1);
    }
    // With an empty list the pointer is past the end, yet Year_1 answers a typed zero instead of
    // failing. With one or three records it reads the default coin's year.
    p.Coins.open();
    QCOMPARE(describe(p.Coins.fieldValue(QStringLiteral("Year_1"))), QStringLiteral("int:0"));
}

void TestReportPipelines::generalNavigation()
{
    // General has one record under its own MainPointer, so ReportPointer is set to 2 to show that
    // open and bookmarks leave it untouched.
    ReportPipelines p;
    p.ReportPointer = 2;
    p.General.open();
    QCOMPARE(p.MainPointer, 0);
    QVERIFY(!p.General.atEnd());
    QVERIFY(p.General.OnCheckBOF());
    p.General.next();
    QVERIFY(p.General.atEnd());
    QVERIFY(!p.General.OnCheckBOF());
    // Its bookmarks are its own cursor's, and its last record is its first.
    QCOMPARE(p.General.OnGetBookmark(), 1);
    p.General.OnGotoBookmark(0);
    QCOMPARE(p.MainPointer, 0);
    QCOMPARE(p.ReportPointer, 2);
    p.General.next();
    // Moving past the end and then to the last record returns to 0, because the only record is the
    // first.
    p.General.OnGotoLastRecord();
    QCOMPARE(p.MainPointer, 0);
}

// Counts come from the fixture: four folders, three price entries and three coins. Metal prices
// answer as money with four decimals. General reads codes at width 2, so "Gold_101" reads "10" and
// answers Gold. Code 3 matches no General field and answers none.
void TestReportPipelines::generalFields_data()
{
    QTest::addColumn<bool>("binOnly");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("selected series") << false << "Title_1" << "text:Lincoln cents";
    QTest::newRow("report bin") << true << "Title_1" << "text:Report bin";
    QTest::newRow("file name") << false << "FileName_2" << "text:/home/ann/My coins.QVD";
    QTest::newRow("report name") << false << "ReportName_4" << "text:Inventory";
    QTest::newRow("price lists") << false << "PriceLists_5" << "text:User";
    QTest::newRow("folders") << false << "CountFolders_6" << "int:4";
    QTest::newRow("prices") << false << "CountPrices_7" << "int:3";
    QTest::newRow("coins") << false << "CountCoins_8" << "int:3";
    QTest::newRow("silver") << false << "Silver_9" << "money:20.0000";
    QTest::newRow("gold") << false << "Gold_10" << "money:1600.0000";
    QTest::newRow("platinum") << false << "Platinum_12" << "money:1500.0000";
    QTest::newRow("code 3 has no field") << false << "Other_3" << "none";
    QTest::newRow("code read from two characters") << false << "Gold_101" << "money:1600.0000";
}

void TestReportPipelines::generalFields()
{
    QFETCH(bool, binOnly);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    // context() returns a copy of the shared context, which gets binOnly changed and prepares
    // fresh pipelines, so m_pipelines keeps its settings for later tests.
    ReportContext context = m_pipelines.context();
    context.binOnly = binOnly;
    ReportPipelines p;
    p.prepare(context);
    QCOMPARE(describe(p.General.fieldValue(field)), expected);
}

// Record 0 is held twice and bought for 1000 in all, 500 each. Value 1200 gives ExtValue 2400,
// Change 1200 - 500 = 700, ExtChange 1400. MarkupPct 30 is Markup 150 over 500. Record 1's
// ExtSilver 1.5 is three times 0.5, matching ExtMelt 30 against melt 10. Record 2 has no price
// entry, no face value and year 0.
void TestReportPipelines::coinFields_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // ms60 is default title row 0, grade 12; vf30 is grade 5 of the same row.
    const QString ms60 = title(0, 12);
    const QString vf30 = title(0, 5);
    const auto row = [](const char *name, int record, const char *field, const QString &expected) {
        QTest::newRow(name) << record << QString::fromLatin1(field) << expected;
    };
    // The 1909-S VDB cent: priced, graded MS60, two held.
    row("year", 0, "Year_1", "int:1909");
    row("mint", 0, "Mint_2", "text:S");
    row("grade", 0, "Grade_4", "text:" + ms60);
    row("have", 0, "Have_5", "int:2");
    row("sold", 0, "Sold_28", "int:1");
    row("purchased", 0, "Purchased_9", QStringLiteral("date:%1").arg(dayNumberFromDate(QDate(2010, 3, 10))));
    row("value text", 0, "Value_13", "text:1200.00");
    row("extended value text", 0, "ExtValue_26", "text:2400.00");
    row("change", 0, "Change_14", "money:700.0000");
    row("extended change", 0, "ExtChange_27", "money:1400.0000");
    row("coin name", 0, "CoinName_15", "text:Lincoln cents");
    row("year and mint", 0, "YearMint_16", "text:1909-S");
    row("year mint variety", 0, "YearMintVar_92", "text:1909-S (VDB)");
    // The grade title is trimmed when joined to the name, but Grade_4 answers it as stored.
    row("name and grade", 0, "NameAndGrade_20", "text:1909-S (VDB) " + ms60.trimmed());
    row("picture field as value", 0, "Obverse_18", "text:");
    row("mintage", 0, "Mintage_21", "text:484,000");
    row("proof mintage zero", 0, "ProofMintage_70", "text:0");
    row("mintage set without proofs", 0, "MintageSet_71", "text:484,000");
    row("inventory", 0, "Inventory_22", "int:7");
    row("extended purchase", 0, "ExtPurchasePrice_25", "money:1000.0000");
    row("grade value of a code", 0, "G4_29", "text:Melt");
    row("grade value zero", 0, "VG8_30", "text:0.00");
    row("grade value", 0, "MS60_41", "text:1200.00");
    row("inflated face", 0, "Inflated_63", "money:0.1842");
    row("deflated value", 0, "Deflated_64", "money:65.1415");
    row("face value", 0, "FaceValue_65", "real:0.01");
    row("president", 0, "President_66", "text:William H. Taft");
    row("vice president", 0, "VP_67", "text:James S. Sherman");
    row("administration", 0, "Admin_68", "text:William H. Taft/James S. Sherman");
    row("age", 0, "Age_69", "int:103");
    row("face value text", 0, "FaceValueText_72", "text:One cent");
    row("dividend, a real", 0, "Dividend_73", "real:11.35637507");
    row("stored", 0, "StoredIn_90", "text:Safe box");
    row("time owned", 0, "TimeOwned_91", "text:2y/3m/5d");
    row("grade and modifier", 0, "GradeGM_94", "text:" + ms60);
    row("go to number", 0, "GoToNum_99", "text:QV7");
    row("population", 0, "Pop_100", "int:30");
    row("population and above", 0, "PopGE_101", "text:30/25");
    row("population id", 0, "PopID_102", "int:30");
    row("population total", 0, "PopTot_103", "int:155");
    row("series population", 0, "PopSeries_104", "int:37");
    row("series population and above", 0, "PopSeriesGE_105", "text:37/26");
    row("deviation from the average", 0, "DeviationAvg_107", "real:18");
    row("deviation from the top", 0, "DeviationTop_106", "real:15");
    row("markup", 0, "Markup_108", "money:150.0000");
    row("extended markup", 0, "ExtMarkup_109", "money:150.0000");
    row("markup percent", 0, "MarkupPct_110", "real:30");
    row("country", 0, "Country_111", "text:United States");
    row("series obverse file", 0, "ObverseFile_114", "text:Cent obverse.jpg");
    row("series reverse path", 0, "ReversePath_113", "text:/data/cent reverse.jpg");
    row("series reverse file", 0, "ReverseFile_115", "text:cent reverse.jpg");
    row("states", 0, "StatesInUnion_116", "int:46");
    row("size", 0, "Size_117", "text:19.3mm");
    row("no metal", 0, "Silver_118", "real:0");
    row("no metal type", 0, "MetalType_123", "text:");
    row("catalog", 0, "Catalog_124", "text:KM-132");
    row("coin obverse path", 0, "CoinObvPath_130", "text:C:\\Coins\\1909 obv.jpg");
    // The file part is cut after the last backslash as well as the last slash, so a Windows path
    // works on any platform.
    row("coin obverse file of a Windows path", 0, "CoinObvFile_132", "text:1909 obv.jpg");
    row("receipt file", 0, "CoinRecieptFile_135", "text:r7.png");
    row("tracked", 0, "CoinTrack_139", "bool:true");
    row("mint error", 0, "CoinMintError_138", "bool:false");
    row("grade row", 0, "CoinGradeRow_141", "int:12");
    row("absolute index", 0, "CoinSeriesAbsIndex_142", "int:2");
    row("parent list", 0, "CoinParentList_143", "text:United States/Lincoln cents");
    row("value amount", 0, "CoinValueAmount_144", "money:1200.0000");
    row("extended value amount", 0, "CoinExtValueAmount_145", "money:2400.0000");
    row("series info as stored", 0, "CoinSeriesInfo_146", "text:Designed by <b>Brenner</b>");
    row("weight never answered", 0, "CoinWeight_147", "text:");
    row("extended weight never answered", 0, "CoinExtWeight_148", "text:");
    row("not paper", 0, "CoinIsPaper_149", "bool:false");
    row("no melt without a metal", 0, "CoinMeltValue_150", "money:0.0000");
    // Unlike General, Coins answers empty text rather than none for a code with no field, whether
    // it falls in a gap or lies past the last code.
    row("code without a field", 0, "Nothing_96", "text:");
    row("code past the last", 0, "Nothing_152", "text:");
    // The 1955 doubled die: silver, a mintage in billions, bought today.
    row("year and mint without mint", 1, "YearMint_16", "text:1955");
    row("name grade and modifier", 1, "NameGradeGM_95", "text:1955 (Doubled Die) " + vf30.trimmed() + "+");
    // The mintage is shown in billions with two decimals.
    row("mintage in billions", 1, "Mintage_21", "text:~1.23 Billion");
    row("proof mintage included", 1, "ProofMintage_70", "text:~378,200");
    row("mintage set", 1, "MintageSet_71", "text:~1.23 Billion (~378,200)");
    row("melt with its worth", 1, "EF40_35", "text:Melt (10.00)");
    row("value word", 1, "EF45_36", "text:Rare");
    row("silver content", 1, "Silver_118", "real:0.5");
    row("gold content", 1, "Gold_119", "real:0");
    row("metal content", 1, "MetalContent_122", "real:0.5");
    row("metal type", 1, "MetalType_123", "text:" + metalName(1));
    row("extended silver", 1, "ExtSilver_125", "real:1.5");
    row("extended metal", 1, "ExtMetalContent_129", "real:1.5");
    row("melt value", 1, "CoinMeltValue_150", "money:10.0000");
    row("extended melt value", 1, "CoinExtMeltValue_151", "money:30.0000");
    row("bought today", 1, "TimeOwned_91", "text:0y/0m/0d");
    row("negative markup percent", 1, "MarkupPct_110", "real:-10");
    row("no entry with that modifier", 1, "Pop_100", "int:0");
    row("no entry: nothing above", 1, "PopGE_101", "text:0/0");
    row("no entry: no total", 1, "PopTot_103", "int:0");
    row("mint error set", 1, "CoinMintError_138", "bool:true");
    // The bank note: no price entry, no year, a user grade title.
    row("user grade title as stored", 2, "Grade_4", "text: Crisp ");
    // With year 0 the year is dropped and the mint alone remains.
    row("year 0: the mint alone", 2, "YearMint_16", "text:B");
    row("name and user grade", 2, "NameAndGrade_20", "text:B Crisp");
    row("no entry: unknown value", 2, "Value_13", "text:Unknown");
    row("no entry: unknown extended", 2, "ExtValue_26", "text:Unknown");
    row("no entry: no change", 2, "Change_14", "money:0.0000");
    row("no entry: no mintage", 2, "Mintage_21", "text:");
    row("no entry: no grade value", 2, "G4_29", "text:");
    row("no entry: no catalog", 2, "Catalog_124", "text:");
    row("no entry: no value amount", 2, "CoinValueAmount_144", "money:0.0000");
    row("no face: no inflation", 2, "Inflated_63", "money:0.0000");
    row("no face: no interest", 2, "Interest1_74", "money:0.0000");
    row("no face: no dividend", 2, "Dividend_73", "real:0");
    row("no face: no face text", 2, "FaceValueText_72", "text:");
    row("year 0: no president", 2, "President_66", "text:");
    row("paper", 2, "CoinIsPaper_149", "bool:true");
    row("paper has no size", 2, "Size_117", "text:");
    row("parent list of notes", 2, "CoinParentList_143", "text:United States/Small notes");
}

// No open is needed: fieldValue reads the record at ReportPointer, so setting the pointer selects
// the row's coin.
void TestReportPipelines::coinFields()
{
    QFETCH(int, record);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    m_pipelines.ReportPointer = record;
    QCOMPARE(describe(m_pipelines.Coins.fieldValue(field)), expected);
}

// With an empty list, a number field answers a typed zero and a picture field answers a null
// image.
void TestReportPipelines::emptyAndForeignRecords()
{
    MainData data;
    tPriceInfo entry;
    SeriesNode node;
    ReportPipelines p;
    ReportContext context;
    context.data = &data;
    context.translate = kEnglish;
    p.prepare(context);
    p.Coins.open();
    QCOMPARE(describe(p.Coins.fieldValue(QStringLiteral("Notes_12"))), QStringLiteral("int:0"));
    QVERIFY(p.Coins.fieldPicture(QStringLiteral("Obverse_18")).isNull());
    // Records of another pipeline's kind are answered as no records, never reinterpreted.
    data.ReportList = {&entry, &node};
    for (int i = 0; i < 2; ++i) {
        p.ReportPointer = i;
        QCOMPARE(describe(p.Coins.fieldValue(QStringLiteral("Notes_12"))), QStringLiteral("int:0"));
        QVERIFY(p.Coins.fieldPicture(QStringLiteral("ImageObv_23")).isNull());
    }
}

// User fields are found by name, ignoring case, as in "CERTIFIED". Their values come from the
// coin's item whose label matches the field's label, again ignoring case, as in "INSURED". A
// missing item, a label absent from the collection, or a name not in ReportUDFList answers none. A
// name with digits after its underscore is read as a declared code first, so "Lot_12" answers the
// coin's code 12 instead of the "Lot" item.
void TestReportPipelines::userFields_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("check box") << 0 << "Certified" << "bool:true";
    QTest::newRow("check box off") << 1 << "CERTIFIED" << "bool:false";
    QTest::newRow("dollar amount") << 0 << "Insured_Amount" << "real:12.5";
    QTest::newRow("number read as far as digits go") << 0 << "Lot" << "int:40000";
    QTest::newRow("text with a comma") << 0 << "Shelf" << "text:Row 3, left";
    QTest::newRow("item missing from the coin") << 1 << "Insured_Amount" << "none";
    QTest::newRow("label not in the collection") << 0 << "Ghost" << "none";
    QTest::newRow("name not among the report's fields") << 0 << "Unlisted" << "none";
    QTest::newRow("digits after underscore: a declared field") << 0 << "Lot_12" << "text:Key date";
}

// The shared ReportUDFList is rebuilt for each row after prepare. The answers therefore show that
// it is read at lookup time, and that no row depends on the ones before it.
void TestReportPipelines::userFields()
{
    QFETCH(int, record);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    m_fixture.data.ReportUDFList.clear();
    const QList<QPair<QString, QString>> fields = {{"Certified", "certified"}, {"Insured_Amount", "INSURED"},
                                                   {"Lot", "Lot"},             {"Shelf", "Shelf"},
                                                   {"Ghost", "No such"},       {"Lot_12", "Lot"}};
    for (const auto &[name, label] : fields) {
        auto item = std::make_unique<tReportUDFfield>();
        item->FieldName = name;
        item->FieldLabel = label;
        m_fixture.data.ReportUDFList.push_back(std::move(item));
    }
    m_pipelines.ReportPointer = record;
    QCOMPARE(describe(m_pipelines.Coins.fieldValue(field)), expected);
}

void TestReportPipelines::removeUserFields()
{
    ReportPipelines p;
    const auto declared = [&p] {
        QStringList fields;
        for (const ReportField &field : p.Coins.fields())
            fields.append(field.name + QLatin1Char('/') + field.alias);
        return fields;
    };
    const QStringList before = declared();
    std::vector<std::unique_ptr<tReportUDFfield>> list;
    for (const char *name : {"Certified", "notes_12", "Year_1"}) {
        auto item = std::make_unique<tReportUDFfield>();
        item->FieldName = QString::fromLatin1(name);
        // Each added field uses its name as its alias and gets the type mapped from user type 1.
        p.Coins.addField({item->FieldName, item->FieldName, UDFTypeToReportType(1), 10, 10});
        list.push_back(std::move(item));
    }
    // Three user fields on top of the 149 declared ones.
    QCOMPARE(p.Coins.fields().size(), std::size_t(152));
    // Removal also empties the given list. "notes_12" differs from the declared "Notes_12" only in
    // case, and "Year_1" repeats a declared name exactly. Neither takes the declared field with
    // it.
    p.RemoveReportUDFFields(list);
    QVERIFY(list.empty());
    QVERIFY(!p.Coins.findField(QStringLiteral("Certified")));
    // User fields named like declared ones take only themselves away, for this report and the next.
    QCOMPARE(declared(), before);
    QCOMPARE(p.Coins.findField(QStringLiteral("Notes_12"))->alias, QStringLiteral("Notes"));

    QCOMPARE(UDFTypeToReportType(0), ReportFieldType::String);
    QCOMPARE(UDFTypeToReportType(1), ReportFieldType::Boolean);
    QCOMPARE(UDFTypeToReportType(2), ReportFieldType::Real);
    QCOMPARE(UDFTypeToReportType(3), ReportFieldType::Date);
    QCOMPARE(UDFTypeToReportType(4), ReportFieldType::Integer);
    // Any type number outside 0 to 4 maps to String.
    QCOMPARE(UDFTypeToReportType(9), ReportFieldType::String);
}

// Two readable images of different size and colour tell apart which file a picture field loaded.
// The red one is 8×6 and the blue one 4×4.
void TestReportPipelines::pictures()
{
    QTemporaryDir dir;
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString early = dir.filePath(QStringLiteral("early.png"));
    const QString late = dir.filePath(QStringLiteral("late.png"));
    QVERIFY(red.save(early));
    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QVERIFY(blue.save(late));

    ReportFixture fixture;
    fixture.cents->info.Obverse = early;
    // Adds a second node with the same series number as the cents node. It comes later in tree
    // order and points at the blue image.
    SeriesNode *again = fixture.data.Tree.addNode(fixture.top, QStringLiteral("Cents again"));
    again->info.CoinType = 1001;
    again->info.Obverse = late;
    fixture.cent1909->Reverse = early;
    // A receipt path in the temporary folder that is never written, so loading it fails.
    fixture.cent1909->Receipt = dir.filePath(QStringLiteral("missing.png"));
    ReportPipelines p;
    ReportContext context;
    context.data = &fixture.data;
    context.translate = kEnglish;
    p.prepare(context);
    p.ReportPointer = 0;
    // The last node with the series number in tree order gives the series picture.
    QCOMPARE(p.Coins.fieldPicture(QStringLiteral("Obverse_18")).pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(p.Coins.fieldPicture(QStringLiteral("ImageRev_24")).size(), QSize(8, 6));
    // A file that cannot be read leaves the white reset picture.
    const QImage missing = p.Coins.fieldPicture(QStringLiteral("Receipt_89"));
    QCOMPARE(missing.size(), QSize(1, 1));
    QCOMPARE(missing.pixelColor(0, 0), QColor(Qt::white));
    // Any other code is the receipt too; an empty path gives the white picture.
    QCOMPARE(p.Coins.fieldPicture(QStringLiteral("Year_1")).size(), QSize(1, 1));
    QCOMPARE(p.Coins.fieldPicture(QStringLiteral("ImageObv_23")).size(), QSize(1, 1)); // a Windows path

    // A second prepare with colour off replaces the first. The same reverse image then comes back
    // as 8-bit grey, with equal red and blue.
    context.colorCheck = false;
    p.prepare(context);
    const QImage grey = p.Coins.fieldPicture(QStringLiteral("ImageRev_24"));
    QCOMPARE(grey.format(), QImage::Format_Grayscale8);
    QCOMPARE(grey.pixelColor(0, 0).red(), grey.pixelColor(0, 0).blue());
}

// When the mintage equals the proof mintage, only "(500)" shows, and both at zero give nothing. A
// negative mintage counts hundredths of billions: -123 gives "1.23 Billion" and -500 gives "5
// Billion" without decimals. The oblong shape rounds 12.04 to "12mm". Items 19 and 18 are the last
// with a text, so 20 and 19 give empty text.
void TestReportPipelines::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const Translator t = kEnglish;
    tPriceInfo e;
    e.Mintage = 500;
    e.ProofMintage = 500;
    QTest::newRow("mintage equal to proof") << mintageSetText(e, t) << "(500)";
    e.Mintage = 0;
    e.ProofMintage = 0;
    QTest::newRow("no mintages") << mintageSetText(e, t) << "";
    e.Mintage = 1000;
    e.ProofMintage = 50;
    e.ProofIncluded = true;
    QTest::newRow("mintage with included proofs") << mintageSetText(e, t) << "1,000 (~50)";
    QTest::newRow("billions") << mintageText(-123, t) << "1.23 Billion";
    QTest::newRow("whole billions") << mintageText(-500, t) << "5 Billion";
    QTest::newRow("year mint blank mint") << yearMintText(1909, QStringLiteral(" ")) << "1909 ";
    QTest::newRow("variety alone") << yearMintVarietyText(0, QString(), QStringLiteral(" Wide ")) << " Wide ";
    tnodeinfo info;
    info.Measure1 = 30.6f;
    info.Measure2 = 12.04f;
    info.CoinSubShape = 7;
    info.CoinShape = 1;
    QTest::newRow("square") << sizeText(info) << "30.6mm square";
    info.CoinShape = 2;
    QTest::newRow("oblong") << sizeText(info) << "30.6mm by 12mm";
    info.CoinShape = 3;
    QTest::newRow("sides") << sizeText(info) << "30.6mm (7 sides)";
    info.CoinShape = 4;
    QTest::newRow("scallops") << sizeText(info) << "30.6mm (7 scallops)";
    QTest::newRow("face value 19") << faceValueItemText(19) << "One hundred dollars";
    QTest::newRow("face value 20") << faceValueItemText(20) << "";
    QTest::newRow("value word 18") << valueWord(t, 18) << "n/a";
    QTest::newRow("value word 19") << valueWord(t, 19) << "";
    QTest::newRow("file part of a mixed path") << fileNamePart(QStringLiteral("C:\\a/b\\c.jpg")) << "c.jpg";
    MainData data;
    // Grade -1 has no title at all.
    QTest::newRow("no grade") << ResolveGradeName(data, false, -1, 0) << "";
    // The grade goes in column grade + 1, so grade 4 with the last argument 2 reads [0][2][5]. A
    // title of blanks there falls back to the default title for grade 4.
    data.GradeTitles3D[0][2][5] = QStringLiteral("  ");
    QTest::newRow("empty user title falls back") << ResolveGradeName(data, false, 4, 2) << title(0, 4);
}

void TestReportPipelines::texts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// The populations and series pictures come through lookups built once per report; a literal
// walk of the price entries and of the tree, as the fields are defined, must give the same.
void TestReportPipelines::lookupsMatchWalks()
{
    // A fixed seed keeps the generated collection, and thus any failure, the same on each run.
    QRandomGenerator random(42);
    MainData data;
    std::vector<SeriesNode *> nodes{data.Tree.addNode(nullptr, QStringLiteral("Top"))};
    for (int i = 0; i < 40; ++i) {
        SeriesNode *node = data.Tree.addNode(nodes[random.bounded(quint32(nodes.size()))], QStringLiteral("S%1").arg(i));
        // Drawn from twelve numbers, so several nodes share a series number and the
        // last-in-tree-order rule matters.
        node->info.CoinType = 5000 + qint32(random.bounded(12)); // numbers repeat across nodes
        node->info.Obverse = QStringLiteral("/o/%1.jpg").arg(i);
        nodes.push_back(node);
    }
    // "D" and "d" both appear, so the lookups must match mints with case, as the walk's == does.
    const QString mints[] = {QString(), QStringLiteral("D"), QStringLiteral("d")};
    // A date is kept packed, shorter than it shows.
    const QString varieties[] = {QString(), QStringLiteral("Wide"), QStringLiteral("wide"), formatShortDate(36525)};
    for (int i = 0; i < 600; ++i) {
        auto entry = std::make_unique<tPriceInfo>();
        entry->CoinType = 5000 + qint32(random.bounded(12));
        entry->Year = 1950 + qint32(random.bounded(4));
        entry->Mint = mints[random.bounded(3)];
        entry->Variety = PackVariety(varieties[random.bounded(4)]);
        // One entry in four gets the "RD" modifier, so matching on GM is exercised both ways.
        entry->GM = random.bounded(4) == 0 ? QStringLiteral("RD") : QString();
        for (qint32 &n : entry->NGCpop)
            n = qint32(random.bounded(50));
        data.PriceList.push_back(std::move(entry));
    }
    // Called after every entry is pushed, before prepare builds the lookups.
    data.pricesChanged();
    std::vector<std::unique_ptr<tCoinInfo>> coins;
    for (int i = 0; i < 300; ++i) {
        auto coin = std::make_unique<tCoinInfo>();
        // Index 0 is the top node, so each coin's folder is one of the 40 series nodes, and its
        // series number is taken from that folder.
        coin->Folder = nodes[1 + random.bounded(quint32(nodes.size() - 1))];
        coin->CoinType = coin->Folder->info.CoinType;
        coin->Year = 1950 + qint32(random.bounded(4));
        coin->Mint = mints[random.bounded(3)];
        coin->Variety = varieties[random.bounded(4)];
        coin->GM = random.bounded(4) == 0 ? QStringLiteral("RD") : QString();
        // Grades run from -1 to kGradeCount - 1, where -1 is a coin without a grade.
        coin->Grade = qint32(random.bounded(kGradeCount + 1)) - 1;
        data.ReportList.append(coin.get());
        coins.push_back(std::move(coin));
    }
    ReportPipelines p;
    ReportContext context;
    context.data = &data;
    context.translate = kEnglish;
    // Each path loads as a 1×1 image coloured from the low 24 bits of its hash. Comparing images
    // then tells which node's obverse was used, without any files.
    context.loadImage = [](const QString &path) {
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(QColor(qHash(path) & 0xFFFFFF));
        return image;
    };
    p.prepare(context);
    for (int r = 0; r < int(coins.size()); ++r) {
        const tCoinInfo &coin = *coins[std::size_t(r)];
        // The counts above the grade stop at 22 for grades below 23 and at 33 otherwise. Grade 20
        // adds grades 21 and 22, and grade 25 adds grades 26 to 33.
        const int top = coin.Grade < 23 ? 22 : 33;
        const tPriceInfo *first = nullptr;
        qint64 seriesCount = 0, seriesAbove = 0;
        // The series sums take every entry of the coin's series regardless of year or mint. The
        // coin's own entry is the first one that matches year, mint, unpacked variety and
        // modifier.
        for (const auto &e : data.PriceList) {
            if (e->CoinType != coin.CoinType)
                continue;
            if (!first && e->Year == coin.Year && e->Mint == coin.Mint && UnpackVariety(e->Variety) == coin.Variety
                && e->GM == coin.GM)
                first = e.get();
            if (coin.Grade >= 0) {
                seriesCount += e->NGCpop[std::size_t(coin.Grade)];
                for (int g = coin.Grade + 1; g <= top; ++g)
                    seriesAbove += e->NGCpop[std::size_t(g)];
            }
        }
        qint64 count = 0, above = 0, total = 0;
        // Without a matching entry, count, above and total stay 0. A matched coin with grade -1
        // still gets a total but no count.
        if (first) {
            for (const qint32 n : first->NGCpop)
                total += n;
            if (coin.Grade >= 0) {
                count = first->NGCpop[std::size_t(coin.Grade)];
                for (int g = coin.Grade + 1; g <= top; ++g)
                    above += first->NGCpop[std::size_t(g)];
            }
        }
        // The walk keeps the last node in pre-order with the coin's series number. It is never
        // null, because the coin's own folder has that number.
        const SeriesNode *last = nullptr;
        data.Tree.forEachPreOrder([&](SeriesNode *node) {
            if (node->info.CoinType == coin.CoinType)
                last = node;
        });
        p.ReportPointer = r;
        QCOMPARE(describe(p.Coins.fieldValue(QStringLiteral("Pop_100"))), QStringLiteral("int:%1").arg(count));
        QCOMPARE(describe(p.Coins.fieldValue(QStringLiteral("PopGE_101"))), QStringLiteral("text:%1/%2").arg(count).arg(above));
        QCOMPARE(describe(p.Coins.fieldValue(QStringLiteral("PopTot_103"))), QStringLiteral("int:%1").arg(total));
        QCOMPARE(describe(p.Coins.fieldValue(QStringLiteral("PopSeriesGE_105"))),
                 QStringLiteral("text:%1/%2").arg(seriesCount).arg(seriesAbove));
        QCOMPARE(p.Coins.fieldPicture(QStringLiteral("Obverse_18")), context.loadImage(last->info.Obverse));
    }
}

QTEST_GUILESS_MAIN(TestReportPipelines)
#include "test_report_pipelines.moc"
