/*
 * Serves report data to four pipelines (General, Coins, Prices and Folders) through callbacks that
 * the constructor binds to this object. Coins, Prices and Folders share one cursor, ReportPointer,
 * over the data's ReportList, whose items are coins, price entries or series nodes told apart by
 * their type; General moves its own cursor, MainPointer. prepare stores the context of a run and
 * drops every cached lookup. The field readers then rebuild these lazily from the current data:
 * series nodes and tree positions, population sums, average grades and expanded series paths. Each
 * field name carries a numeric code after its underscore, and that code picks the value returned.
 */
#include "output/report_pipelines.h"
#include "output/report_record_index.h"

#include "collection/main_data.h"
#include "collection/price_lists.h"
#include "collection/series_tree.h"
#include "platform/image/picture.h"

#include <QColor>

#include <limits>

namespace {

// Through the program's picture readers, so a report shows every format the coin pages show.
QImage readReportPicture(const QString &path)
{
    // A failed load gives a null image, which the caller treats as unreadable.
    Picture picture;
    QString error;
    return loadPicture(path, picture, error) ? picture.image : QImage();
}

} // namespace

ReportPipelines::ReportPipelines()
{
    // All three data pipelines get the same navigation, so moving one moves the others; only the
    // data set name, captured by value, differs. Opening a data set goes to the first record.
    const auto dataNavigation = [this](ReportPipeline &p, const QString &dataSetName) {
        p.OnCheckBOF = [this] { return JITdataCheckBOF(); };
        p.OnCheckEOF = [this] { return JITdataCheckEOF(); };
        p.OnGetActive = [this] { return JITdataGetActive(); };
        p.OnGetBookmark = [this] { return JITdataGetBookmark(); };
        p.OnGotoBookmark = [this](int bookmark) { JITdataGotoBookmark(bookmark); };
        p.OnGotoFirstRecord = [this] { JITdataGotoFirstRecord(); };
        p.OnOpenDataSet = [this] { JITdataGotoFirstRecord(); };
        p.OnGotoLastRecord = [this] { JITdataGotoLastRecord(); };
        p.OnTraverseBy = [this](int increment) { JITdataTraverseBy(increment); };
        p.OnGetDataSetName = [dataSetName] { return dataSetName; };
    };
    dataNavigation(Coins, QStringLiteral("Data"));
    dataNavigation(Prices, QStringLiteral("Prices"));
    dataNavigation(Folders, QStringLiteral("Folders"));
    Coins.OnGetFieldValue = [this](const QString &name) { return JITdataGetFieldValue(name); };
    Coins.OnGetFieldAsPicture = [this](const QString &name) { return JITdataGetFieldAsPicture(name); };

    General.OnCheckBOF = [this] { return JITMainCheckBOF(); };
    General.OnCheckEOF = [this] { return JITMainCheckEOF(); };
    // General uses the data pipelines' active check but keeps its own bounds and its own cursor.
    General.OnGetActive = [this] { return JITdataGetActive(); };
    // The General pipeline's bookmarks stand on its own cursor, not on the records' one.
    General.OnGetBookmark = [this] { return MainPointer; };
    General.OnGotoBookmark = [this](int bookmark) { MainPointer = bookmark; };
    General.OnGotoFirstRecord = [this] { JITMainGotoFirstRecord(); };
    General.OnOpenDataSet = [this] { JITMainGotoFirstRecord(); };
    // General's last record is its first, so going to either end lands on the same record.
    General.OnGotoLastRecord = [this] { JITMainGotoFirstRecord(); };
    General.OnTraverseBy = [this](int increment) { JITMainTraverseBy(increment); };
    General.OnGetDataSetName = [] { return QStringLiteral("Main"); };
    General.OnGetFieldValue = [this](const QString &name) { return JITMainGetFieldValue(name); };

    declareGeneralFields(General);
    declareCoinsFields(Coins);
    Prices.OnGetFieldValue = [this](const QString &name) { return JITPricesGetFieldValue(name); };
    Prices.OnGetFieldAsPicture = [this](const QString &name) { return JITPricesGetFieldAsPicture(name); };
    Folders.OnGetFieldValue = [this](const QString &name) { return JITFoldersGetFieldValue(name); };
    Folders.OnGetFieldAsPicture = [this](const QString &name) { return JITFoldersGetFieldAsPicture(name); };
    declarePricesFields(Prices);
    declareFoldersFields(Folders);
}

