#include "collection/collection_file.h"

#include "foundation/ansi_codepage.h"
#include "collection/price_list_index.h"
#include "collection/price_lists.h"
#include "collection/series_pictures.h"
#include "collection/side_file.h"
#include "collection/typed_stream.h"
#include "foundation/clock.h"
#include "platform/file_io.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QVarLengthArray>

#include <algorithm>
#include <functional>
#include <optional>
#include <span>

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

// Texts that repeat from coin to coin are shared, each field with its own small table so
// the few mint marks stay in the cache; notes and picture paths are mostly distinct.
struct CoinTexts {
    SharedTexts mint;
    SharedTexts variety;
    SharedTexts rare; // grade modifier, comment, receipt: mostly empty
    SharedTexts userFields;
    SharedTexts gradedBy;
    SharedTexts stored;
};

// Where the coin's storage place and grading service lie among the shared texts.
struct BoxPlaces {
    qsizetype stored = -1;
    qsizetype gradedBy = -1;
};

BoxPlaces readCoinRecord(TypedReader &in, qint32 version, tCoinInfo &coin, CoinTexts &shared)
{
    BoxPlaces places;
    coin.CoinType = in.readInteger();
    coin.Year = in.readInteger();
    coin.Mint = in.readString(shared.mint);
    coin.Variety = in.readString(shared.variety);
    coin.GM = in.readString(shared.rare);
    coin.Comment = in.readString(shared.rare);
    coin.BuyLock = in.readBoolean();
    coin.SellLock = in.readBoolean();
    coin.MintError = in.readBoolean();
    coin.User1 = in.readBoolean();
    if (version >= kUserFieldsVersion)
        coin.UDFstring = in.readString(shared.userFields);
    coin.Grade = in.readInteger();
    coin.Have = in.readInteger();
    coin.Need = in.readInteger();
    coin.Sell = in.readInteger();
    coin.Sold = in.readInteger();
    coin.Gradedby = in.readString(shared.gradedBy, &places.gradedBy);
    coin.Stored = in.readString(shared.stored, &places.stored);
    coin.Purchased = in.readInteger();
    coin.PurchasePrice = in.readCurrency();
    coin.SellPrice = in.readCurrency();
    coin.Notes = in.readString();
    coin.Obverse = in.readString();
    coin.Reverse = in.readString();
    coin.Receipt = in.readString(shared.rare);
    if (version >= kOtherImagesVersion)
        coin.OtherImages = in.readString();
    coin.Inventory = in.readInteger();
    return places;
}

// Builds the tree from the series records. Children of a number are taken in file order,
// depth first; a record is used once, so a series that names itself (or its own descendant)
// as parent cannot loop. Records whose parent was never built become top-level series, last
// record first, with their own sub-series below them.
// Every step is linear in the records, whatever a hostile file holds: many series sharing a
// number, many rings of parents, very deep chains.
class TreeBuilder
{
public:
    TreeBuilder(std::vector<tloadinfo> &records, SeriesTree &tree, bool alternate)
        : m_records(records), m_tree(tree), m_alternate(alternate), m_used(records.size(), false),
          m_walked(records.size(), false)
    {
        for (std::size_t i = 0; i < records.size(); ++i) {
            m_byParent[records[i].ParentFolder].indexes.push_back(static_cast<int>(i));
            m_byNumber[records[i].CoinType].indexes.push_back(static_cast<int>(i));
            ++m_unusedByNumber[records[i].CoinType];
        }
        m_unused = records.size();
        m_lastUnused = records.size();
    }

    void build()
    {
        buildChildren(nullptr, 0);
        // Left-over records become top-level series, last record first. One whose parent is
        // itself left over waits to be built below it.
        for (std::size_t i = m_records.size(); i-- > 0;) {
            if (!m_used[i] && m_unusedByNumber.value(m_records[i].ParentFolder) == 0)
                buildOrphan(static_cast<int>(i));
        }
        // Building a series takes every left-over record below its number with it, so a record
        // still left now never gets its parent built: every one hangs below another left-over
        // one, and their parents form rings. Each ring is broken at the record where the walk
        // up from the last left-over record meets it; the series that only hang below the ring
        // keep their places.
        while (m_unused > 0)
            buildOrphan(recordOnRing());
    }

