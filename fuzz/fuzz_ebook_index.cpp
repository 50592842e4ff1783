// Hands raw bytes to the eBook index reader and writes what it read back.
#include "collection/ebook_library.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    tEbook book;
    if (readEbookIndex(bytes, book.SeriesNumbers, book.PageNumbers)) {
        // Whole records read back to the same bytes; the tail is dropped.
        if (writeEbookIndex(book) != bytes.left(bytes.size() / kEbookRecordSize * kEbookRecordSize))
            __builtin_trap();
    }
    return 0;
}
