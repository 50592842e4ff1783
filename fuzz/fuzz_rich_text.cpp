// Hands raw text to the rich text reader: as Windows-1252 bytes and as UTF-8. What it reads
// must write and read again to itself, and never be larger than the input: every character and
// every paragraph break costs at least one character of the input (a last paragraph needs no
// break of its own).
#include "foundation/ansi_codepage.h"
#include "platform/rich_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void check(const QString &text)
{
    const RichDocument document = readRichText(text);
    qsizetype size = std::max<qsizetype>(document.paragraphs.size() - 1, 0);
    for (const RichParagraph &paragraph : document.paragraphs) {
        for (const RichRun &run : paragraph.runs)
            size += run.text.size();
    }
    if (size > text.size())
        __builtin_trap();
    const QString written = writeRichText(document);
    const RichDocument again = readRichText(written);
    if (!(again == document) || writeRichText(again) != written)
        __builtin_trap();
    (void)richPlainText(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto *bytes = reinterpret_cast<const char *>(data);
    check(fromAnsi(bytes, static_cast<qsizetype>(size)));
    check(QString::fromUtf8(bytes, static_cast<qsizetype>(size)));
    return 0;
}