ReportPipelines::~ReportPipelines()
{
    // Detaches from the watched data before this object goes away.
    watch(nullptr);
}

void ReportPipelines::watch(MainData *data)
{
    // Watching the same data again does nothing, so the listener is never added twice. The old
    // data is detached before the new data is attached, and nullptr only detaches.
    if (m_watched == data)
        return;
    if (m_watched)
        m_watched->removeCollectionListener(this);
    m_watched = data;
    if (m_watched)
        m_watched->addCollectionListener(this);
}

void ReportPipelines::prepare(ReportContext context)
{
    // Caches built for the previous context are dropped, since they describe data the new run may
    // not share.
    m_context = std::move(context);
    dropLookups();
}

void ReportPipelines::forget()
{
    // Only the data and series pointers are cleared; the rest of the context stays as it was.
    m_context.data = nullptr;
    m_context.selectedSeries = nullptr;
    dropLookups();
}

void ReportPipelines::dropLookups()
{
    // Resetting the flags makes the next lookup rebuild its index from m_context.data. OldPointer
    // returns to -1, as it does when the records restart.
    m_averages.reset();
    m_averageBySeries.clear();
    m_fullPaths.clear();
    m_treeIndexed = false;
    m_lastNodeBySeries.clear();
    m_treePosition.clear();
    m_populationIndexed = false;
    m_populationBySeries.clear();
    m_recordIndex.reset();
    m_priceFacts.reset();
    m_folderFacts.reset();
    OldPointer = -1;
}

ReportPipeline *ReportPipelines::pipelineByName(const QString &userName)
{
    // Returns the first pipeline whose UserName matches without regard to case, or nullptr when
    // none does.
    for (ReportPipeline *p : {&General, &Coins, &Prices, &Folders}) {
        if (p->UserName().compare(userName, Qt::CaseInsensitive) == 0)
            return p;
    }
    return nullptr;
}

// Skips leading spaces only, then reads ASCII digits up to the first other character: " 12ab"
// gives 12, "abc" or "" give 0, and "99999999999" stops at 2147483647.
int leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    qint64 number = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        // A user's value may hold more digits than fit: it stops at the largest integer.
        number = std::min<qint64>(number * 10 + (text.at(i).unicode() - '0'), std::numeric_limits<int>::max());
    }
    return int(number);
}

// Reads at most `width` characters after the first underscore: "Field_018x" with width 3 gives 18.
// Without an underscore, indexOf gives -1 and the text is read from its start.
int reportFieldCode(const QString &fieldName, int width)
{
    const qsizetype underscore = fieldName.indexOf(QLatin1Char('_'));
    return leadingNumber(QStringView(fieldName).mid(underscore + 1, width));
}

// Codes 1 to 4 map to the typed kinds; any other code, 0 included, is read as a string.
ReportFieldType UDFTypeToReportType(qint32 reportTypeCode)
{
    switch (reportTypeCode) {
    case 1:
        return ReportFieldType::Boolean;
    case 2:
        return ReportFieldType::Real;
    case 3:
        return ReportFieldType::Date;
    case 4:
        return ReportFieldType::Integer;
    default:
        return ReportFieldType::String;
    }
}

// True at the first record as well, not only before it.
bool ReportPipelines::JITdataCheckBOF() const
{
    return ReportPointer < 1;
}

// Without data the count is 0, so the data set is at its end at once.
bool ReportPipelines::JITdataCheckEOF() const
{
    const qsizetype count = m_context.data ? m_context.data->ReportList.size() : 0;
    return ReportPointer >= count;
}

void ReportPipelines::JITdataGotoFirstRecord()
{
    ReportPointer = 0;
    OldPointer = -1;
}

void ReportPipelines::JITdataGotoLastRecord()
{
    const qsizetype count = m_context.data ? m_context.data->ReportList.size() : 0;
    // An empty list leaves the cursor at -1.
    ReportPointer = static_cast<int>(count) - 1;
}

