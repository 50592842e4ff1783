// Hands raw bytes to the varieties file reader and rewrites what it read.
#include "collection/varieties_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const VarietiesRead read = readVarieties(bytes);
    if (!read.ok)
        return 0;
    // Every entry listed and the first chosen anew: the result reads back whole.
    QList<VarietyItem> items;
    for (const VarietyEntry &entry : read.entries)
        items.append({entry.caption, entry.id});
    const qint32 chosen = items.isEmpty() ? -1 : items.constFirst().id;
    const VarietiesRewrite rewrite =
        rewriteVarieties(bytes, 1, items, chosen, QStringLiteral("fuzz"), QByteArray("\xFF\xD8\xFF\xD9", 4));
    if (rewrite.kind == VarietiesRewrite::Kind::Failed)
        __builtin_trap();
    if (rewrite.kind == VarietiesRewrite::Kind::Write && !readVarieties(rewrite.bytes).ok)
        __builtin_trap();
    return 0;
}
