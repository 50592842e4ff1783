#include "tools/converters.h"

#include "collection/records.h"
#include "tools/arabic_converter.h"

#include <bitset>
#include <cmath>

namespace {

constexpr KeypadConverter kConverters[] = {
    {KeypadScript::Burmese, "TBurmeseForm", "BurmaHeader", "Burmese Date Converter", true, -638, 10, 125, 170,
     "C.S.", "C.S. = Chula Sakarat", true, 3, {"Burmese", "C.S.", "A.D."}, {50, 25, 25}},
    {KeypadScript::Thai, "TThailandForm", "ThaiHeader", "Thailand Date Converter", true, 543, 10, 125, 125, "B.E.",
     "B.E. = Buddhist Era", true, 3, {"Thai", "B.E.", "A.D."}, {50, 25, 25}},
    {KeypadScript::Bengali, "TBengaliForm", "BengaliHeader", "Bengali Date Converter", false, 0, 10, 125, 170,
     "A.D.", "", false, 2, {"Bengali", "Western", ""}, {75, 25, 0}},
    {KeypadScript::Nepali, "TNepalForm", "NepalHeader", "Nepal Date Converter", true, 57, 13, 125, 170, "V.S.",
     "V.S. = Bikram Samvat Era", false, 3, {"Nepal", "V.S.", "A.D."}, {50, 25, 25}},
    {KeypadScript::Arabic, "TArabicForm", "Caption", "Arabic Date Converter", true, 0, 13, 125, 170, "Arabic", "",
     true, 4, {"A.H.", "S.H.", "M.S.", "A.D."}, {25, 25, 25, 25}},
};

constexpr int kNepaliAlternates[3][2] = {{1, 10}, {5, 11}, {9, 12}};

} // namespace

QList<int> CollectSeriesYears(const QList<tPriceInfo *> &CurrPriceList)
{
    // Runs on every activation of some converters: one pass, a seen-set instead of a list search.
    std::bitset<kLastSeriesYear - kFirstSeriesYear + 1> seen;
    QList<int> years;
    for (const tPriceInfo *entry : CurrPriceList) {
        const int year = entry->Year;
        if (year < kFirstSeriesYear || year > kLastSeriesYear || seen.test(std::size_t(year - kFirstSeriesYear)))
            continue;
        seen.set(std::size_t(year - kFirstSeriesYear));
        years.append(year);
    }
    return years;
}

int datesColumnWidth(int clientWidth, int percent)
{
    return int(std::trunc(clientWidth / 100.0 * percent)) - 1;
}

int readYearText(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

const KeypadConverter &keypadConverter(KeypadScript script)
{
    return kConverters[int(script)];
}

int ToWesternYear(const KeypadConverter &converter, int native)
{
    if (converter.script == KeypadScript::Arabic)
        return ToWesternYear(ArabEra::AH, native);
    return native - converter.eraOffset;
}

int FromWesternYear(const KeypadConverter &converter, int western)
{
    if (converter.script == KeypadScript::Arabic)
        return FromWesternYear(ArabEra::AH, western);
    return western + converter.eraOffset;
}

bool countsAsNative(const KeypadConverter &converter, int number)
{
    switch (converter.script) {
    case KeypadScript::Burmese:
        return number < 1500;
    case KeypadScript::Thai:
        return number >= 2100;
    case KeypadScript::Bengali:
        return false;
    case KeypadScript::Nepali:
        return true;
    case KeypadScript::Arabic:
        return countsAsEraYear(ArabEra::AH, number);
    }
    return false;
}

int glyphIndex(const KeypadConverter &converter, int digit, bool alternateStyles)
{
    if (converter.script == KeypadScript::Arabic)
        return arabicGlyphIndex(alternateStyles, digit);
    if (converter.script == KeypadScript::Nepali && alternateStyles) {
        for (const auto &alternate : kNepaliAlternates) {
            if (alternate[0] == digit)
                return alternate[1];
        }
    }
    return digit;
}

QSize keypadGlyphSize(const KeypadConverter &converter, int buttonClientWidth)
{
    if (converter.script == KeypadScript::Thai)
        return {buttonClientWidth - 4, buttonClientWidth - 4};
    const int width = buttonClientWidth - 12;
    return {width, int(std::trunc(width * 1.36))};
}

int datesPictureWidth(const KeypadConverter &converter, int cellHeight)
{
    if (converter.script == KeypadScript::Thai)
        return 4 * cellHeight;
    return int(std::trunc(cellHeight * 0.74 * 4));
}

tCharnums SplitDigits(int n)
{
    tCharnums keys = kEmptyKeys;
    if (n < 1 || n > 9999)
        return keys;
    const QString digits = QString::number(n);
    for (int k = 0; k < digits.size(); ++k)
        keys[std::size_t(k)] = digits.at(k).digitValue();
    return keys;
}

void pressKey(tCharnums &KeyList, int digit)
{
    tCharnums squeezed = kEmptyKeys;
    std::size_t filled = 0;
    for (int slot : KeyList) {
        if (slot >= 0)
            squeezed[filled++] = slot;
    }
    if (filled == squeezed.size()) {
        squeezed = {squeezed[1], squeezed[2], squeezed[3], -1};
        filled = 3;
    }
    squeezed[filled] = digit;
    KeyList = squeezed;
}

int composedNumber(const tCharnums &KeyList)
{
    int number = 0;
    for (int slot : KeyList) {
        if (slot >= 0)
            number = number * 10 + slot;
    }
    return number;
}

QString datesTitle(const KeypadConverter &converter, int column)
{
    if (column < 0 || column >= converter.columnCount)
        return {};
    return QString::fromLatin1(converter.columnTitles[std::size_t(column)]);
}

int datesScriptYear(const KeypadConverter &converter, int year)
{
    return converter.hasEra ? FromWesternYear(converter, year) : year;
}

QString datesCellText(const KeypadConverter &converter, int column, int year)
{
    if (converter.script == KeypadScript::Arabic) // the era columns are pictures
        return column == kArabicWesternColumn ? QString::number(year) : QString();
    if (column == 1)
        return QString::number(datesScriptYear(converter, year));
    if (column == 2 && converter.hasEra)
        return QString::number(year);
    return {};
}
