#include "synthetic_collection.h"

#include "collection/main_data.h"

#include <QRandomGenerator>

namespace {

const char *const kCountries[] = {"United States", "Canada", "Mexico", "United Kingdom",
                                  "Germany", "France", "Italy", "Spain", "Australia", "Japan",
                                  "China", "India", "Brazil", "South Africa", "Switzerland"};
const char *const kDenominations[] = {"Cent", "Nickel", "Dime", "Quarter", "Half Dollar",
                                      "Dollar", "Penny", "Pound", "Euro", "Franc", "Mark",
                                      "Peso", "Yen", "Rupee", "Rand"};
const char *const kTypes[] = {"Indian Head", "Lincoln Wheat", "Lincoln Memorial", "Buffalo",
                              "Jefferson", "Mercury", "Roosevelt", "Washington", "Walking Liberty",
                              "Franklin", "Kennedy", "Morgan", "Peace", "Eisenhower",
                              "Sacagawea", "Commemorative", "Bullion", "Proof Set"};
const char *const kMints[] = {"", "P", "D", "S", "CC", "O", "W", "A", "F", "J"};
const char *const kVarieties[] = {"", "", "", "Large date", "Small date", "DDO", "RPM",
                                  "Type 2", "Close AM", "Wide AM", "No FG"};
const char *const kStored[] = {"Album 1", "Album 2", "Safe deposit box", "Dansco 7070",
                               "Slab box A", "Folder", "2x2 box 3"};
const char *const kGraders[] = {"", "", "PCGS", "NGC", "ANACS", "ICG"};
const char *const kNotes[] = {
    "", "", "Bought at the spring show.", "Nice toning on the reverse; slight rim ding at 3 o'clock.",
    "Inherited from grandfather's collection, kept in original envelope with his notes.",
    "Cleaned long ago. Keep for the set until a better one turns up at a fair price."};

template <std::size_t N>
const char *pick(QRandomGenerator &rng, const char *const (&items)[N])
{
    return items[rng.bounded(static_cast<quint32>(N))];
}

} // namespace

void makeSyntheticCollection(MainData &data, int coinCount, int seriesCount, unsigned seed)
{
    QRandomGenerator rng(seed);
    data.ClearAllData();
    data.clearCollectionReferences();
    data.UDFlist.clear();

    for (const char *label : {"Certificate", "Pedigree", "Bought from"}) {
        auto field = std::make_unique<tUDFfield>();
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
    while (made < seriesCount) {
        SeriesNode *parent = root;
        const bool newCountry = countries.empty() || rng.bounded(20) == 0;
        if (newCountry) {
            SeriesNode *country = data.Tree.addNode(root, QString::fromLatin1(pick(rng, kCountries)));
            country->info.CoinType = nextNumber;
            nextNumber += 1000;
            countries.push_back(country);
            ++made;
            continue;
        }
        parent = countries[rng.bounded(static_cast<quint32>(countries.size()))];
        SeriesNode *series = data.Tree.addNode(
            parent, QStringLiteral("%1 %2").arg(QString::fromLatin1(pick(rng, kTypes)),
                                                QString::fromLatin1(pick(rng, kDenominations))));
        tnodeinfo &info = series->info;
        info.CoinType = parent->info.CoinType + static_cast<qint32>(series->row()) + 1;
        info.FaceValue = static_cast<qint32>(rng.bounded(20));
        info.CoinShape = static_cast<quint8>(rng.bounded(6));
        info.Measure1 = static_cast<float>(rng.bounded(100)) / 4.0f + 10.0f;
        info.Themes = static_cast<qint32>(rng.bounded(1u << 17));
        info.Bio = QStringLiteral("Struck from %1 to %2.").arg(1900 + rng.bounded(100)).arg(2000 + rng.bounded(25));
        leaves.push_back(series);
        ++made;
    }
    if (leaves.empty())
        leaves.push_back(root);

    data.CoinList.reserve(static_cast<std::size_t>(coinCount));
    for (int i = 0; i < coinCount; ++i) {
        SeriesNode *node = leaves[rng.bounded(static_cast<quint32>(leaves.size()))];
        auto coin = std::make_unique<tCoinInfo>();
        coin->CoinType = node->info.CoinType;
        coin->Year = 1850 + static_cast<qint32>(rng.bounded(175));
        coin->Mint = QString::fromLatin1(pick(rng, kMints));
        coin->Variety = QString::fromLatin1(pick(rng, kVarieties));
        coin->Grade = static_cast<qint32>(rng.bounded(35)) - 1;
        coin->Have = static_cast<qint32>(rng.bounded(3));
        coin->Need = coin->Have ? 0 : 1;
        coin->Gradedby = QString::fromLatin1(pick(rng, kGraders));
        coin->Stored = QString::fromLatin1(pick(rng, kStored));
        coin->Purchased = 36000 + static_cast<qint32>(rng.bounded(10000));
        coin->PurchasePrice = Currency::fromRaw(static_cast<qint64>(rng.bounded(5000000)));
        coin->SellPrice = Currency::fromRaw(static_cast<qint64>(rng.bounded(8000000)));
        coin->Notes = QString::fromLatin1(pick(rng, kNotes));
        if (rng.bounded(4) == 0) {
            coin->Obverse = QStringLiteral("/home/collector/Pictures/coins/%1-obv.jpg").arg(i);
            coin->Reverse = QStringLiteral("/home/collector/Pictures/coins/%1-rev.jpg").arg(i);
        }
        coin->Inventory = i + 1;
        coin->Comment = rng.bounded(10) == 0 ? QStringLiteral("Café au lait toning") : QString();
        coin->User1 = rng.bounded(50) == 0;
        coin->UDFstring = rng.bounded(3) == 0 ? QStringLiteral("%1,\"Eliasberg sale\",\"J. Smith\"").arg(1000000 + i)
                                              : QStringLiteral(",,");
        coin->Folder = node;
        addToEntryCount(node, 1);
        data.CoinList.push_back(std::move(coin));
    }
    data.MaxInventory = coinCount;
    data.DataModified = false;
}
