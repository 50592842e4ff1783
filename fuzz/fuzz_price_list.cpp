// Hands raw bytes to the price list and price update reader, and merges what both read.
#include "collection/price_lists.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    PriceFile list;
    PriceFile update;
    QString error;
    const bool listRead = readPriceFile(bytes, false, list, &error);
    const bool updateRead = readPriceFile(bytes, true, update, &error);
    if (listRead && updateRead)
        mergePriceUpdates(list.entries, std::move(update.entries), (size & 1) != 0);
    return 0;
}
