/*
 * Builds a large, repeatable collection in a MainData for tests and benchmarks from one
 * QRandomGenerator seeded by the shape. The series tree is made first (root, countries, then
 * series under random countries), followed by a pool of storage places and a pool of graders, and
 * then the coins, each tied to one leaf series. Every random draw comes from the same generator in
 * a fixed order, so inserting, removing or reordering any draw changes every later value for the
 * same seed. largestSyntheticSeries finds the series with the most coins afterwards by counting
 * coin folders.
 */
#include "synthetic_collection.h"

#include "collection/main_data.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace {

const char *const kCountries[] = {
    "United States", "Canada", "Mexico", "United Kingdom", "Germany", "France", "Italy", "Spain",
    "Australia", "Japan", "China", "India", "Brazil", "South Africa", "Switzerland", "Austria",
    "Netherlands", "Belgium", "Sweden", "Norway", "Denmark", "Ireland", "Portugal", "Greece",
    "Poland", "Czechoslovakia", "Hungary", "Russia", "Israel", "Egypt", "New Zealand", "Argentina",
    "Chile", "Peru", "Colombia", "Philippines", "Thailand", "Korea", "Turkey", "Iceland"};
const char *const kDenominations[] = {"Cent", "Nickel", "Dime", "Quarter", "Half Dollar",
                                      "Dollar", "Penny", "Pound", "Euro", "Franc", "Mark",
                                      "Peso", "Yen", "Rupee", "Rand", "Shilling", "Crown",
                                      "Florin", "Kroner", "Lira", "Drachma", "Centavos"};
const char *const kTypes[] = {"Indian Head", "Lincoln Wheat", "Lincoln Memorial", "Buffalo",
                              "Jefferson", "Mercury", "Roosevelt", "Washington", "Walking Liberty",
                              "Franklin", "Kennedy", "Morgan", "Peace", "Eisenhower",
                              "Sacagawea", "Commemorative", "Bullion", "Proof Set", "Britannia",
                              "Maple Leaf", "Krugerrand", "Vreneli", "Seated Liberty", "Barber",
                              "Standing Liberty", "Capped Bust", "Trade", "Shield", "Liberty Head"};
const char *const kVarieties[] = {"", "", "", "", "", "Large date", "Small date", "DDO", "RPM",
                                  "Type 2", "Close AM", "Wide AM", "No FG", "Doubled die reverse",
                                  "Over date 8/7", "Proof-like"};

// Mint marks and mint names as collectors type them; the case varies between entries.
const char *const kMints[] = {
    "", "", "", "P", "D", "S", "CC", "O", "W", "C", "M", "Mo", "Pi", "Zs", "Go", "A", "B", "D",
    "F", "G", "J", "H", "KN", "Heaton", "Royal Mint", "Llantrisant", "Tower Hill", "Paris",
    "Utrecht", "Kremnica", "Ottawa", "Perth", "Melbourne", "Sydney", "Bombay", "Calcutta",
    "Pretoria", "Berlin (A)", "Munich (D)", "Stuttgart (F)", "Karlsruhe (G)", "Hamburg (J)",
    "Vienna", "Kongsberg", "Copenhagen", "Madrid", "Rome (R)", "Mexico City", "Lima", "Santiago"};

const char *const kGraderNames[] = {
    "PCGS", "NGC", "ANACS", "ICG", "PCI", "SEGS", "PMG", "CGA", "Self", "Dealer", "Heritage",
    "Stack's", "Bowers", "Teletrade", "Coin club", "Grandfather", "Local shop", "Estate sale",
    "Show dealer", "Mail bid", "eBay seller", "Raw", "Unknown", "Friend"};
const char *const kGraderSuffixes[] = {"", "", "", "", " (CAC)", " old holder", " rattler",
                                       " regrade", " Secure", " gold shield", " OGH",
                                       " - crossed over", " details", " first generation"};

