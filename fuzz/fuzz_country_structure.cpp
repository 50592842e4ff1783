// Hands raw bytes to the country structure reader and merges what it read into a tree.
#include "collection/country_structures.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    tCountryInfo header;
    QString error;
    readCountryHeader(bytes, header, &error);
    std::vector<tloadinfo> records;
    if (!readStructureRecords(bytes, records, &error))
        return 0;
    MainData collection;
    StructureMerge merge(collection, false);
    for (const tloadinfo &record : records)
        merge.AddStructureNode(record);
    return 0;
}
