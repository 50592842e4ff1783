// Hands raw bytes to the bullion list reader, then sorts what it read by every column.
#include "tools/bullion_list.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    BullionList lines;
    QString error;
    readBullionFile(bytes, lines, &error);
    BullionSortState state;
    const SpotPrices prices{Currency::fromUnits(25), Currency::fromUnits(2000), Currency::fromUnits(950),
                            Currency::fromUnits(1000)};
    for (int column = 0; column < 5; ++column)
        SortBullionList(lines, column, state, prices);
    return 0;
}
