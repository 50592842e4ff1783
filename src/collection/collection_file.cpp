#include "collection/collection_file.h"

#include "collection/ansi_codepage.h"
#include "collection/price_list_index.h"
#include "collection/price_lists.h"
#include "collection/series_pictures.h"
#include "collection/side_file.h"
#include "collection/typed_stream.h"
#include "platform/clock.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSaveFile>

#include <algorithm>
#include <optional>

Q_LOGGING_CATEGORY(lcCollection, "orrindel.collection")

namespace {

constexpr int kUserScales = 3;

// Version gates: what each version added.
constexpr qint32 kThemesVersion = 95462;
constexpr qint32 kUserFieldsVersion = 95463;
constexpr qint32 kOtherImagesVersion = 95464;
constexpr qint32 kShapeVersion = 95465;
constexpr qint32 kGradeScaleVersion = 95466;

// Everything a collection file holds, read into fresh objects before any of it is used.
struct LoadedCollection {
    qint32 version = 0;
    bool hasThemes = false;
    std::array<QString, kThemeCount> themeNames;
    std::array<std::array<std::array<QString, kGradeCount>, kUserScales>, 2> userTitles;
    std::vector<std::unique_ptr<tUDFfield>> userFields;
    std::vector<tloadinfo> series;
    SeriesTree tree;
    std::vector<std::unique_ptr<tCoinInfo>> coins;
    qint32 maxInventory = 0;
    int droppedCoins = 0;
    QStringList stored;
    QStringList gradedBy;
};

// A count read from the file never reserves more than the bytes that could hold it.
std::size_t boundedReserve(qint32 count, const TypedReader &in)
{
    if (count <= 0)
        return 0;
    return static_cast<std::size_t>(std::min<qint64>(count, in.bytesLeft()));
}

void readSeriesRecord(TypedReader &in, qint32 version, tloadinfo &rec)
{
    rec.text = in.readString();
    rec.CoinType = in.readInteger();
    rec.ParentFolder = in.readInteger();
    rec.FaceValue = in.readInteger();
    rec.Obverse = in.readString();
    rec.Reverse = in.readString();
    rec.Bio = in.readString();
    rec.Favorite = in.readBoolean();
    if (version >= kShapeVersion) {
        rec.CoinShape = static_cast<quint8>(in.readInteger());
        rec.CoinSubShape = static_cast<quint8>(in.readInteger());
        rec.Measure1 = in.readSingle();
        rec.Measure2 = in.readSingle();
    }
    if (version == kShapeVersion) {
        in.readInteger(); // two values no longer used
        in.readSingle();
    }
    if (version >= kThemesVersion)
        rec.Themes = in.readInteger();
    if (version >= kGradeScaleVersion)
        rec.GradeScale = in.readInteger() & 3;
}

void readCoinRecord(TypedReader &in, qint32 version, tCoinInfo &coin)
{
    coin.CoinType = in.readInteger();
    coin.Year = in.readInteger();
    coin.Mint = in.readString();
    coin.Variety = in.readString();
    coin.GM = in.readString();
    coin.Comment = in.readString();
    coin.BuyLock = in.readBoolean();
    coin.SellLock = in.readBoolean();
    coin.MintError = in.readBoolean();
    coin.User1 = in.readBoolean();
    if (version >= kUserFieldsVersion)
        coin.UDFstring = in.readString();
    coin.Grade = in.readInteger();
    coin.Have = in.readInteger();
    coin.Need = in.readInteger();
    coin.Sell = in.readInteger();
    coin.Sold = in.readInteger();
    coin.Gradedby = in.readString();
    coin.Stored = in.readString();
    coin.Purchased = in.readInteger();
    coin.PurchasePrice = in.readCurrency();
    coin.SellPrice = in.readCurrency();
    coin.Notes = in.readString();
    coin.Obverse = in.readString();
    coin.Reverse = in.readString();
    coin.Receipt = in.readString();
    if (version >= kOtherImagesVersion)
        coin.OtherImages = in.readString();
    coin.Inventory = in.readInteger();
}

// Builds the tree from the series records. Children of a number are taken in file order,
// depth first; a record is used once, so a series that names itself (or its own descendant)
// as parent cannot loop. Records whose parent was never built become top-level series, last
// record first, with their own sub-series below them.
class TreeBuilder
{
public:
    TreeBuilder(std::vector<tloadinfo> &records, SeriesTree &tree, bool alternate)
        : m_records(records), m_tree(tree), m_alternate(alternate), m_used(records.size(), false)
    {
        for (std::size_t i = 0; i < records.size(); ++i) {
            m_byParent[records[i].ParentFolder].push_back(static_cast<int>(i));
            m_byNumber[records[i].CoinType].push_back(static_cast<int>(i));
            ++m_unusedByNumber[records[i].CoinType];
        }
        m_unused = records.size();
    }

