// The fields the General and Coins pipelines declare. Templates name fields by these names, so
// they stay spelled as stored templates know them, misspellings included.
#include "output/report_pipelines.h"

#include <QStringList>

namespace {

using T = ReportFieldType;

// One declared field: the name templates look it up by, with its code after the underscore, the
// alias the designer shows, and the engine type, length and display width. A row giving only name
// and alias is a string of length 10 and width 10.
struct FieldRow {
    const char *name;
    const char *alias;
    T type = T::String;
    int length = 10;
    int displayWidth = 10;
};

// Name and alias are read as Latin-1; fields reach the pipeline in call order, which is the order
// the designer lists them in.
void addRow(ReportPipeline &pipeline, const FieldRow &row)
{
    pipeline.addField({QString::fromLatin1(row.name), QString::fromLatin1(row.alias), row.type, row.length,
                       row.displayWidth});
}

// One field per stem with consecutive codes from firstCode, named stem_code and aliased stem plus
// aliasSuffix, each of length and width 10: stems G4 and VG8 from 29 give G4_29 (G4 value) and
// VG8_30 (VG8 value).
void addRun(ReportPipeline &pipeline, const QStringList &stems, int firstCode, const QString &aliasSuffix, T type)
{
    int code = firstCode;
    for (const QString &stem : stems) {
        pipeline.addField({stem + QLatin1Char('_') + QString::number(code), stem + aliasSuffix, type, 10, 10});
        ++code;
    }
}

// The stem joined to each number from first to last inclusive: MS with 60 and 70 gives MS60 to
// MS70, eleven stems.
QStringList numbered(const QString &stem, int first, int last)
{
    QStringList stems;
    for (int n = first; n <= last; ++n)
        stems.append(stem + QString::number(n));
    return stems;
}

} // namespace

// Eleven fields with codes 1 to 12 and no 3. Title is 30 long but shown 10 wide, while the file
// name is 10 long and shown 30 wide.
void declareGeneralFields(ReportPipeline &pipeline)
{
    const FieldRow rows[] = {
        {"Title_1", "Selected folder name", T::String, 30},
        {"FileName_2", "Collection file name", T::String, 10, 30},
        {"ReportName_4", "Report name"},
        {"PriceLists_5", "Price lists loaded"},
        {"CountFolders_6", "Folder count", T::Integer},
        {"CountPrices_7", "Prices count", T::Integer},
        {"CountCoins_8", "Coin count", T::Integer},
        {"Silver_9", "Silver Spot", T::Money},
        {"Gold_10", "Gold Spot", T::Money},
        {"Palladium_11", "Palladium Spot", T::Money},
        {"Platinum_12", "Platinum Spot", T::Money},
    };
    for (const FieldRow &row : rows)
        addRow(pipeline, row);
}

