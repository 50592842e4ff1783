// Hands raw bytes to the report template header reader, as the report list reads a file's
// first 8192 bytes, and writes back whatever it accepted.
#include "output/report_list.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    tReportInfo header;
    qint32 version = 0;
    QString error;
    if (readReportHeader(bytes, header, version, &error)) {
        tReportInfo again;
        qint32 written = 0;
        const QByteArray header2 = writeReportHeader(header);
        if (header2.size() <= kReportHeaderBytes && !readReportHeader(header2, again, written, &error))
            __builtin_trap(); // what was read must read back
    }
    return 0;
}