    void build()
    {
        buildChildren(nullptr, 0);
        // Left-over records become top-level series, last record first. One whose parent is
        // itself left over waits to be built below it; a ring of such records is broken at
        // its last record.
        while (m_unused > 0) {
            bool made = false;
            for (std::size_t i = m_records.size(); i-- > 0;) {
                if (m_used[i] || m_unusedByNumber.value(m_records[i].ParentFolder) > 0)
                    continue;
                buildOrphan(static_cast<int>(i));
                made = true;
            }
            if (!made)
                buildOrphan(recordOnRing());
        }
    }

    const QHash<qint32, SeriesNode *> &lookup() const { return m_lookup; }

private:
    struct Frame {
        SeriesNode *node;
        qint32 number;
        std::size_t next = 0;
    };

    // Every left-over record hangs below another left-over one, so their parents form rings.
    // Walking up from the last record reaches one; breaking it there keeps the series that
    // only hang below the ring in their places.
    int recordOnRing() const
    {
        int index = -1;
        for (std::size_t i = m_records.size(); i-- > 0;) {
            if (!m_used[i]) {
                index = static_cast<int>(i);
                break;
            }
        }
        std::vector<bool> seen(m_records.size(), false);
        while (!seen[static_cast<std::size_t>(index)]) {
            seen[static_cast<std::size_t>(index)] = true;
            const int parent = firstUnusedNumbered(m_records[static_cast<std::size_t>(index)].ParentFolder);
            if (parent < 0)
                break;
            index = parent;
        }
        return index;
    }

    int firstUnusedNumbered(qint32 number) const
    {
        for (int i : m_byNumber.value(number)) {
            if (!m_used[static_cast<std::size_t>(i)])
                return i;
        }
        return -1;
    }

    void buildOrphan(int index)
    {
        SeriesNode *node = makeNode(nullptr, index);
        setSeriesPicture(*node, SeriesPlace::Leaf, m_alternate);
        if (node->info.CoinType != 0)
            buildChildren(node, node->info.CoinType);
    }

    SeriesNode *makeNode(SeriesNode *parent, int index)
    {
        m_used[static_cast<std::size_t>(index)] = true;
        const tloadinfo &rec = m_records[static_cast<std::size_t>(index)];
        --m_unused;
        --m_unusedByNumber[rec.CoinType];
        SeriesNode *node = m_tree.addNode(parent, rec.text);
        tnodeinfo &info = node->info;
        info.CoinType = rec.CoinType;
        info.FaceValue = rec.FaceValue;
        info.Obverse = rec.Obverse;
        info.Reverse = rec.Reverse;
        info.Bio = rec.Bio;
        info.Favorite = rec.Favorite;
        info.CoinShape = rec.CoinShape;
        info.CoinSubShape = rec.CoinSubShape;
        info.Measure1 = rec.Measure1;
        info.Measure2 = rec.Measure2;
        info.Themes = rec.Themes;
        info.GradeScale = static_cast<quint8>(rec.GradeScale & 3);
        if (!m_lookup.contains(rec.CoinType))
            m_lookup.insert(rec.CoinType, node);
        return node;
    }