// The code each field is answered by is the number after its underscore, not its place in the
// list, so the order can run against the codes, as Sell_7 ahead of Have_5 does; codes 96 and 97
// are never declared.
void declareCoinsFields(ReportPipeline &pipeline)
{
    const FieldRow head[] = {
        {"Year_1", "Year", T::Integer, 4, 4},
        {"Mint_2", "Mint mark"},
        {"Variety_3", "Variety"},
        {"Grade_4", "Grade"},
        {"Sell_7", "Sell", T::Integer},
        {"Have_5", "Have", T::Integer},
        {"Need_6", "Need", T::Integer},
        {"GradedBy_8", "Graded by"},
        {"Purchased_9", "Purchase date", T::Date},
        {"PurchasePrice_10", "Purchase price", T::Money},
        {"SellPrice_11", "Sell price", T::Money},
        {"Notes_12", "Notes"},
        {"Value_13", "Value text"},
        {"Change_14", "Change", T::Money},
        {"CoinName_15", "Coin name", T::String, 10, 30},
        {"YearMint_16", "Year & mint"},
        {"CoinType_17", "Series number", T::Integer},
        {"Obverse_18", "Series obverse image", T::Picture},
        {"Reverse_19", "Series reverse image", T::Picture},
        {"NameAndGrade_20", "Name & grade", T::String, 10, 30},
        {"Mintage_21", "Mintage"},
        {"Inventory_22", "Inventory number", T::Integer},
        {"ImageObv_23", "Coin obverse image", T::Picture},
        {"ImageRev_24", "Coin reverse image", T::Picture},
        {"ExtPurchasePrice_25", "Extended purchase price", T::Money},
        {"ExtValue_26", "Extended value text"},
        {"ExtChange_27", "Extended change", T::Money},
        {"Sold_28", "Sold", T::Integer},
    };
    for (const FieldRow &row : head)
        addRow(pipeline, row);

    // Twelve circulated grades, then MS60 to MS70 and Proof60 to Proof70: 34 stems taking codes 29
    // to 62, the range coinField reads from the price entry's grade values.
    QStringList grades = {QStringLiteral("G4"),   QStringLiteral("VG8"),  QStringLiteral("F12"),
                          QStringLiteral("F15"),  QStringLiteral("VF20"), QStringLiteral("VF30"),
                          QStringLiteral("EF40"), QStringLiteral("EF45"), QStringLiteral("AU50"),
                          QStringLiteral("AU53"), QStringLiteral("AU55"), QStringLiteral("AU58")};
    grades += numbered(QStringLiteral("MS"), 60, 70);
    grades += numbered(QStringLiteral("Proof"), 60, 70);
    addRun(pipeline, grades, 29, QStringLiteral(" value"), T::String);

    // Codes 63 to 73 follow the grade run without a gap.
    const FieldRow middle[] = {
        {"Inflated_63", "Inflated", T::Money},
        {"Deflated_64", "Deflated", T::Money},
        {"FaceValue_65", "Face value", T::Money},
        {"President_66", "President"},
        {"VP_67", "Vice President"},
        {"Admin_68", "Administration"},
        {"Age_69", "Age of coin", T::Integer},
        {"ProofMintage_70", "Proof mintage"},
        {"MintageSet_71", "Mintage set"},
        {"FaceValueText_72", "Face value text"},
        {"Dividend_73", "Dividend", T::Money},
    };
    for (const FieldRow &row : middle)
        addRow(pipeline, row);
    // Interest1_74 to Interest15_88, aliased Interest 1 percent to Interest 15 percent; n and code
    // rise together, so each code is n + 73 and coinField compounds at n percent.
    int code = 74;
    for (int n = 1; n <= 15; ++n, ++code)
        pipeline.addField({QStringLiteral("Interest%1_%2").arg(n).arg(code),
                           QStringLiteral("Interest %1 percent").arg(n), T::Money, 10, 10});

    // Codes 89 to 151, skipping 96 and 97. Of the population fields 100 to 105, the two ending GE
    // answer count/above text and so are declared as strings, the others as integers.
    const FieldRow tail[] = {
        {"Receipt_89", "Receipt", T::Picture},
        {"StoredIn_90", "Stored in"},
        {"TimeOwned_91", "Time owned"},
        {"YearMintVar_92", "Year, Mint & Variety"},
        {"GM_93", "Grade modifier"},
        {"GradeGM_94", "Grade & modifier"},
        {"NameGradeGM_95", "Name, Grade & GM"},
        {"Comment_98", "Comment"},
        {"GoToNum_99", "Go to number"},
        {"Pop_100", "Population", T::Integer},
        {"PopGE_101", "Population =/>"},
        {"PopID_102", "Population ID", T::Integer},
        {"PopTot_103", "Population total", T::Integer},
        {"PopSeries_104", "Population Series", T::Integer},
        {"PopSeriesGE_105", "Population Series =/>"},
        {"DeviationTop_106", "Deviation: top", T::Real},
        {"DeviationAvg_107", "Deviation: average"},
        {"Markup_108", "Markup", T::Money},
        {"ExtMarkup_109", "Extended markup", T::Money},
        {"MarkupPct_110", "Markup percent", T::Real},
        {"Country_111", "Country"},
        {"ObversePath_112", "Series obv path"},
        {"ReversePath_113", "Series Rev path"},
        {"ObverseFile_114", "Series obv file"},
        {"ReverseFile_115", "Series rev file"},
        {"StatesInUnion_116", "States in union", T::Integer},
        {"Size_117", "Size"},
        {"Silver_118", "Silver content", T::Real},
        {"Gold_119", "Gold content", T::Real},
        {"Palladium_120", "Palladium content", T::Real},
        {"Platinum_121", "Platinum content", T::Real},
        {"MetalContent_122", "Metal content", T::Real},
        {"MetalType_123", "Metal type"},
        {"Catalog_124", "Catalog number"},
        {"ExtSilver_125", "Extended Silver", T::Real},
        {"ExtGold_126", "Extended Gold", T::Real},
        {"ExtPalladium_127", "Extended Palladium", T::Real},
        {"ExtPlatinum_128", "Extended Platinum", T::Real},
        {"ExtMetalContent_129", "Extended metal content", T::Real},
        {"CoinObvPath_130", "Coin obv path"},
        {"CoinRevPath_131", "Coin rev path"},
        {"CoinObvFile_132", "Coin obv file"},
        {"CoinRevFile_133", "Coin rev file"},
        {"CoinRecieptPath_134", "Coin reciept path"},
        {"CoinRecieptFile_135", "Coin reciept file"},
        {"CoinBuyLock_136", "Lock buy price", T::Boolean},
        {"CoinSellLock_137", "Lock sell price", T::Boolean},
        {"CoinMintError_138", "Mint error", T::Boolean},
        {"CoinTrack_139", "Tracked coin", T::Boolean},
        {"CoinSelected_140", "Selected", T::Boolean},
        {"CoinGradeRow_141", "Grade row number", T::Integer},
        {"CoinSeriesAbsIndex_142", "Series absolute index", T::Integer},
        {"CoinParentList_143", "Series parent list"},
        {"CoinValueAmount_144", "Value amount", T::Money},
        {"CoinExtValueAmount_145", "Extended value amount", T::Money},
        {"CoinSeriesInfo_146", "Series Info"},
        {"CoinWeight_147", "Weight", T::Real},
        {"CoinExtWeight_148", "Extended weight", T::Real},
        {"CoinIsPaper_149", "Is paper money", T::Boolean},
        {"CoinMeltValue_150", "Melt value", T::Money},
        {"CoinExtMeltValue_151", "Extended melt value", T::Money},
    };
    // These rows come last, so the Coins list ends with the melt value fields 150 and 151.
    for (const FieldRow &row : tail)
        addRow(pipeline, row);
}