const char *const kNoteOpenings[] = {
    "Bought at the spring show", "Traded for two Morgans", "From the estate of an old collector",
    "Inherited from grandfather's collection", "Found in circulation", "Mail bid sale lot",
    "Purchased from a local dealer", "Club auction", "Gift for my birthday", "Roll search find",
    "Upgraded from the old album", "Picked out of a bulk lot", "Bought online"};
const char *const kNoteDetails[] = {
    "nice toning on the reverse", "slight rim ding at 3 o'clock", "kept in original envelope",
    "cleaned long ago", "strong strike, full bands", "weak date", "light hairlines",
    "original skin", "dipped but attractive", "tiny scratch in the field", "proof-like fields",
    "hand-written ticket with it", "dealer's note on the flip", "with the box and papers",
    "carbon spot near the rim", "Café au lait toning", "better than the slab grade",
    "needs a new holder", "mint-state luster"};
const char *const kNoteEndings[] = {"Keep for the set until a better one turns up at a fair price.",
                                    "Check the price guide next year.",
                                    "Do not sell.", "Candidate for regrading.",
                                    "Compare with the one in the safe.", "Insured.", ""};

// Draws one entry with equal odds; repeated entries in a table, such as the empty strings, make
// that value proportionally more likely.
template <std::size_t N>
const char *pick(QRandomGenerator &rng, const char *const (&items)[N])
{
    return items[rng.bounded(static_cast<quint32>(N))];
}

int below(QRandomGenerator &rng, int n)
{
    // Returns a value in 0..n-1, or 0 when n is zero or negative, because bounded takes an
    // unsigned bound.
    return n > 0 ? static_cast<int>(rng.bounded(static_cast<quint32>(n))) : 0;
}

// An index into a pool of `n`, the first ones chosen far more often, as a real collection
// keeps most coins in a few albums.
int skewed(QRandomGenerator &rng, int n)
{
    // u squared crowds the index toward zero: for n = 100, any u below 0.5 gives an index below
    // 25, so the first quarter of the pool gets half the picks.
    const double u = rng.generateDouble();
    return std::min(n - 1, static_cast<int>(n * u * u));
}

// The same text as a collector might type it another time.
QString varyCase(QRandomGenerator &rng, const QString &text)
{
    // Returns lower case 1 time in 12, upper case 1 time in 12, and the text as given the other 10
    // times.
    switch (rng.bounded(12)) {
    case 0:
        return text.toLower();
    case 1:
        return text.toUpper();
    default:
        return text;
    }
}

QStringList storagePool(QRandomGenerator &rng, int count)
{
    QStringList pool;
    QSet<QString> seen;
    pool.reserve(count);
    // Each shape can give far more distinct places than asked for, so the loop ends quickly.
    while (pool.size() < count) {
        QString place;
        // Picks one of eight place shapes with equal odds; the last case serves both 7 and any
        // other value.
        switch (rng.bounded(8)) {
        case 0:
            place = QStringLiteral("Album %1, page %2").arg(1 + below(rng, 60)).arg(1 + below(rng, 64));
            break;
        case 1:
            place = QStringLiteral("Dansco 7070 #%1 slot %2").arg(1 + below(rng, 30)).arg(1 + below(rng, 90));
            break;
        case 2:
            place = QStringLiteral("Safe deposit box %1, tray %2").arg(1 + below(rng, 9)).arg(QChar(u'A' + below(rng, 8)));
            break;
        case 3:
            place = QStringLiteral("2x2 box %1, row %2, slot %3")
                        .arg(1 + below(rng, 40)).arg(1 + below(rng, 6)).arg(1 + below(rng, 50));
            break;
        case 4:
            place = QStringLiteral("Slab box %1/%2").arg(QChar(u'A' + below(rng, 26))).arg(1 + below(rng, 40));
            break;
        case 5:
            place = QStringLiteral("Lighthouse binder %1, sheet %2, pocket %3")
                        .arg(1 + below(rng, 20)).arg(1 + below(rng, 40)).arg(1 + below(rng, 20));
            break;
        case 6:
            place = QStringLiteral("Bank vault envelope %1").arg(100 + below(rng, 900));
            break;
        default:
            place = QStringLiteral("Whitman folder %1 (%2)")
                        .arg(1 + below(rng, 300))
                        .arg(QString::fromLatin1(pick(rng, kTypes)));
            break;
        }
        // Dedupes on the case-folded text, so the pool holds `count` places that differ beyond
        // case; the case variations come later from varyCase.
        const QString key = place.toCaseFolded();
        if (!seen.contains(key)) {
            seen.insert(key);
            pool.append(place);
        }
    }
    return pool;
}

