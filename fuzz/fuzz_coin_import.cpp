// Hands raw bytes to the coin import reader as an import file against a small collection
// (two folders with the same series number, coins 1 to 4, a check-box, a date and a text
// field), then accepts what it read: every coin must be well formed, and afterwards each
// folder counts its coins exactly and no item number is held twice.
#include "catalogue/coin_import.h"
#include "collection/coin_import_file.h"
#include "collection/comma_text.h"
#include "foundation/day_number.h"
#include "collection/main_data.h"

#include <QHash>
#include <QSet>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void makeCollection(MainData &data)
{
    SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
    root->info.CoinType = 1;
    SeriesNode *states = data.Tree.addNode(root, QStringLiteral("United States"));
    states->info.CoinType = 7000;
    SeriesNode *cents = data.Tree.addNode(states, QStringLiteral("Lincoln Cents"));
    cents->info.CoinType = 7001;
    SeriesNode *orphan = data.Tree.addNode(nullptr, QStringLiteral("Orphans"));
    orphan->info.CoinType = 7001;
    for (qint32 i = 1; i <= 4; ++i) {
        auto coin = std::make_unique<tCoinInfo>();
        coin->CoinType = 7001;
        coin->Folder = cents;
        coin->Inventory = i;
        coin->Have = 1;
        addToEntryCount(cents, 1);
        data.CoinList.push_back(std::move(coin));
    }
    data.MaxInventory = 4;
    for (qint32 type : {4, 6, 0}) {
        auto field = std::make_unique<tUDFfield>();
        field->ID = qint32(data.UDFlist.size()) + 1;
        field->FieldType = type;
        data.UDFlist.push_back(std::move(field));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    setShortDateFormat(QStringLiteral("M/d/yyyy"));
    MainData data;
    makeCollection(data);
    const QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), qsizetype(size));
    CoinImportReader reader(data, decodeImportText(raw), 46000);
    std::vector<std::unique_ptr<tCoinInfo>> read;
    while (!reader.atEnd()) {
        CoinImportReader::Line line = reader.readNextLine();
        check(!line.text.isEmpty());
        if (!line.coin)
            continue;
        const tCoinInfo &coin = *line.coin;
        check(coin.Folder && coin.Folder->info.CoinType == coin.CoinType);
        check(coin.Grade >= -1 && coin.Grade < kGradeCount);
        check(coin.Inventory >= 0 && coin.Inventory <= 10000000);
        check(coin.Have + coin.Need + coin.Sell + coin.Sold >= 1);
        check(dateFromDayNumber(coin.Purchased).isValid());
        check(fromCommaText(coin.UDFstring).size() == 3);
        read.push_back(std::move(line.coin));
    }
    check(reader.importedCount() == int(read.size()));

    acceptImportedCoins(data, read, size % 2 == 0, true);
    QHash<const SeriesNode *, int> counts;
    QSet<qint32> numbers;
    for (const auto &coin : data.CoinList) {
        for (const SeriesNode *p = coin->Folder; p; p = p->parent())
            ++counts[p];
        check(coin->Inventory != 0 && !numbers.contains(coin->Inventory));
        numbers.insert(coin->Inventory);
    }
    data.Tree.forEachPreOrder([&](SeriesNode *node) { check(node->info.EntryCount == counts.value(node)); });
    return 0;
}