    const QHash<qint32, SeriesNode *> &lookup() const { return m_lookup; }

private:
    // The records of one number, in file order, and how far the ones before are all used.
    struct Records {
        QList<int> indexes;
        qsizetype firstUnused = 0;
    };

    struct Frame {
        SeriesNode *node;
        Records *children; // nullptr: the number has none
    };

    int recordOnRing()
    {
        while (m_used[m_lastUnused - 1])
            --m_lastUnused;
        int index = static_cast<int>(m_lastUnused - 1);
        // A record walked before lies on a ring already broken or below it, so it was used;
        // the marks stay set, and every record is walked at most once per load.
        while (!m_walked[static_cast<std::size_t>(index)]) {
            m_walked[static_cast<std::size_t>(index)] = true;
            const int parent = firstUnusedNumbered(m_records[static_cast<std::size_t>(index)].ParentFolder);
            if (parent < 0)
                break;
            index = parent;
        }
        return index;
    }

    int firstUnusedNumbered(qint32 number)
    {
        const auto found = m_byNumber.find(number);
        if (found == m_byNumber.end())
            return -1;
        return nextUnused(*found);
    }

    // Records only ever become used, so the scan of a list resumes where it stopped.
    int nextUnused(Records &records)
    {
        while (records.firstUnused < records.indexes.size()) {
            const int index = records.indexes.at(records.firstUnused);
            if (!m_used[static_cast<std::size_t>(index)])
                return index;
            ++records.firstUnused;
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

    Records *childrenOf(qint32 number)
    {
        const auto found = m_byParent.find(number);
        return found == m_byParent.end() ? nullptr : &*found;
    }

    // The first series built with a number takes every unused record below that number; a
    // later one with the same number finds them used. Resuming each list where it stopped
    // gives the same tree as scanning it from the start for every series.
    void buildChildren(SeriesNode *root, qint32 rootNumber)
    {
        std::vector<Frame> stack{{root, childrenOf(rootNumber)}};
        while (!stack.empty()) {
            Frame &top = stack.back();
            const int index = top.children ? nextUnused(*top.children) : -1;
            if (index < 0) {
                stack.pop_back();
                continue;
            }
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
                stack.push_back({node, childrenOf(node->info.CoinType)});
        }
    }

    std::vector<tloadinfo> &m_records;
    SeriesTree &m_tree;
    bool m_alternate;
    std::vector<bool> m_used;
    std::vector<bool> m_walked;
    QHash<qint32, Records> m_byParent;
    QHash<qint32, Records> m_byNumber;
    QHash<qint32, int> m_unusedByNumber;
    std::size_t m_unused = 0;
    std::size_t m_lastUnused = 0; // no record from here on is unused
    QHash<qint32, SeriesNode *> m_lookup;
};

// Each series counts the coins of its own and of every series below it. A series' own coins
// are counted as they are read; this adds each count to the series above, once per series, not
// by walking up from every coin: a deep chain of series would make that the coins times the
// depth.
void addUpEntries(const SeriesTree &tree)
{
    const std::vector<SeriesNode *> order = tree.preOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (SeriesNode *parent = (*it)->parent())
            parent->info.EntryCount += (*it)->info.EntryCount;
    }
}

// A list of texts in the order first met, each once without regard to case, as a
// case-insensitive comparison tells. A real collection has thousands of distinct storage
// places: a set of folded keys replaces a search of the list for every coin, and each distinct
// stored text is looked at once.
class UniqueTexts
{
public:
    // `place`: the text's place among the shared texts of its field, or -1.
    void add(const QString &text, qsizetype place)
    {
        if (text.isEmpty())
            return;
        if (place >= 0) {
            if (place >= qsizetype(m_placesDone.size()))
                m_placesDone.resize(std::size_t(place) + 1, false);
            if (m_placesDone[std::size_t(place)])
                return;
            m_placesDone[std::size_t(place)] = true;
        }
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty())
            insert(trimmed);
    }
    QStringList take() { return std::move(m_items); }

private:
    static constexpr qsizetype kEmpty = -1;
    struct Slot {
        size_t hash = 0;
        qsizetype item = kEmpty;
    };

