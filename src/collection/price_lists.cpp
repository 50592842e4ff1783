#include "collection/price_lists.h"

#include "collection/typed_stream.h"
#include "platform/file_io.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcPrices, "orrindel.collection.prices")

namespace {

const QString kUserListName = QStringLiteral("User");
// Files whose header holds these four characters are of the first format, without a version.
const QString kFirstFormatMark = QStringLiteral("2007");
// Carriage return, a one-line notice, end-of-file mark: the header of every file written.
const QString kHeader = QStringLiteral("\rOrrindel price data file\x1a");
constexpr qint32 kOldestFormat = 1;

// Smallest possible entry: integers, empty strings, booleans and 34 one-byte pairs.
constexpr qint64 kSmallestEntry = 96;

QString fileSafeName(QString name)
{
    // A country name from a structure file must not lead out of the prices folder.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name;
}

QString pricesFile(const MainData &data, int index, const QString &extension)
{
    return Folders::programFile(QStringLiteral("Prices/") + fileSafeName(GetCountryFileName(data, index))
                                + extension);
}

// Mint marks, varieties and grade modifiers repeat from entry to entry: each distinct one is
// kept once, so a valuation comparing them finds the few texts in the cache.
struct PriceTexts {
    SharedTexts mint;
    SharedTexts variety;
    SharedTexts gm;
};

void ReadPriceEntry(TypedReader &in, qint32 version, tPriceInfo &entry, PriceTexts &shared)
{
    entry.CoinType = in.readInteger();
    entry.Year = in.readInteger();
    entry.Mint = in.readString(shared.mint);
    entry.Mintage = in.readInteger();
    entry.ProofMintage = in.readInteger();
    entry.Included = in.readBoolean();
    entry.ProofIncluded = in.readBoolean();
    entry.Variety = in.readString(shared.variety);
    entry.GM = in.readString(shared.gm);
    if (version >= kCatalogVersion)
        entry.Catalog = in.readString();
    entry.Metal = static_cast<quint8>(in.readInteger());
    entry.Content = in.readSingle();
    if (version >= kWeightVersion)
        entry.Weight = in.readSingle();
    for (int grade = 0; grade < kGradeCount; ++grade) {
        entry.Value[grade] = in.readCurrency();
        entry.NGCpop[grade] = in.readInteger();
    }
    entry.UniqueType = in.readBoolean();
}

void writePriceEntry(TypedWriter &out, const tPriceInfo &entry)
{
    out.writeInteger(entry.CoinType);
    out.writeInteger(entry.Year);
    out.writeString(entry.Mint);
    out.writeInteger(entry.Mintage);
    out.writeInteger(entry.ProofMintage);
    out.writeBoolean(entry.Included);
    out.writeBoolean(entry.ProofIncluded);
    out.writeString(entry.Variety);
    out.writeString(entry.GM);
    out.writeString(entry.Catalog);
    out.writeInteger(entry.Metal);
    out.writeSingle(entry.Content);
    out.writeSingle(entry.Weight);
    for (int grade = 0; grade < kGradeCount; ++grade) {
        out.writeCurrency(entry.Value[grade]);
        out.writeInteger(entry.NGCpop[grade]);
    }
    out.writeBoolean(entry.UniqueType);
}

QString failure(const TypedReader &in, const QString &what)
{
    return QStringLiteral("%1 at byte %2 (%3)").arg(in.errorString()).arg(in.errorOffset()).arg(what);
}

// Ounces and grams are compared in ten-thousandths, whole numbers cut toward zero.
qint64 scaledMeasure(float value)
{
    const double scaled = std::trunc(double(value) * 10000.0);
    if (!std::isfinite(scaled))
        return 0;
    return static_cast<qint64>(std::clamp(scaled, -9.0e18, 9.0e18));
}

struct MatchKey {
    qint32 coinType;
    qint32 year;
    QString mint;
    QString variety; // unpacked
    QString gm;
    bool operator==(const MatchKey &) const = default;
};

size_t qHash(const MatchKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.coinType, key.year, key.mint, key.variety, key.gm);
}

// Mint, variety and grade modifier match without regard to case; varieties as shown.
MatchKey matchKey(const tPriceInfo &entry)
{
    return {entry.CoinType, entry.Year, entry.Mint.toCaseFolded(), UnpackVariety(entry.Variety).toCaseFolded(),
            entry.GM.toCaseFolded()};
}