QStringList graderPool()
{
    QStringList pool;
    // Gives 24 names times 10 suffixed forms plus the bare name, 264 entries in all. The empty
    // suffixes are skipped here, so they add no extra bare entries. Each name's suffixed forms
    // come before its bare form, so skewed favours the first name's variants.
    for (const char *name : kGraderNames) {
        for (const char *suffix : kGraderSuffixes) {
            if (*suffix)
                pool.append(QString::fromLatin1(name) + QString::fromLatin1(suffix));
        }
        pool.append(QString::fromLatin1(name));
    }
    return pool;
}

QString makeNote(QRandomGenerator &rng, int serial)
{
    // 4 in 10 notes are empty, 1 in 10 is a bare opening with a full stop, and the rest fall
    // through to the long form below.
    switch (rng.bounded(10)) {
    case 0:
    case 1:
    case 2:
    case 3:
        return {};
    case 4:
        return QString::fromLatin1(pick(rng, kNoteOpenings)) + QLatin1Char('.');
    default:
        break;
    }
    QString note = QString::fromLatin1(pick(rng, kNoteOpenings));
    // The year falls in 1970..2024 and the price in 1..2500.
    note += QStringLiteral(" in %1 for $%2").arg(1970 + below(rng, 55)).arg(1 + below(rng, 2500));
    const int details = 1 + below(rng, 4);
    for (int i = 0; i < details; ++i) {
        note += QStringLiteral("; ");
        // Uses fromUtf8, not fromLatin1, because one detail holds a non-ASCII letter.
        note += QString::fromUtf8(pick(rng, kNoteDetails));
    }
    note += QStringLiteral(". ");
    note += QString::fromLatin1(pick(rng, kNoteEndings));
    // Adds the serial to 1 note in 3, which makes most long notes distinct.
    if (rng.bounded(3) == 0)
        note += QStringLiteral(" Lot %1.").arg(serial);
    // Drops the trailing space left when the ending picked is the empty one and no lot number
    // follows.
    return note.trimmed();
}

} // namespace

SyntheticShape realisticCollectionShape()
{
    SyntheticShape shape;
    shape.coinCount = 100000;
    shape.seriesCount = 2000;
    shape.largestSeriesCoins = 20000;
    shape.storagePlaces = 7000;
    shape.seed = 42;
    return shape;
}

SyntheticShape realisticCollectionShape(int coinCount)
{
    SyntheticShape shape = realisticCollectionShape();
    // The scale factor against the 100,000-coin shape. With 10,000 coins the factor is 0.1, giving
    // 200 series, a 2,000-coin large series and 700 places. With 10 coins it gives 2 series, a
    // 2-coin large series and 1 place.
    const double factor = double(std::max(1, coinCount)) / shape.coinCount;
    shape.coinCount = std::max(1, coinCount);
    // At least 2 series, so the tree has a country under the root.
    shape.seriesCount = std::max(2, int(shape.seriesCount * factor));
    shape.largestSeriesCoins = int(shape.largestSeriesCoins * factor);
    // The pool of place names holds some 40,000 distinct ones: a large stock stays well below.
    shape.storagePlaces = std::clamp(int(shape.storagePlaces * factor), 1, 20000);
    return shape;
}