    void buildChildren(SeriesNode *root, qint32 rootNumber)
    {
        std::vector<Frame> stack{{root, rootNumber}};
        while (!stack.empty()) {
            Frame &top = stack.back();
            const auto found = m_byParent.constFind(top.number);
            if (found == m_byParent.constEnd() || top.next >= static_cast<std::size_t>(found->size())) {
                stack.pop_back();
                continue;
            }
            const int index = found->at(static_cast<qsizetype>(top.next++));
            if (m_used[static_cast<std::size_t>(index)])
                continue;
            SeriesNode *parent = top.node;
            SeriesNode *node = makeNode(parent, index);
            if (parent) {
                setSeriesPicture(*node, SeriesPlace::Leaf, m_alternate);
                if (parent->parent())
                    setSeriesPicture(*parent, SeriesPlace::Branch, m_alternate);
            } else {
                setSeriesPicture(*node, SeriesPlace::Root, m_alternate);
            }
            // Number 0 stands for the top level: a series numbered 0 takes no children.
            if (node->info.CoinType != 0)
                stack.push_back({node, node->info.CoinType});
        }
    }

    std::vector<tloadinfo> &m_records;
    SeriesTree &m_tree;
    bool m_alternate;
    std::vector<bool> m_used;
    QHash<qint32, QList<int>> m_byParent;
    QHash<qint32, QList<int>> m_byNumber;
    QHash<qint32, int> m_unusedByNumber;
    std::size_t m_unused = 0;
    QHash<qint32, SeriesNode *> m_lookup;
};

void addUnique(QStringList &items, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty() && !items.contains(trimmed, Qt::CaseInsensitive))
        items.append(trimmed);
}

QString describeFailure(const TypedReader &in, const QString &where)
{
    return QStringLiteral("%1 at byte %2 (%3)").arg(in.errorString()).arg(in.errorOffset()).arg(where);
}

// Reads everything after the version. False with a reason when the file ends early or
// holds a value of the wrong kind.
bool readBody(TypedReader &in, LoadedCollection &out, bool alternate, QString *error)
{
    const qint32 version = out.version;
    const qint32 folderCount = in.readInteger();

    if (version >= kThemesVersion) {
        out.hasThemes = true;
        for (QString &name : out.themeNames)
            name = in.readString();
    }
    if (version >= kGradeScaleVersion) {
        for (auto &kind : out.userTitles)
            for (auto &scale : kind)
                for (QString &title : scale)
                    title = cutGradeTitle(in.readString());
    }
    if (version >= kUserFieldsVersion) {
        const qint32 count = in.readInteger();
        out.userFields.reserve(boundedReserve(count, in));
        for (qint32 i = 0; i < count && in.ok(); ++i) {
            auto field = std::make_unique<tUDFfield>();
            field->ID = i + 1;
            field->FieldType = in.readInteger();
            field->FieldLabel = in.readString();
            field->Length = in.readInteger();
            field->Options = in.readString();
            field->BitByte = static_cast<quint8>(in.readInteger() & 0xFF);
            out.userFields.push_back(std::move(field));
        }
    }
    if (!in.ok()) {
        *error = describeFailure(in, QStringLiteral("header"));
        return false;
    }

    out.series.reserve(boundedReserve(folderCount, in));
    for (qint32 i = 0; i < folderCount && in.ok(); ++i) {
        tloadinfo rec;
        readSeriesRecord(in, version, rec);
        out.series.push_back(std::move(rec));
    }
    if (!in.ok()) {
        *error = describeFailure(in, QStringLiteral("series record %1").arg(out.series.size()));
        return false;
    }

    TreeBuilder builder(out.series, out.tree, alternate);
    builder.build();
    const QHash<qint32, SeriesNode *> &lookup = builder.lookup();

    const qint32 coinCount = in.readInteger();
    out.coins.reserve(boundedReserve(coinCount, in));
    for (qint32 i = 0; i < coinCount && in.ok(); ++i) {
        auto coin = std::make_unique<tCoinInfo>();
        readCoinRecord(in, version, *coin);
        if (!in.ok()) {
            *error = describeFailure(in, QStringLiteral("coin record %1").arg(i + 1));
            return false;
        }
        out.maxInventory = std::max(out.maxInventory, coin->Inventory);
        SeriesNode *node = lookup.value(coin->CoinType, nullptr);
        if (!node) {
            ++out.droppedCoins;
            continue;
        }
        coin->Folder = node;
        addToEntryCount(node, 1);
        addUnique(out.stored, coin->Stored);
        addUnique(out.gradedBy, coin->Gradedby);
        out.coins.push_back(std::move(coin));
    }
    if (!in.ok()) {
        *error = describeFailure(in, QStringLiteral("coin count"));
        return false;
    }
    in.readListEnd();
    if (!in.ok()) {
        *error = describeFailure(in, QStringLiteral("list end"));
        return false;
    }
    return true;
}