// Marks each price list that has at least one entry and names each such country once, in price
// list order, joined by commas. The caller must already have checked that data is set.
QString ReportPipelines::LoadedPriceListCountries() const
{
    std::array<bool, kPriceListCount> loaded{};
    for (const auto &entry : m_context.data->PriceList)
        loaded[static_cast<std::size_t>(PriceListIndex(entry->CoinType))] = true;
    QStringList names;
    for (int i = 0; i < kPriceListCount; ++i) {
        if (loaded[static_cast<std::size_t>(i)])
            names.append(GetCountryFileName(*m_context.data, i));
    }
    return names.join(QLatin1String(", "));
}

ReportValue ReportPipelines::JITMainGetFieldValue(const QString &fieldName) const
{
    if (!m_context.data)
        return {};
    const MainData &data = *m_context.data;
    // The code is read from the two characters after the underscore. Codes the switch does not
    // list, 3 among them, give an empty value.
    switch (reportFieldCode(fieldName, 2)) {
    case 1:
        // When coins are in the report bin and the report is restricted to it, the bin takes the
        // place of the series name.
        if (m_context.binHasCoins && m_context.binOnly)
            return QStringLiteral("Report bin");
        return m_context.selectedSeries ? m_context.selectedSeries->text : QString();
    case 2:
        return data.LastFileName;
    case 4:
        return m_context.reportName;
    case 5:
        return LoadedPriceListCountries();
    case 6:
        return qint64(data.Tree.nodeCount());
    case 7:
        return qint64(data.PriceList.size());
    case 8:
        return qint64(data.CoinList.size());
    case 9:
    case 10:
    case 11:
    case 12:
        // Codes 9 to 12 pick MetalValues 0 to 3.
        return data.MetalValues[static_cast<std::size_t>(reportFieldCode(fieldName, 2) - 9)];
    default:
        return {};
    }
}

namespace {

// Returns null when there is no data, when the pointer is out of range, or when the item at that
// place is of another type, so callers can test the result instead of the cursor.
template <typename Record>
const Record *recordAt(const MainData *data, qsizetype pointer)
{
    if (!data || pointer < 0 || pointer >= data->ReportList.size())
        return nullptr;
    Record *const *record = std::get_if<Record *>(&data->ReportList[pointer]);
    return record ? *record : nullptr;
}

} // namespace

const tCoinInfo *ReportPipelines::currentCoin() const
{
    return recordAt<tCoinInfo>(m_context.data, ReportPointer);
}

const tPriceInfo *ReportPipelines::currentEntry() const
{
    return recordAt<tPriceInfo>(m_context.data, ReportPointer);
}

const SeriesNode *ReportPipelines::currentNode() const
{
    return recordAt<SeriesNode>(m_context.data, ReportPointer);
}

void ReportPipelines::RemoveReportUDFFields(std::vector<std::unique_ptr<tReportUDFfield>> &ReportUDFList)
{
    // Each was added after every declared field and after the ones before it: taking the last
    // field of its name takes it, never a declared field of the same name.
    for (auto it = ReportUDFList.rbegin(); it != ReportUDFList.rend(); ++it)
        Coins.removeField((*it)->FieldName);
    // The list is emptied once its fields have been removed from Coins.
    ReportUDFList.clear();
}

// Numbers the nodes from 0 in pre-order. The flag is set first, and the maps are emptied only by
// dropLookups, so the index is built once per prepared context.
void ReportPipelines::buildTreeIndex() const
{
    m_treeIndexed = true;
    int position = 0;
    m_context.data->Tree.forEachPreOrder([&](SeriesNode *node) {
        m_lastNodeBySeries.insert(node->info.CoinType, node); // the last in tree order wins
        m_treePosition.insert(node, position++);
    });
}

// Returns nullptr when no node has that coin type.
const SeriesNode *ReportPipelines::lastSeriesNode(qint32 coinType) const
{
    if (!m_treeIndexed)
        buildTreeIndex();
    return m_lastNodeBySeries.value(coinType, nullptr);
}

// Returns -1 for a node that is not in the tree.
int ReportPipelines::absoluteIndex(const SeriesNode *node) const
{
    if (!m_treeIndexed)
        buildTreeIndex();
    return m_treePosition.value(node, -1);
}