void makeSyntheticCollection(MainData &data, int coinCount, int seriesCount, unsigned seed)
{
    // The other fields keep the struct's defaults; largestSeriesCoins stays 0, so coins spread
    // evenly over the leaves.
    SyntheticShape shape;
    shape.coinCount = coinCount;
    shape.seriesCount = seriesCount;
    shape.seed = seed;
    makeSyntheticCollection(data, shape);
}

void makeSyntheticCollection(MainData &data, const SyntheticShape &shape)
{
    QRandomGenerator rng(shape.seed);
    // Clears everything first, so the result depends only on the shape and no earlier contents
    // survive.
    data.ClearAllData();
    data.clearCollectionReferences();
    data.UDFlist.clear();

    for (const char *label : {"Certificate", "Pedigree", "Bought from"}) {
        auto field = std::make_unique<tUDFfield>();
        // The three fields get IDs 1, 2 and 3 because UDFlist was just cleared.
        field->ID = static_cast<qint32>(data.UDFlist.size() + 1);
        field->FieldLabel = QString::fromLatin1(label);
        field->Length = 40;
        data.UDFlist.push_back(std::move(field));
    }

    SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
    root->info.CoinType = 1;
    std::vector<SeriesNode *> leaves;
    std::vector<SeriesNode *> countries;
    qint32 nextNumber = 1000;
    int made = 1;
    // `made` starts at 1 for the root, so the tree ends with exactly seriesCount nodes.
    while (made < shape.seriesCount) {
        // The first pass always makes a country; after that, 1 pass in 20 makes another one.
        // Country names may repeat, but each pick becomes its own node.
        const bool newCountry = countries.empty() || rng.bounded(20) == 0;
        if (newCountry) {
            SeriesNode *country = data.Tree.addNode(root, QString::fromLatin1(pick(rng, kCountries)));
            // Countries are numbered 1000, 2000, 3000 and so on.
            country->info.CoinType = nextNumber;
            nextNumber += 1000;
            countries.push_back(country);
            ++made;
            continue;
        }
        SeriesNode *parent = countries[rng.bounded(static_cast<quint32>(countries.size()))];
        SeriesNode *series = data.Tree.addNode(
            parent, QStringLiteral("%1 %2").arg(QString::fromLatin1(pick(rng, kTypes)),
                                                QString::fromLatin1(pick(rng, kDenominations))));
        tnodeinfo &info = series->info;
        // A series takes its country's number plus its row plus 1: the third series under country
        // 3000 sits at row 2 and becomes 3003.
        info.CoinType = parent->info.CoinType + static_cast<qint32>(series->row()) + 1;
        info.FaceValue = static_cast<qint32>(rng.bounded(20));
        info.CoinShape = static_cast<quint8>(rng.bounded(6));
        // Gives values from 10.0 to 34.75 in steps of 0.25.
        info.Measure1 = static_cast<float>(rng.bounded(100)) / 4.0f + 10.0f;
        info.Themes = static_cast<qint32>(rng.bounded(1u << 17));
        info.Bio = QStringLiteral("Struck from %1 to %2.").arg(1900 + rng.bounded(100)).arg(2000 + rng.bounded(25));
        // Only series under countries are leaves; a country that received no series gets no coins.
        leaves.push_back(series);
        ++made;
    }
    // With seriesCount 2 or less no series exists, so all coins go to the root.
    if (leaves.empty())
        leaves.push_back(root);

    // No more places than coins: a small collection is built quickly.
    const QStringList places = storagePool(rng, std::clamp(shape.storagePlaces, 1, std::max(1, shape.coinCount)));
    const QStringList graders = graderPool();
    // The large series is the first leaf: near the top of the tree, as a collector's main set.
    SeriesNode *largest = shape.largestSeriesCoins > 0 ? leaves.front() : nullptr;
    // The random picks leave out the large series when there are other leaves. With a single leaf,
    // spread stays 1 and spreadFrom 0, so random picks also land on that leaf.
    const std::size_t spread = largest && leaves.size() > 1 ? leaves.size() - 1 : leaves.size();
    const std::size_t spreadFrom = leaves.size() - spread;
    // Every n-th coin goes to the large series, so its coins lie all over the list.
    const double largeStep = largest ? double(shape.coinCount) / shape.largestSeriesCoins : 0;
    double nextLarge = 0;

    data.CoinList.reserve(static_cast<std::size_t>(std::max(0, shape.coinCount)));
    for (int i = 0; i < shape.coinCount; ++i) {
        SeriesNode *node;
        // With 100,000 coins and 20,000 in the large series, largeStep is 5: coins 0, 5, 10 and so
        // on go to the large series, and the four between each pair are spread at random.
        if (largest && i >= static_cast<int>(nextLarge)) {
            node = largest;
            nextLarge += largeStep;
        } else {
            node = leaves[spreadFrom + rng.bounded(static_cast<quint32>(spread))];
        }
        auto coin = std::make_unique<tCoinInfo>();
        coin->CoinType = node->info.CoinType;
        coin->Year = 1850 + static_cast<qint32>(rng.bounded(175));
        coin->Mint = varyCase(rng, QString::fromLatin1(pick(rng, kMints)));
        coin->Variety = QString::fromLatin1(pick(rng, kVarieties));
        // Grades run from -1 to 33.
        coin->Grade = static_cast<qint32>(rng.bounded(35)) - 1;
        coin->Have = static_cast<qint32>(rng.bounded(3));
        // Need is 1 only when none is held; Have runs from 0 to 2.
        coin->Need = coin->Have ? 0 : 1;
        // 1 coin in 3 has no grader; the rest take one from the skewed pool, so a few graders
        // dominate.
        coin->Gradedby = rng.bounded(3) == 0 ? QString()
                                             : varyCase(rng, graders[skewed(rng, static_cast<int>(graders.size()))]);
        coin->Stored = varyCase(rng, places[skewed(rng, static_cast<int>(places.size()))]);
        coin->Purchased = 36000 + static_cast<qint32>(rng.bounded(10000));
        coin->PurchasePrice = Currency::fromRaw(static_cast<qint64>(rng.bounded(5000000)));
        coin->SellPrice = Currency::fromRaw(static_cast<qint64>(rng.bounded(8000000)));
        coin->Notes = makeNote(rng, i + 1);
        if (rng.bounded(4) == 0) {
            coin->Obverse = QStringLiteral("/home/collector/Pictures/coins/%1-obv.jpg").arg(i);
            coin->Reverse = QStringLiteral("/home/collector/Pictures/coins/%1-rev.jpg").arg(i);
        }
        // Inventory numbers run 1..coinCount, matching MaxInventory set after the loop.
        coin->Inventory = i + 1;
        coin->Comment = rng.bounded(10) == 0 ? QStringLiteral("Café au lait toning") : QString();
        coin->User1 = rng.bounded(50) == 0;
        // Holds three comma-separated values, one for each of the three user fields made above;
        // the common case leaves all three empty.
        coin->UDFstring = rng.bounded(3) == 0 ? QStringLiteral("%1,\"Eliasberg sale\",\"J. Smith\"").arg(1000000 + i)
                                              : QStringLiteral(",,");
        coin->Folder = node;
        // Counts the coin on its series as it is attached, as the hand-made test collections do.
        addToEntryCount(node, 1);
        data.CoinList.push_back(std::move(coin));
    }
    data.MaxInventory = shape.coinCount;
    // A freshly built collection starts as unmodified.
    data.DataModified = false;
}

SeriesNode *largestSyntheticSeries(const MainData &data)
{
    QHash<SeriesNode *, int> counts;
    SeriesNode *best = nullptr;
    int bestCount = 0;
    for (const auto &coin : data.CoinList) {
        // Counts coins per folder. A later folder replaces the current best only when its count is
        // strictly higher, so on a tie the folder that reached that count first is kept. An empty
        // coin list returns null.
        const int n = ++counts[coin->Folder];
        if (n > bestCount) {
            bestCount = n;
            best = coin->Folder;
        }
    }
    return best;
}