enum class Start { Ok, BadStart, BadVersion };

Start readStart(TypedReader &in, qint32 &version)
{
    in.readListBegin();
    version = in.readInteger();
    if (!in.ok())
        return Start::BadStart;
    if (version < kOldestCollectionVersion || version > kNewestReadableVersion)
        return Start::BadVersion;
    version = std::min(version, kCollectionVersion);
    return Start::Ok;
}

// Puts a fully read collection in place of the one in memory.
void adopt(MainData &data, LoadedCollection &loaded, CollectionSteps &steps)
{
    // Views let go of the old tree before it is freed and see the new one only once both the
    // tree and its coins are in place.
    std::optional<MainData::Replacement> replacing(std::in_place, data);
    data.ClearAllData();

    if (loaded.hasThemes)
        data.ThemeNames = loaded.themeNames;
    else
        data.SetDefaultThemes();
    steps.themesChanged();

    for (int kind = 0; kind < 2; ++kind) {
        for (int scale = 1; scale <= kUserScales; ++scale) {
            auto &titles = data.GradeTitles3D[kind][scale];
            titles[0].clear(); // grade -1
            for (int grade = 0; grade < kGradeCount; ++grade)
                titles[grade + 1] = loaded.userTitles[kind][scale - 1][grade];
        }
    }

    data.UDFlist = std::move(loaded.userFields);
    steps.userFieldsChanged();

    data.Tree.swap(loaded.tree);
    data.CoinList = std::move(loaded.coins);
    data.MaxInventory = loaded.maxInventory;
    replacing.reset();

    steps.findSpecialSeries();
    steps.collectionReplaced();
    steps.addBoxItems(loaded.stored, loaded.gradedBy);

    data.DataModified = false;
    steps.captionChanged();
    data.DeletePictureList.clear();
    if (SeriesNode *first = data.Tree.firstNode())
        first->expanded = true;
    steps.collectionLoaded();
}

// Frees the loaded entries of every price list without unsaved changes, so they are read again.
void dropSavedPriceEntries(MainData &data)
{
    data.dropPriceEntries([&data](const tPriceInfo &entry) {
        return !data.PricesModifiedArray[static_cast<std::size_t>(PriceListIndex(entry.CoinType))];
    });
    data.CurrPriceList.clear();
}

void finishLoad(MainData &data, CollectionSteps &steps, CollectionLoadResult &result)
{
    steps.placeStatusBar();
    dropSavedPriceEntries(data);
    steps.offerNewCoinTypes();
    result.notices = LoadPricesFromFile(data);
    steps.favoritesChanged();
    steps.repaint();
}

void writeSeriesRecord(TypedWriter &out, const SeriesNode &node)
{
    const tnodeinfo &info = node.info;
    out.writeString(node.text);
    out.writeInteger(info.CoinType);
    out.writeInteger(node.parent() ? node.parent()->info.CoinType : 0);
    out.writeInteger(info.FaceValue);
    out.writeString(info.Obverse);
    out.writeString(info.Reverse);
    out.writeString(info.Bio);
    out.writeBoolean(info.Favorite);
    out.writeInteger(info.CoinShape);
    out.writeInteger(info.CoinSubShape);
    out.writeSingle(info.Measure1);
    out.writeSingle(info.Measure2);
    out.writeInteger(info.Themes);
    out.writeInteger(info.GradeScale & 3);
}

