/*
 * Turns text into a Code 128 width sequence. Each kept character maps to a symbol index, and the
 * widths of the start symbol, the data symbols, a check symbol and the stop symbol are joined from
 * kPatterns in that order.
 */
#include "platform/report/barcode128.h"

namespace {

// Bar, space, bar, space, bar, space widths of the 106 symbols and the stop symbol.
constexpr const char *kPatterns[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};
constexpr int kStartB = 104;
constexpr int kStop = 106;

void append(std::vector<int> &widths, int symbol)
{
    // Each digit character becomes its number of modules.
    for (const char *p = kPatterns[symbol]; *p; ++p)
        widths.push_back(*p - '0');
}

} // namespace

std::vector<int> code128Widths(const QString &text)
{
    std::vector<int> symbols;
    for (QChar c : text) {
        const ushort u = c.unicode();
        // Characters from space onward map to symbols from 0, so 'A' (65) becomes 33.
        if (u >= 32 && u <= 126)
            symbols.push_back(u - 32);
    }
    if (symbols.empty())
        return {};
    std::vector<int> widths;
    append(widths, kStartB);
    int check = kStartB;
    for (size_t i = 0; i < symbols.size(); ++i) {
        append(widths, symbols[i]);
        // The check is the start value plus each symbol times its 1-based position, modulo 103.
        // For "AB" that is 104 + 33·1 + 34·2 = 205, and 205 % 103 = 102.
        check += symbols[i] * static_cast<int>(i + 1);
    }
    append(widths, check % 103);
    append(widths, kStop);
    return widths;
}