// Returns true when `update` changed `entry`.
bool MergePriceUpdate(tPriceInfo &entry, const tPriceInfo &update, bool takesValues)
{
    bool changed = false;
    if (update.Mintage > 0 && update.Mintage != entry.Mintage) {
        entry.Mintage = update.Mintage;
        entry.Included = update.Included;
        changed = true;
    }
    if (update.ProofMintage > 0 && update.ProofMintage != entry.ProofMintage) {
        entry.ProofMintage = update.ProofMintage;
        entry.ProofIncluded = update.ProofIncluded;
        changed = true;
    }
    if (!update.Catalog.isEmpty() && update.Catalog != entry.Catalog) {
        entry.Catalog = update.Catalog;
        changed = true;
    }
    if (update.Metal != 0 && update.Metal != entry.Metal) {
        entry.Metal = update.Metal;
        changed = true;
    }
    const qint64 content = scaledMeasure(update.Content);
    if (content > 0 && content != scaledMeasure(entry.Content)) {
        entry.Content = update.Content;
        changed = true;
    }
    const qint64 weight = scaledMeasure(update.Weight);
    if (weight > 0 && weight != scaledMeasure(entry.Weight)) {
        entry.Weight = update.Weight;
        changed = true;
    }
    if (takesValues) {
        // These lists take the update's prices whether or not they differ.
        entry.Value = update.Value;
        entry.NGCpop = update.NGCpop;
        changed = true;
    }
    return changed;
}

// Which list indexes have entries in PriceList, in one pass over it.
std::array<bool, kPriceListCount> loadedLists(const MainData &data)
{
    std::array<bool, kPriceListCount> loaded{};
    for (const auto &entry : data.PriceList)
        loaded[static_cast<std::size_t>(PriceListIndex(entry->CoinType))] = true;
    return loaded;
}

// The names of all 501 lists, with one look through CountryList.
std::array<QString, kPriceListCount> listNames(const MainData &data)
{
    std::array<QString, kPriceListCount> names;
    names.fill(kUserListName);
    std::array<bool, kPriceListCount> named{};
    for (const auto &country : data.CountryList) {
        const qint32 id = country->CountryID;
        if (id >= 0 && id < kPriceListCount && !named[static_cast<std::size_t>(id)]) {
            names[static_cast<std::size_t>(id)] = country->Name;
            named[static_cast<std::size_t>(id)] = true;
        }
    }
    return names;
}

bool sameFile(const QString &a, const QString &b)
{
    return fileSafeName(a).compare(fileSafeName(b), Qt::CaseInsensitive) == 0;
}

} // namespace

QString GetCountryFileName(const MainData &data, int index)
{
    for (const auto &country : data.CountryList) {
        if (country->CountryID == index)
            return country->Name;
    }
    return kUserListName;
}

QString priceListFile(const MainData &data, int index)
{
    return pricesFile(data, index, QStringLiteral(".QVP"));
}

QString priceUpdateFile(const MainData &data, int index)
{
    return pricesFile(data, index, QStringLiteral(".PLU"));
}

bool readPriceFile(QByteArrayView bytes, bool isUpdate, PriceFile &out, QString *error)
{
    TypedReader in(bytes);
    in.readListBegin();
    const QString header = in.readString();
    if (!in.ok()) {
        *error = failure(in, QStringLiteral("header"));
        return false;
    }
    PriceFile file;
    if (!isUpdate && header.contains(kFirstFormatMark)) {
        file.version = kOldestFormat;
    } else {
        const qint64 at = in.position();
        file.version = in.readInteger();
        if (in.ok() && (file.version < kOldestFormat || file.version > kPriceFormatVersion)) {
            *error = QStringLiteral("unknown format version %1 at byte %2").arg(file.version).arg(at);
            return false;
        }
    }
    const qint64 countAt = in.position();
    const qint32 count = in.readInteger();
    file.listIndex = in.readInteger();
    if (!in.ok()) {
        *error = failure(in, QStringLiteral("header"));
        return false;
    }
    if (count < 0) {
        *error = QStringLiteral("impossible entry count %1 at byte %2").arg(count).arg(countAt);
        return false;
    }
    // Never reserve more entries than the remaining bytes could hold.
    file.entries.reserve(static_cast<std::size_t>(std::min<qint64>(count, in.bytesLeft() / kSmallestEntry + 1)));
    PriceTexts shared;
    for (qint32 i = 0; i < count; ++i) {
        auto entry = std::make_unique<tPriceInfo>();
        ReadPriceEntry(in, file.version, *entry, shared);
        if (!in.ok()) {
            *error = failure(in, QStringLiteral("entry %1").arg(i + 1));
            return false;
        }
        file.entries.push_back(std::move(entry));
    }
    in.readListEnd();
    if (!in.ok()) {
        *error = failure(in, QStringLiteral("list end"));
        return false;
    }
    out = std::move(file);
    return true;
}

