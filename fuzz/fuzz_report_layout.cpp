// Hands raw bytes to the report template's layout reader; what reads must write and read back.
#include "platform/report/report_layout.h"
#include "platform/report/report_template.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    ReportTemplate report;
    QString error;
    if (ReportLayout::read(bytes, report, error)) {
        ReportTemplate again;
        if (!ReportLayout::read(ReportLayout::write(report), again, error) || !(again == report))
            std::abort();
    }
    return 0;
}