void writeCoinRecord(TypedWriter &out, const tCoinInfo &coin)
{
    out.writeInteger(coin.CoinType);
    out.writeInteger(coin.Year);
    out.writeString(coin.Mint);
    out.writeString(coin.Variety);
    out.writeString(coin.GM);
    out.writeString(coin.Comment);
    out.writeBoolean(coin.BuyLock);
    out.writeBoolean(coin.SellLock);
    out.writeBoolean(coin.MintError);
    out.writeBoolean(coin.User1);
    out.writeString(coin.UDFstring);
    out.writeInteger(coin.Grade);
    out.writeInteger(coin.Have);
    out.writeInteger(coin.Need);
    out.writeInteger(coin.Sell);
    out.writeInteger(coin.Sold);
    out.writeString(coin.Gradedby);
    out.writeString(coin.Stored);
    out.writeInteger(coin.Purchased);
    out.writeCurrency(coin.PurchasePrice);
    out.writeCurrency(coin.SellPrice);
    out.writeString(coin.Notes);
    out.writeString(coin.Obverse);
    out.writeString(coin.Reverse);
    out.writeString(coin.Receipt);
    out.writeString(coin.OtherImages);
    out.writeInteger(coin.Inventory);
}

QString ensureFolder(const QString &folder)
{
    QDir().mkpath(folder);
    return folder;
}

// The collection file a save dialog's choice becomes: its extension is the database's.
// The extension is what follows the last dot of the file name, even when nothing follows it.
QString databaseFileName(const QString &chosen)
{
    const qsizetype nameStart = chosen.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    if (dot < nameStart)
        return chosen + QStringLiteral(".QVD");
    if (QStringView(chosen).mid(dot + 1).compare(QStringLiteral("QVD"), Qt::CaseInsensitive) == 0)
        return chosen; // "name.qvd" stays that file
    return chosen.left(dot) + QStringLiteral(".QVD");
}

} // namespace

QString DataFolder()
{
    return ensureFolder(Folders::documentsFolder() + QStringLiteral("/Orrindel"));
}

