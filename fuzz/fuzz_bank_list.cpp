// Hands raw bytes to the bank list reader, then sorts what it read by every column and builds
// every cell's text.
#include "tools/bank_list.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    BankList banks;
    QString error;
    LoadBankList(bytes, banks, &error);
    for (int column = 0; column < kBankColumns; ++column) {
        SortBanks(banks, column);
        for (const tNBN &bank : banks)
            (void)bankCellText(bank, column);
    }
    return 0;
}
