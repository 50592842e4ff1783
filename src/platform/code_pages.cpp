#include "platform/code_pages.h"

#include "foundation/ansi_codepage.h"

#include <array>
#include <iconv.h>
#include <mutex>

namespace {

using ByteTable = std::array<char16_t, 256>;

ByteTable windows1252Table()
{
    ByteTable table{};
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        table[std::size_t(b)] = fromAnsi(&byte, 1).at(0).unicode();
    }
    return table;
}

const ByteTable &table1252()
{
    static const ByteTable table = windows1252Table();
    return table;
}

// Each byte through iconv on its own, so one undefined byte costs only itself.
ByteTable systemTable(const char *name)
{
    ByteTable table = table1252();
    iconv_t converter = iconv_open("UTF-16LE", name);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return table;
    for (int b = 0x80; b < 256; ++b) {
        char in = static_cast<char>(b);
        char out[8] = {};
        char *inPtr = &in;
        char *outPtr = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof(out);
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0 &&
            sizeof(out) - outLeft == 2) {
            table[std::size_t(b)] = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                                          (static_cast<unsigned char>(out[1]) << 8));
        }
    }
    iconv_close(converter);
    return table;
}

struct SystemPage {
    int codePage;
    const char *name;
};

constexpr std::array<SystemPage, 10> kSystemPages = {{
    {1250, "CP1250"}, {1251, "CP1251"}, {1253, "CP1253"}, {1254, "CP1254"}, {1255, "CP1255"},
    {1256, "CP1256"}, {1257, "CP1257"}, {1258, "CP1258"}, {874, "CP874"}, {1252, "CP1252"},
}};

const ByteTable &tableOf(int codePage)
{
    static std::array<ByteTable, kSystemPages.size()> tables;
    static std::array<std::once_flag, kSystemPages.size()> made;
    for (std::size_t i = 0; i + 1 < kSystemPages.size(); ++i) {
        if (kSystemPages[i].codePage != codePage)
            continue;
        std::call_once(made[i], [i] {
            tables[i] = systemTable(kSystemPages[i].name);
            // Some systems know Thai only by its IBM name.
            if (kSystemPages[i].codePage == 874 && tables[i] == table1252())
                tables[i] = systemTable("IBM874");
        });
        return tables[i];
    }
    return table1252();
}

} // namespace

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 238: return 1250; // Eastern Europe
    case 204: return 1251; // Cyrillic
    case 161: return 1253; // Greek
    case 162: return 1254; // Turkish
    case 177: return 1255; // Hebrew
    case 178: return 1256; // Arabic
    case 186: return 1257; // Baltic
    case 163: return 1258; // Vietnamese
    case 222: return 874;  // Thai
    default: return 1252;
    }
}

QChar decodeCodePageByte(int codePage, unsigned char byte)
{
    if (byte < 0x80)
        return QChar(char16_t(byte));
    return QChar(tableOf(codePage)[byte]);
}