QByteArray priceFileBytes(int listIndex, const std::vector<const tPriceInfo *> &entries)
{
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(64 + entries.size() * 420));
    TypedWriter out(bytes);
    out.writeListBegin();
    out.writeString(kHeader);
    out.writeInteger(kPriceFormatVersion);
    out.writeInteger(static_cast<qint32>(entries.size()));
    out.writeInteger(listIndex);
    for (const tPriceInfo *entry : entries)
        writePriceEntry(out, *entry);
    out.writeListEnd();
    return bytes;
}

bool updatesTakeValues(const QString &countryName)
{
    const QString name = countryName.toUpper();
    return name == QLatin1String("UNITED STATES") || name == QLatin1String("UNITED STATES PAPER")
           || name == QLatin1String("COMMEMORATIVES");
}

bool mergePriceUpdates(PriceEntries &entries, PriceEntries updates, bool takesValues)
{
    // Only the entries read from the file can match: the first of equal keys wins.
    QHash<MatchKey, tPriceInfo *> fromFile;
    fromFile.reserve(static_cast<qsizetype>(entries.size()));
    // Walked backwards, so of equal keys the first entry is the one that stays.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        fromFile.insert(matchKey(**it), it->get());

    bool changed = false;
    for (auto &update : updates) {
        if (tPriceInfo *match = fromFile.value(matchKey(*update), nullptr)) {
            changed |= MergePriceUpdate(*match, *update, takesValues);
        } else {
            entries.push_back(std::move(update));
            changed = true;
        }
    }
    return changed;
}

FileNotices LoadPricesFromFile(MainData &data)
{
    FileNotices notices;
    std::array<bool, kPriceListCount> used{};
    // MarkUsedPriceLists: the first top-level series and everything below it.
    if (SeriesNode *root = data.Tree.firstNode()) {
        std::vector<const SeriesNode *> stack{root};
        while (!stack.empty()) {
            const SeriesNode *node = stack.back();
            stack.pop_back();
            used[static_cast<std::size_t>(PriceListIndex(node->info.CoinType))] = true;
            for (int i = 0; i < node->childCount(); ++i)
                stack.push_back(node->child(i));
        }
    }
    // PriceListLoaded for all lists at once. A flagged list counts as loaded even when all its
    // entries were deleted: reading it again would bring them back and drop its changes.
    std::array<bool, kPriceListCount> loaded = loadedLists(data);
    for (int i = 0; i < kPriceListCount; ++i)
        loaded[i] = loaded[i] || data.PricesModifiedArray[i];

    // The lists to read, grouped by file: the lists without a country share one, which is
    // read (and reported) once.
    const std::array<QString, kPriceListCount> names = listNames(data);
    std::vector<std::vector<int>> groups;
    QHash<QString, std::size_t> groupOf;
    for (int i = 0; i < kPriceListCount; ++i) {
        if (!used[i] || loaded[i])
            continue;
        const QString key = fileSafeName(names[i]).toCaseFolded();
        const auto found = groupOf.constFind(key);
        if (found == groupOf.constEnd()) {
            groupOf.insert(key, groups.size());
            groups.push_back({i});
        } else {
            groups[*found].push_back(i);
        }
    }

    std::array<PriceEntries, kPriceListCount> read;
    for (const std::vector<int> &group : groups) {
        const QString &name = names[group.front()];
        const QString listPath = priceListFile(data, group.front());
        if (!QFileInfo(listPath).isFile())
            continue;
        QByteArray bytes;
        QString error;
        PriceFile list;
        if (!readWholeFile(listPath, bytes, &error, kMaxPriceFileSize) || !readPriceFile(bytes, false, list, &error)) {
            qCWarning(lcPrices) << "price list not loaded:" << listPath << error;
            notices.append({FileNotice::Kind::Unreadable, listPath, name, error});
            continue;
        }
        std::array<bool, kPriceListCount> inGroup{};
        for (int i : group) {
            inGroup[i] = true;
            data.PricesModifiedArray[i] = false;
        }
        // Each list takes only its own entries from the file.
        for (auto &entry : list.entries) {
            const int i = PriceListIndex(entry->CoinType);
            if (inGroup[i])
                read[i].push_back(std::move(entry));
        }

        const QString updatePath = priceUpdateFile(data, group.front());
        if (!QFileInfo(updatePath).isFile())
            continue;
        PriceFile update;
        if (!readWholeFile(updatePath, bytes, &error, kMaxPriceFileSize) || !readPriceFile(bytes, true, update, &error)) {
            // The lists themselves are whole; the update stays in place for a later load.
            qCWarning(lcPrices) << "price update not merged:" << updatePath << error;
            notices.append({FileNotice::Kind::Unreadable, updatePath, name, error});
            continue;
        }
        std::array<PriceEntries, kPriceListCount> updates;
        bool forOtherLists = false;
        for (auto &entry : update.entries) {
            const int i = PriceListIndex(entry->CoinType);
            if (inGroup[i])
                updates[i].push_back(std::move(entry));
            else
                forOtherLists = true;
        }
        bool changed = false;
        for (int i : group) {
            if (!updates[i].empty() && mergePriceUpdates(read[i], std::move(updates[i]), updatesTakeValues(name))) {
                data.PricesModifiedArray[i] = true;
                changed = true;
            }
        }
        // An update is done with once it changed nothing; one that still holds entries of
        // lists not loaded now stays for them.
        if (!changed && !forOtherLists && !QFile::remove(updatePath))
            qCWarning(lcPrices) << "price update not removed:" << updatePath;
    }
    for (PriceEntries &entries : read) {
        data.PriceList.reserve(data.PriceList.size() + entries.size());
        for (auto &entry : entries)
            data.PriceList.push_back(std::move(entry));
    }
    data.pricesChanged();
    data.PricesModified = std::any_of(data.PricesModifiedArray.begin(), data.PricesModifiedArray.end(),
                                      [](bool flag) { return flag; });
    return notices;
}