    // The hash of the text with every character folded, built without a new string for
    // ordinary lengths; texts that compare equal without regard to case hash alike.
    static size_t foldedHash(const QString &text)
    {
        QVarLengthArray<char16_t, 128> folded;
        const qsizetype size = text.size();
        const QChar *chars = text.constData();
        for (qsizetype i = 0; i < size; ++i) {
            char32_t c = chars[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < size && chars[i + 1].isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), chars[++i].unicode());
            c = QChar::toCaseFolded(c);
            if (QChar::requiresSurrogates(c)) {
                folded.append(QChar::highSurrogate(c));
                folded.append(QChar::lowSurrogate(c));
            } else {
                folded.append(char16_t(c));
            }
        }
        return qHash(QStringView(folded.constData(), folded.size()));
    }

    void insert(const QString &text)
    {
        if (2 * (m_items.size() + 1) > qsizetype(m_slots.size()))
            grow();
        const size_t hash = foldedHash(text);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot &slot = m_slots[i];
            if (slot.item == kEmpty) {
                slot = {hash, m_items.size()};
                m_items.append(text);
                return;
            }
            if (slot.hash == hash && m_items.at(slot.item).compare(text, Qt::CaseInsensitive) == 0)
                return;
        }
    }

    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
        const std::size_t mask = m_slots.size() - 1;
        for (const Slot &slot : old) {
            if (slot.item == kEmpty)
                continue;
            std::size_t i = slot.hash & mask;
            while (m_slots[i].item != kEmpty)
                i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

    std::vector<Slot> m_slots; // open addressing; a power of two, at most half full
    QStringList m_items;
    std::vector<bool> m_placesDone;
};

QString describeFailure(const TypedReader &in, const QString &where)
{
    return QStringLiteral("%1 at byte %2 (%3)").arg(in.errorString()).arg(in.errorOffset()).arg(where);
}

// Reads everything after the version. False with a reason when the file ends early or
// holds a value of the wrong kind.
// Reads the body of a collection file (after its version) a part at a time, so a large file
// is read in turns of the event loop.
class BodyReader
{
public:
    BodyReader(TypedReader &in, LoadedCollection &out, bool alternate)
        : m_in(in), m_out(out), m_alternate(alternate), m_start(in.position()), m_length(in.bytesLeft())
    {
    }

    // True once the body is read or reading failed (see error()).
    bool readUntil(const QDeadlineTimer &deadline);
    // Why reading failed; empty while it did not.
    const QString &error() const { return m_error; }
    int percentDone() const
    {
        return m_stage == Stage::Done || m_length <= 0 ? 100 : int((m_in.position() - m_start) * 100 / m_length);
    }

private:
    enum class Stage { Header, Coins, Done };

    bool readHeaderAndSeries();
    bool finish();
    bool fail(const QString &where)
    {
        m_error = describeFailure(m_in, where);
        m_stage = Stage::Done;
        return true;
    }

    TypedReader &m_in;
    LoadedCollection &m_out;
    const bool m_alternate;
    const qint64 m_start;
    const qint64 m_length;
    Stage m_stage = Stage::Header;
    QString m_error;
    std::optional<TreeBuilder> m_builder;
    qint32 m_coinCount = 0;
    qint32 m_nextCoin = 0;
    CoinTexts m_shared;
    UniqueTexts m_stored;
    UniqueTexts m_gradedBy;
};

bool BodyReader::readUntil(const QDeadlineTimer &deadline)
{
    if (m_stage == Stage::Header && !readHeaderAndSeries())
        return true;
    // The clock is looked at every few coins.
    constexpr qint32 kCoinsBetweenChecks = 256;
    const qint32 version = m_out.version;
    const QHash<qint32, SeriesNode *> &lookup = m_builder->lookup();
    while (m_stage == Stage::Coins) {
        const qint32 end = m_nextCoin + std::min(kCoinsBetweenChecks, m_coinCount - m_nextCoin);
        for (; m_nextCoin < end && m_in.ok(); ++m_nextCoin) {
            auto coin = std::make_unique<tCoinInfo>();
            const BoxPlaces places = readCoinRecord(m_in, version, *coin, m_shared);
            if (!m_in.ok())
                return fail(QStringLiteral("coin record %1").arg(m_nextCoin + 1));
            m_out.maxInventory = std::max(m_out.maxInventory, coin->Inventory);
            SeriesNode *node = lookup.value(coin->CoinType, nullptr);
            if (!node) {
                ++m_out.droppedCoins;
                continue;
            }
            coin->Folder = node;
            ++node->info.EntryCount;
            m_stored.add(coin->Stored, places.stored);
            m_gradedBy.add(coin->Gradedby, places.gradedBy);
            m_out.coins.push_back(std::move(coin));
        }
        if (m_nextCoin >= m_coinCount || !m_in.ok())
            return finish();
        if (deadline.hasExpired())
            return false;
    }
    return true;
}

