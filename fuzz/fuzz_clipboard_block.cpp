// Hands raw bytes to the clipboard block reader and pastes what it read into a small collection:
// afterwards every coin sits in a folder with its number and the entry counts are exact.
#include "collection/clipboard_transfer.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"

#include <cstddef>
#include <cstdint>
#include <map>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    ClipBlock block;
    if (!readClipBlock(bytes, block))
        return 0;
    MainData target;
    SeriesNode *root = target.Tree.addNode(nullptr, QStringLiteral("All"));
    root->info.CoinType = 1;
    SeriesNode *child = target.Tree.addNode(root, QStringLiteral("Coins"));
    child->info.CoinType = 7000;
    applyPaste(target, planPaste(target, std::move(block), child, size % 2 == 0));
    std::map<const SeriesNode *, int> counts;
    for (const auto &coin : target.CoinList) {
        if (!coin->Folder || coin->Folder->info.CoinType != coin->CoinType)
            __builtin_trap();
        for (const SeriesNode *node = coin->Folder; node; node = node->parent())
            ++counts[node];
    }
    target.Tree.forEachPreOrder([&counts](SeriesNode *node) {
        if (node->info.EntryCount != counts[node])
            __builtin_trap();
    });
    return 0;
}