// On first use, sums the NGCpop counts of every price entry for each series; returns null for a
// series without price entries. The pointer stays valid until the lookups are dropped, since
// nothing is inserted after the build.
const std::array<qint64, kGradeCount> *ReportPipelines::seriesPopulation(qint32 coinType) const
{
    if (!m_populationIndexed) {
        m_populationIndexed = true;
        for (const auto &entry : m_context.data->PriceList) {
            auto &sums = m_populationBySeries[entry->CoinType];
            for (int g = 0; g < kGradeCount; ++g)
                sums[static_cast<std::size_t>(g)] += entry->NGCpop[static_cast<std::size_t>(g)];
        }
    }
    const auto it = m_populationBySeries.constFind(coinType);
    return it == m_populationBySeries.constEnd() ? nullptr : &it.value();
}

double ReportPipelines::averageGrade(qint32 coinType, bool proof, bool top) const
{
    // Packs series, proof and top flag into one cache key: coin type 5 with proof and top gives (5
    // << 2) | 1 | 2 = 23, which differs from the key of each other variant of the same series.
    const qint64 key = (qint64(coinType) << 2) | (proof ? 1 : 0) | (top ? 2 : 0);
    const auto it = m_averageBySeries.constFind(key);
    if (it != m_averageBySeries.constEnd())
        return it.value();
    const auto *coins = &recordIndex().coinsOf(coinType);
    const double mean = top ? GetAverageTopGrade(*m_context.data, m_averages, coinType, proof, coins)
                            : GetAverageGrade(*m_context.data, m_averages, coinType, proof, coins);
    m_averageBySeries.insert(key, mean);
    return mean;
}

// Only paths starting with '~' are expanded by fullpath, and each expansion is cached until the
// lookups are dropped; any other path is returned unchanged.
QString ReportPipelines::fullSeriesPath(const QString &path) const
{
    if (!path.startsWith(QLatin1Char('~')))
        return path;
    auto it = m_fullPaths.constFind(path);
    if (it == m_fullPaths.constEnd())
        it = m_fullPaths.insert(path, fullpath(path));
    return it.value();
}

// A series picture comes from the last tree node of that series: kind 0 gives its obverse and any
// other kind its reverse. A coin picture is the coin's obverse for kind 0, its reverse for kind 1,
// and its receipt for any higher kind. The returned reference is the shared ReportImage, which the
// next call overwrites.
const QImage &ReportPipelines::LoadReportPicture(qint32 seriesNumber, bool fromSeries, const tCoinInfo *coin, int kind)
{
    QString path;
    if (fromSeries) {
        if (const SeriesNode *node = lastSeriesNode(seriesNumber))
            path = kind == 0 ? node->info.Obverse : node->info.Reverse;
    } else if (coin) {
        path = kind == 0 ? coin->Obverse : kind == 1 ? coin->Reverse : coin->Receipt;
    }
    // Starts from a 1×1 white picture, so a blank path, a missing node or a failed load still
    // yields an image.
    ReportImage = QImage(1, 1, QImage::Format_RGB32);
    ReportImage.fill(Qt::white);
    if (path.trimmed().isEmpty())
        return ReportImage;
    const QString file = fromSeries ? fullSeriesPath(path) : path;
    // When the context supplies a loader, it replaces the program's own picture readers.
    QImage loaded = m_context.loadImage ? m_context.loadImage(file) : readReportPicture(file);
    if (loaded.isNull())
        return ReportImage; // unreadable: the picture stays as it is
    // Without the colour option the picture is turned to grayscale; a failed conversion leaves the
    // white pixel.
    if (!m_context.colorCheck) {
        loaded = loaded.convertToFormat(QImage::Format_Grayscale8);
        if (loaded.isNull())
            return ReportImage;
    }
    ReportImage = std::move(loaded);
    return ReportImage;
}

QImage ReportPipelines::JITdataGetFieldAsPicture(const QString &fieldName)
{
    const tCoinInfo *coin = currentCoin();
    if (!coin)
        return {};
    // The picture code is read from three characters: 18 and 19 give the series obverse and
    // reverse, 23 and 24 give the coin's own, and any other code gives the coin's receipt. When
    // the cursor is not on a coin, the result is a null image.
    switch (reportFieldCode(fieldName, 3)) {
    case 18:
        return LoadReportPicture(coin->CoinType, true, coin, 0);
    case 19:
        return LoadReportPicture(coin->CoinType, true, coin, 1);
    case 23:
        return LoadReportPicture(coin->CoinType, false, coin, 0);
    case 24:
        return LoadReportPicture(coin->CoinType, false, coin, 1);
    default:
        return LoadReportPicture(coin->CoinType, false, coin, 2);
    }
}