bool BodyReader::readHeaderAndSeries()
{
    const qint32 version = m_out.version;
    const qint32 folderCount = m_in.readInteger();

    if (version >= kThemesVersion) {
        m_out.hasThemes = true;
        for (QString &name : m_out.themeNames)
            name = m_in.readString();
    }
    if (version >= kGradeScaleVersion) {
        for (auto &kind : m_out.userTitles)
            for (auto &scale : kind)
                for (QString &title : scale)
                    title = cutGradeTitle(m_in.readString());
    }
    if (version >= kUserFieldsVersion) {
        const qint32 count = m_in.readInteger();
        m_out.userFields.reserve(boundedReserve(count, m_in));
        for (qint32 i = 0; i < count && m_in.ok(); ++i) {
            auto field = std::make_unique<tUDFfield>();
            field->ID = i + 1;
            field->FieldType = m_in.readInteger();
            field->FieldLabel = m_in.readString();
            field->Length = m_in.readInteger();
            field->Options = m_in.readString();
            field->BitByte = static_cast<quint8>(m_in.readInteger() & 0xFF);
            m_out.userFields.push_back(std::move(field));
        }
    }
    if (!m_in.ok())
        return !fail(QStringLiteral("header"));

    m_out.series.reserve(boundedReserve(folderCount, m_in));
    for (qint32 i = 0; i < folderCount && m_in.ok(); ++i) {
        tloadinfo rec;
        readSeriesRecord(m_in, version, rec);
        m_out.series.push_back(std::move(rec));
    }
    if (!m_in.ok())
        return !fail(QStringLiteral("series record %1").arg(m_out.series.size()));

    m_builder.emplace(m_out.series, m_out.tree, m_alternate);
    m_builder->build();
    m_coinCount = m_in.readInteger();
    m_out.coins.reserve(boundedReserve(m_coinCount, m_in));
    m_stage = Stage::Coins;
    return true;
}