FileNotices SavePricesToFile(MainData &data, PriceSaveSteps &steps)
{
    FileNotices notices;
    auto &flags = data.PricesModifiedArray;
    const bool anyFlag = std::any_of(flags.begin(), flags.end(), [](bool flag) { return flag; });
    if (data.PriceList.empty() && !anyFlag)
        return notices;
    if (data.PriceList.size() > 1) {
        steps.ResortPrices();
        data.pricesChanged(); // the sort may have changed which entry comes first
    }

    // The entries of each list, in PriceList order, gathered in one pass.
    std::array<std::vector<const tPriceInfo *>, kPriceListCount> byList;
    for (const auto &entry : data.PriceList)
        byList[static_cast<std::size_t>(PriceListIndex(entry->CoinType))].push_back(entry.get());
    const std::array<QString, kPriceListCount> names = listNames(data);
    std::array<bool, kPriceListCount> done{};

    for (int i = 0; i < kPriceListCount; ++i) {
        if (!flags[i] || done[i])
            continue;
        const QString &name = names[i];
        const QString path = priceListFile(data, i);
        // Lists that share this file. Each one in memory (loaded, or flagged with all its
        // entries deleted) is written from there; the others are copied from the old file.
        std::array<bool, kPriceListCount> sharing{};
        std::array<bool, kPriceListCount> fromMemory{};
        bool keepsOld = false;
        for (int j = 0; j < kPriceListCount; ++j) {
            if (!sameFile(names[j], name))
                continue;
            sharing[j] = true;
            done[j] = true;
            fromMemory[j] = flags[j] || !byList[j].empty();
            keepsOld = keepsOld || !fromMemory[j];
        }
        PriceFile old;
        if (keepsOld && QFileInfo(path).isFile()) {
            QByteArray bytes;
            QString error;
            if (!readWholeFile(path, bytes, &error, kMaxPriceFileSize) || !readPriceFile(bytes, false, old, &error)) {
                // Writing now would drop the entries of the lists only the file holds: the file
                // stays as it is and this list stays flagged for a later save.
                qCWarning(lcPrices) << "shared price list not read, not rewritten:" << path << error;
                notices.append({FileNotice::Kind::NotWritten, path, name,
                                QStringLiteral("The price list \"%1\" was not saved: the file it shares with other "
                                               "lists could not be read whole (%2). The file was left unchanged.")
                                    .arg(name, error)});
                continue;
            }
        }
        std::array<std::vector<const tPriceInfo *>, kPriceListCount> kept;
        for (const auto &entry : old.entries) {
            const int j = PriceListIndex(entry->CoinType);
            if (sharing[j] && !fromMemory[j])
                kept[static_cast<std::size_t>(j)].push_back(entry.get());
        }
        std::vector<const tPriceInfo *> entries;
        for (int j = 0; j < kPriceListCount; ++j) {
            if (!sharing[j])
                continue;
            const auto &part = fromMemory[j] ? byList[j] : kept[j];
            entries.insert(entries.end(), part.begin(), part.end());
        }

        steps.savingList(name);
        QString error;
        QDir().mkpath(QFileInfo(path).path());
        if (!writeFileSafely(path, priceFileBytes(i, entries), &error)) {
            qCWarning(lcPrices) << "price list not written:" << error;
            notices.append({FileNotice::Kind::NotWritten, path, name, error});
            continue; // its lists keep their flags
        }
        for (int j = 0; j < kPriceListCount; ++j) {
            if (fromMemory[j])
                flags[j] = false;
        }
    }
    data.PricesModified = std::any_of(flags.begin(), flags.end(), [](bool flag) { return flag; });
    steps.pricesSaved();
    return notices;
}

FileNotices SavePricesToFile(MainData &data)
{
    PriceSaveSteps none;
    return SavePricesToFile(data, none);
}