QString WindowsFolder()
{
    QString folder = Folders::systemSideFolder();
    ensureFolder(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString BackupFileName(const QString &fileName)
{
    const QString folder = ensureFolder(DataFolder() + QStringLiteral("/Backups"));
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    const QDate today = Clock::today();

    auto slotPath = [&](int slot) {
        return QStringLiteral("%1/%2_%3.QVD").arg(folder, base).arg(slot, 2, 10, QLatin1Char('0'));
    };
    std::array<QDate, kBackupSlots + 1> dates; // invalid: no file
    for (int slot = 1; slot <= kBackupSlots; ++slot) {
        const QFileInfo info(slotPath(slot));
        if (info.exists())
            dates[slot] = info.lastModified().date();
    }
    for (int slot = kBackupSlots; slot >= 1; --slot) {
        if (dates[slot].isValid() && dates[slot] == today)
            return slotPath(slot);
    }
    for (int slot = 1; slot <= kBackupSlots; ++slot) {
        if (!dates[slot].isValid())
            return slotPath(slot);
    }
    int oldest = 1;
    for (int slot = 2; slot <= kBackupSlots; ++slot) {
        if (dates[slot] < dates[oldest])
            oldest = slot;
    }
    return slotPath(oldest);
}

QByteArray collectionBytes(const MainData &data)
{
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(64 * 1024 + data.CoinList.size() * 160));
    TypedWriter out(bytes);
    out.writeListBegin();
    out.writeInteger(kCollectionVersion);
    const std::vector<SeriesNode *> series = data.Tree.preOrder();
    out.writeInteger(static_cast<qint32>(series.size()));
    for (const QString &name : data.ThemeNames)
        out.writeString(name);
    for (int kind = 0; kind < 2; ++kind)
        for (int scale = 1; scale <= kUserScales; ++scale)
            for (int grade = 0; grade < kGradeCount; ++grade)
                out.writeString(data.GradeTitles3D[kind][scale][grade + 1]);
    out.writeInteger(static_cast<qint32>(data.UDFlist.size()));
    for (const auto &field : data.UDFlist) {
        out.writeInteger(field->FieldType);
        out.writeString(field->FieldLabel);
        out.writeInteger(field->Length);
        out.writeString(field->Options);
        out.writeInteger(field->BitByte);
    }
    for (const SeriesNode *node : series)
        writeSeriesRecord(out, *node);
    out.writeInteger(static_cast<qint32>(data.CoinList.size()));
    for (const auto &coin : data.CoinList)
        writeCoinRecord(out, *coin);
    out.writeListEnd();
    return bytes;
}

CollectionLoadResult readCollection(MainData &data, const QByteArray &bytes)
{
    CollectionLoadResult result;
    TypedReader in(bytes);
    LoadedCollection loaded;
    const Start start = readStart(in, loaded.version);
    if (start == Start::BadStart) {
        result.error = QStringLiteral("not an Orrindel database");
        return result;
    }
    if (start == Start::BadVersion) {
        result.error = QStringLiteral("unknown file version");
        return result;
    }
    CollectionSteps none;
    if (!readBody(in, loaded, data.Alternate, &result.error))
        return result;
    adopt(data, loaded, none);
    result.ok = true;
    result.droppedCoins = loaded.droppedCoins;
    return result;
}

CollectionLoadResult LoadDataFromFile(MainData &data, CollectionSteps &steps)
{
    CollectionLoadResult result;
    steps.repaint();

    if (!QFileInfo(data.LastFileName).isFile()) {
        result.error = QStringLiteral("the file does not exist");
        finishLoad(data, steps, result);
        return result;
    }
    QByteArray bytes;
    if (!readWholeFile(data.LastFileName, bytes, &result.error)) {
        finishLoad(data, steps, result);
        return result;
    }

    TypedReader in(bytes);
    LoadedCollection loaded;
    const Start start = readStart(in, loaded.version);
    if (start == Start::BadStart) {
        result.error = QStringLiteral("not an Orrindel database");
        return result; // nothing else runs
    }
    if (start == Start::BadVersion) {
        result.error = QStringLiteral("unknown file version %1").arg(loaded.version);
        finishLoad(data, steps, result);
        return result;
    }
    if (!readBody(in, loaded, data.Alternate, &result.error)) {
        qCWarning(lcCollection) << "collection not read:" << data.LastFileName << result.error;
        finishLoad(data, steps, result);
        return result;
    }
    adopt(data, loaded, steps);
    result.ok = true;
    result.droppedCoins = loaded.droppedCoins;
    finishLoad(data, steps, result);
    return result;
}

CollectionSaveResult SaveDataToFile(MainData &data, bool AutoMode, CollectionSteps &steps)
{
    CollectionSaveResult result;
    auto finish = [&]() -> CollectionSaveResult {
        steps.offerPictureCleanup();
        return result;
    };
    if (data.Tree.isEmpty()) {
        result.error = QStringLiteral("the collection has no series");
        return finish();
    }

    QString chosen = data.LastFileName;
    if (!AutoMode) {
        QString initialFolder;
        if (!data.LastFileName.isEmpty())
            initialFolder = QFileInfo(data.LastFileName).absolutePath();
        else if (!data.LastDir.isEmpty())
            initialFolder = data.LastDir;
        else
            initialFolder = DataFolder();
        if (!steps.chooseSaveFile(initialFolder, data.LastFileName, chosen))
            return finish();
    }

    steps.repaint();
    data.LastDir = QFileInfo(chosen).absolutePath();
    // Outside programs lose only their list of series pictures when the side file fails:
    // the collection itself is still saved, and the user is told.
    if (!WriteSideFile(data, &result.sideFileError))
        qCWarning(lcCollection) << "side file not written:" << result.sideFileError;

    const QString target = AutoMode ? data.LastFileName : databaseFileName(chosen);
    const QByteArray bytes = collectionBytes(data);
    if (!writeFileSafely(target, bytes, &result.error))
        return finish();
    // The name changes only once the file is there, so a failed "save as" keeps the old one.
    data.LastFileName = target;
    data.DataModified = false;
    steps.captionChanged();
    result.ok = true;

    const QString backup = BackupFileName(QFileInfo(target).fileName());
    if (!writeFileSafely(backup, bytes, &result.backupError))
        qCWarning(lcCollection) << "backup not written:" << result.backupError;
    steps.captionChanged();
    steps.recordLastFile();
    return finish();
}