bool BodyReader::finish()
{
    if (!m_in.ok())
        return fail(QStringLiteral("coin count"));
    m_in.readListEnd();
    if (!m_in.ok())
        return fail(QStringLiteral("list end"));
    addUpEntries(m_out.tree);
    m_out.stored = m_stored.take();
    m_out.gradedBy = m_gradedBy.take();
    m_stage = Stage::Done;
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

// Runs each of `parts` in a turn of its own where a window runs them, the window's events handled
// before the first and after the last as well. None of them can be stopped: each follows from
// the one before.
void runStepByStep(CollectionSteps &steps, std::span<const std::function<void()>> parts)
{
    std::size_t turn = 0; // turn k runs part k - 1
    steps.runInTurns(
        [&](const QDeadlineTimer &) {
            if (turn > 0 && turn <= parts.size())
                parts[turn - 1]();
            return turn++ > parts.size();
        },
        [] { return 100; }, CollectionSteps::Work::Finish);
}

// Puts a fully read collection in place of the one in memory. The records change hands in the
// first step, at once; the window then follows in steps of their own.
void adopt(MainData &data, LoadedCollection &loaded, CollectionSteps &steps)
{
    const std::function<void()> parts[] = {
        [&] {
            // Views let go of the old tree before it is freed and see the new one only once
            // both the tree and its coins are in place.
            std::optional<MainData::Replacement> replacing(std::in_place, data);
            std::unique_ptr<RetiredRecords> old = data.retireAllData();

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

            steps.retire(std::move(old));
            steps.findSpecialSeries();
        },
        [&] { steps.collectionReplaced(); },
        [&] { steps.addBoxItems(loaded.stored, loaded.gradedBy); },
        [&] {
            data.DataModified = false;
            steps.captionChanged();
            data.DeletePictureList.clear();
            if (SeriesNode *first = data.Tree.firstNode())
                first->expanded = true;
            steps.collectionLoaded();
        },
    };
    runStepByStep(steps, parts);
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
    const std::function<void()> dropping[] = {[&] {
        steps.placeStatusBar();
        dropSavedPriceEntries(data);
    }};
    runStepByStep(steps, dropping);
    steps.offerNewCoinTypes(); // may ask the user: not within a run of turns
    const std::function<void()> reading[] = {
        [&] { result.notices = LoadPricesFromFile(data); },
        [&] {
            steps.favoritesChanged();
            steps.repaint();
        },
    };
    runStepByStep(steps, reading);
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

CollectionFileWriter::CollectionFileWriter(const MainData &data)
    : m_data(data)
{
}

bool CollectionFileWriter::writeUntil(QByteArray &out, const QDeadlineTimer &deadline)
{
    TypedWriter writer(out);
    if (m_stage == Stage::Start) {
        m_series = m_data.Tree.preOrder();
        writer.writeListBegin();
        writer.writeInteger(kCollectionVersion);
        writer.writeInteger(static_cast<qint32>(m_series.size()));
        for (const QString &name : m_data.ThemeNames)
            writer.writeString(name);
        for (int kind = 0; kind < 2; ++kind)
            for (int scale = 1; scale <= kUserScales; ++scale)
                for (int grade = 0; grade < kGradeCount; ++grade)
                    writer.writeString(m_data.GradeTitles3D[kind][scale][grade + 1]);
        writer.writeInteger(static_cast<qint32>(m_data.UDFlist.size()));
        for (const auto &field : m_data.UDFlist) {
            writer.writeInteger(field->FieldType);
            writer.writeString(field->FieldLabel);
            writer.writeInteger(field->Length);
            writer.writeString(field->Options);
            writer.writeInteger(field->BitByte);
        }
        m_stage = Stage::Series;
    }
    // The clock and the piece's size are looked at every few records.
    constexpr std::size_t kRecordsBetweenChecks = 256;
    const auto enough = [&] { return out.size() >= kPieceBytes || deadline.hasExpired(); };
    while (m_stage == Stage::Series) {
        const std::size_t end = std::min(m_series.size(), m_next + kRecordsBetweenChecks);
        for (; m_next < end; ++m_next)
            writeSeriesRecord(writer, *m_series[m_next]);
        if (m_next == m_series.size()) {
            writer.writeInteger(static_cast<qint32>(m_data.CoinList.size()));
            m_stage = Stage::Coins;
            m_next = 0;
        }
        if (enough())
            return false;
    }
    while (m_stage == Stage::Coins) {
        const std::size_t end = std::min(m_data.CoinList.size(), m_next + kRecordsBetweenChecks);
        for (; m_next < end; ++m_next)
            writeCoinRecord(writer, *m_data.CoinList[m_next]);
        if (m_next == m_data.CoinList.size()) {
            writer.writeListEnd();
            m_stage = Stage::Done;
            break;
        }
        if (enough())
            return false;
    }
    return true;
}

int CollectionFileWriter::percentDone() const
{
    const std::size_t records = m_series.size() + m_data.CoinList.size();
    if (m_stage == Stage::Done || records == 0)
        return 100;
    const std::size_t written = m_stage == Stage::Coins ? m_series.size() + m_next : m_stage == Stage::Series ? m_next : 0;
    return static_cast<int>(written * 100 / records);
}

QByteArray collectionBytes(const MainData &data)
{
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(64 * 1024 + data.CoinList.size() * 160));
    CollectionFileWriter writer(data);
    QByteArray piece;
    for (bool done = false; !done;) {
        piece.resize(0); // keeps its room for the next piece
        done = writer.writeUntil(piece, QDeadlineTimer(QDeadlineTimer::Forever));
        bytes += piece;
    }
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
    BodyReader body(in, loaded, data.Alternate);
    while (!body.readUntil(QDeadlineTimer(QDeadlineTimer::Forever))) {
    }
    if (!body.error().isEmpty()) {
        result.error = body.error();
        return result;
    }
    CollectionSteps none;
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
    // The file is read and its records made in turns; the collection in memory stays until
    // the whole file was read, and so it does when the user stops the reading.
    QFile file(data.LastFileName);
    WholeFileReader fileReader(file);
    if (!fileReader.start(&result.error, kMaxCollectionFileSize)) {
        finishLoad(data, steps, result);
        return result;
    }
    QByteArray bytes;
    TypedReader in(bytes);
    LoadedCollection loaded;
    std::optional<BodyReader> body;
    bool badStart = false;
    const bool ran = steps.runInTurns(
        [&](const QDeadlineTimer &deadline) {
            if (!body) {
                while (!fileReader.readPiece()) {
                    if (deadline.hasExpired())
                        return false;
                }
                if (fileReader.failed()) {
                    result.error = fileReader.error();
                    return true;
                }
                bytes = fileReader.take();
                in = TypedReader(bytes);
                const Start start = readStart(in, loaded.version);
                if (start != Start::Ok) {
                    badStart = start == Start::BadStart;
                    result.error = badStart ? QStringLiteral("not an Orrindel database")
                                            : QStringLiteral("unknown file version %1").arg(loaded.version);
                    return true;
                }
                body.emplace(in, loaded, data.Alternate);
            }
            if (!body->readUntil(deadline))
                return false;
            result.error = body->error();
            return true;
        },
        // The file's bytes are a fifth of the work.
        [&] { return body ? 20 + body->percentDone() * 4 / 5 : fileReader.percentDone() / 5; },
        CollectionSteps::Work::Load);
    if (!ran) {
        result.stopped = true; // nothing changed, so nothing is read again
        return result;
    }
    if (badStart)
        return result; // nothing else runs
    if (!result.error.isEmpty()) {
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
    QSaveFile targetFile(target);
    SafeFileWriter out(targetFile);
    if (!out.open(&result.error))
        return finish();
    // The backup gets the same bytes as they are made; it is put in place only after the
    // collection file, so a failed save leaves both as they were.
    QSaveFile backupFile(BackupFileName(QFileInfo(target).fileName()));
    SafeFileWriter backup(backupFile);
    bool backupWriting = backup.open(&result.backupError);
    CollectionFileWriter writer(data);
    QByteArray piece;
    bool failed = false;
    // Once written, both files are synced in the background while the turns go on: the commits
    // then find little to wait for.
    enum Synced : quint64 { Collection, Backup };
    BackgroundSyncs syncs;
    bool written = false;
    const bool ran = steps.runInTurns(
        [&](const QDeadlineTimer &deadline) {
            if (written) {
                // A turn without an end (no window) waits in steps of a tenth of a second.
                const qint64 remaining = deadline.remainingTime();
                const int waitMs = remaining < 0 ? 100 : int(remaining);
                for (const auto &[key, errorNumber] : syncs.finished(waitMs)) {
                    if (key == Collection)
                        failed = !out.synced(errorNumber, &result.error) || failed;
                    else if (backupWriting && !backup.synced(errorNumber, &result.backupError))
                        backupWriting = false;
                }
                return failed || syncs.running() == 0;
            }
            piece.resize(0); // keeps its room for the next piece
            const bool made = writer.writeUntil(piece, deadline);
            if (!out.write(piece, &result.error)) {
                failed = true;
                return true;
            }
            if (backupWriting && !backup.write(piece, &result.backupError))
                backupWriting = false;
            if (!made)
                return false;
            written = true;
            out.keepReplaced();
            if (!out.startSync(syncs, Collection, &result.error)) {
                failed = true;
                return true;
            }
            if (backupWriting) {
                backup.keepReplaced();
                backupWriting = backup.startSync(syncs, Backup, &result.backupError);
            }
            return false;
        },
        [&writer] { return writer.percentDone(); }, CollectionSteps::Work::Save);
    if (!ran) {
        result.stopped = true;
        return finish();
    }
    if (failed || !out.commit(&result.error))
        return finish();
    // The name changes only once the file is there, so a failed "save as" keeps the old one.
    data.LastFileName = target;
    data.DataModified = false;
    steps.captionChanged();
    result.ok = true;

    if (!backupWriting || !backup.commit(&result.backupError))
        qCWarning(lcCollection) << "backup not written:" << result.backupError;
    // The files replaced are freed in turns of their own.
    steps.runInTurns([&](const QDeadlineTimer &deadline) { return out.releaseReplaced(deadline) && backup.releaseReplaced(deadline); },
                     [] { return 100; }, CollectionSteps::Work::Finish);
    steps.captionChanged();
    steps.recordLastFile();
    return finish();
}
