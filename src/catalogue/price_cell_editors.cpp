/*
 * Converts between price-entry fields and the texts of their cell editors, and gives the rules
 * those editors follow. A caller picks the editor with priceEditorKind, places its text with
 * priceHeaderEditText, valueEditText or populationEditText, and stores the typed text back with
 * storeHeaderText, ValueEditToCurrency or populationFromText. Mintages above a billion are kept
 * negated in units of ten million, and mintageEditText expands them again. A negative whole-unit
 * value -n stands for the nth code word, not for an amount. priceEditorKey filters single keys,
 * and priceEditorEnter picks the cell that Enter moves to.
 */
#include "catalogue/price_cell_editors.h"

#include "collection/main_data.h"
#include "foundation/number_format.h"
#include "collection/price_list_index.h"
#include "collection/records.h"

#include <QSet>

#include <cmath>
#include <limits>

namespace {

// Texts counting more than this are stored as negated counts of kTenMillion.
constexpr qint64 kBillion = 1000000000;
constexpr qint64 kTenMillion = 10000000;
constexpr double kMeasureStep = 10000.0;
constexpr int kCirculationGrades = 23; // grades 0 to 22
// Code-word indexes from 0 up to this bound are the only ones fillOnValueExit looks at.
constexpr int kCodeWords = 18;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A text that is nothing but digits and at most one decimal point, with a digit somewhere.
bool plainDecimal(const QString &text, const QString &decimalPoint, double &value)
{
    QString digits;
    bool point = false;
    bool anyDigit = false;
    for (qsizetype i = 0; i < text.size();) {
        if (isDigit(text[i])) {
            digits += text[i];
            anyDigit = true;
            ++i;
        } else if (!point && !decimalPoint.isEmpty() && QStringView(text).sliced(i).startsWith(decimalPoint)) {
            digits += u'.';
            point = true;
            i += decimalPoint.size();
        } else {
            return false;
        }
    }
    if (!anyDigit)
        return false;
    bool ok = false;
    value = digits.toDouble(&ok);
    // An infinite or unreadable result fails, and so does any sign, since '-' and '+' are not
    // accepted characters.
    return ok && std::isfinite(value);
}

bool numericValueText(const QString &text, const QString &decimalPoint)
{
    // Any number of decimal points passes, and an empty text counts as numeric.
    for (qsizetype i = 0; i < text.size();) {
        if (isDigit(text[i]))
            ++i;
        else if (!decimalPoint.isEmpty() && QStringView(text).sliced(i).startsWith(decimalPoint))
            i += decimalPoint.size();
        else
            return false;
    }
    return true;
}

QString measureEditText(float value)
{
    // Rounding to four places first keeps float noise out of the shown digits.
    const double rounded = std::round(static_cast<double>(value) * 10000.0) / 10000.0;
    return formatNumber(QStringLiteral("#.####"), rounded);
}

} // namespace

PriceEditorKind priceEditorKind(PriceHeaderField field)
{
    switch (field) {
    case PriceHeaderField::Year:
    case PriceHeaderField::Variety:
    case PriceHeaderField::Catalog:
        return PriceEditorKind::Data;
    case PriceHeaderField::Mint:
        // No header field yields Value.
        return PriceEditorKind::Mint;
    case PriceHeaderField::GM:
        return PriceEditorKind::GM;
    case PriceHeaderField::Mintage:
    case PriceHeaderField::ProofMintage:
        return PriceEditorKind::Mintage;
    case PriceHeaderField::Metal:
        return PriceEditorKind::Metal;
    case PriceHeaderField::Content:
    case PriceHeaderField::Weight:
        return PriceEditorKind::Content;
    case PriceHeaderField::None:
        break;
    }
    return PriceEditorKind::None;
}

int dataEditMaxLength(PriceHeaderField field)
{
    if (field == PriceHeaderField::Year)
        return 4;
    if (field == PriceHeaderField::Variety)
        return 30;
    return 0;
}

qint64 leadingDigits(const QString &text)
{
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (const QChar c : text) {
        if (!isDigit(c))
            break;
        const int digit = c.unicode() - u'0';
        // The digit is added only while value*10+digit stays at most the qint64 maximum; past that
        // the value sticks at the maximum. Reading stops at the first non-digit, so "12ab" gives
        // 12.
        value = value > (top - digit) / 10 ? top : value * 10 + digit;
    }
    return value;
}

qint32 saturateToInt32(qint64 value)
{
    // The lowest count kept is -max, so the count's negation never overflows.
    constexpr qint64 top = std::numeric_limits<qint32>::max();
    return static_cast<qint32>(std::clamp(value, -top, top));
}

QString mintageEditText(qint32 mintage, bool estimate)
{
    QString text;
    if (mintage > 0)
        text = QString::number(mintage);
    else if (mintage < 0)
        text = QString::number(-static_cast<qint64>(mintage)) + QStringLiteral("0000000");
    // An estimate of 0 shows its tilde alone, which stores back the same.
    return estimate ? QStringLiteral("~") + text : text;
}

QString priceHeaderEditText(const tPriceInfo &entry, PriceHeaderField field)
{
    switch (field) {
    case PriceHeaderField::Year:
        // A year of 0 or below shows as an empty cell.
        return entry.Year > 0 ? QString::number(entry.Year) : QString();
    case PriceHeaderField::Mint:
        return entry.Mint;
    case PriceHeaderField::Variety:
        return UnpackVariety(entry.Variety);
    case PriceHeaderField::GM:
        return entry.GM;
    case PriceHeaderField::Mintage:
        return mintageEditText(entry.Mintage, entry.Included);
    case PriceHeaderField::ProofMintage:
        return mintageEditText(entry.ProofMintage, entry.ProofIncluded);
    case PriceHeaderField::Content:
        return measureEditText(entry.Content);
    case PriceHeaderField::Weight:
        return measureEditText(entry.Weight);
    case PriceHeaderField::Catalog:
        return entry.Catalog;
    case PriceHeaderField::Metal:
    case PriceHeaderField::None:
        break;
    }
    return {};
}

QString valueEditText(Currency amount, const QStringList &codeWords)
{
    if (amount.raw >= 0)
        return formatCurrency(QStringLiteral("0.00"), amount);
    // Only a whole code has a word; anything else stored below 0 is placed empty.
    if (amount.raw % Currency::kScale != 0)
        return {};
    // Example: raw -3*kScale gives code 3, which shows codeWords.at(2).
    const qint64 code = -amount.raw / Currency::kScale;
    if (code < 1 || code > codeWords.size())
        return {};
    return codeWords.at(static_cast<qsizetype>(code - 1));
}

QString populationEditText(qint32 count)
{
    // Counts below 1 show empty.
    return count >= 1 ? QString::number(count) : QString();
}

MintageValue mintageFromText(const QString &text)
{
    MintageValue result;
    // A tilde anywhere in the text marks an estimate, and every tilde is dropped before the digits
    // are read.
    result.estimate = text.contains(u'~');
    const qint64 count = leadingDigits(QString(text).remove(u'~'));
    // Example: "1500000000" is above a billion and is stored as -150. Lower digits are lost, so
    // "1234567890" becomes -123 and shows again as "1230000000". Counts up to a billion fit qint32
    // unchanged.
    result.mintage = count > kBillion ? saturateToInt32(-(count / kTenMillion)) : static_cast<qint32>(count);
    return result;
}

float measureFromText(const QString &text)
{
    double value = 0;
    if (!plainDecimal(text, numberLocale().decimalPoint, value))
        return 0;
    // Example: 123456 is divided once and becomes 12.3456. Text that fails to parse stores 0.
    while (value >= kMeasureStep)
        value /= kMeasureStep;
    return static_cast<float>(std::round(value * 10000.0) / 10000.0);
}

Currency ValueEditToCurrency(const QString &text, const QStringList &codeWords)
{
    // An exact code-word match wins over parsing; word index i stores -(i+1) whole units, the
    // inverse of valueEditText.
    const qsizetype word = codeWords.indexOf(text);
    if (word >= 0)
        return Currency::fromUnits(-(word + 1));
    // Signs are refused: a negative amount would read as a value code.
    Currency amount;
    // Text that fails gives a default-constructed Currency.
    if (text.startsWith(u'-') || text.startsWith(u'+') || !parseMoney(text, amount) || amount.raw < 0)
        return {};
    return amount;
}

qint32 populationFromText(const QString &text)
{
    return saturateToInt32(leadingDigits(text));
}

bool storeHeaderText(tPriceInfo &entry, PriceHeaderField field, const QString &text)
{
    switch (field) {
    case PriceHeaderField::Year:
        entry.Year = saturateToInt32(leadingDigits(text));
        return true;
    case PriceHeaderField::Mint:
        // Stored as typed; mintOnExit is what trims it.
        entry.Mint = text;
        return true;
    case PriceHeaderField::Variety:
        // Packed here, and UnpackVariety turns it back when the text is placed.
        entry.Variety = PackVariety(text);
        return true;
    case PriceHeaderField::GM:
        entry.GM = text;
        return true;
    case PriceHeaderField::Catalog:
        entry.Catalog = text;
        return true;
    case PriceHeaderField::Mintage: {
        const MintageValue m = mintageFromText(text);
        entry.Mintage = m.mintage;
        entry.Included = m.estimate;
        return true;
    }
    case PriceHeaderField::ProofMintage: {
        const MintageValue m = mintageFromText(text);
        entry.ProofMintage = m.mintage;
        entry.ProofIncluded = m.estimate;
        return true;
    }
    case PriceHeaderField::Content:
        entry.Content = measureFromText(text);
        return true;
    case PriceHeaderField::Weight:
        entry.Weight = measureFromText(text);
        return true;
    case PriceHeaderField::Metal:
    case PriceHeaderField::None:
        break;
    }
    return false;
}

QString mintOnExit(const QString &mint)
{
    const QString trimmed = mint.trimmed();
    return trimmed.size() == 1 ? trimmed.toUpper() : trimmed;
}

QStringList gradeModifierList(const QList<tPriceInfo *> &entries)
{
    QStringList list;
    QSet<QString> seen;
    for (const tPriceInfo *entry : entries) {
        const QString gm = entry->GM.trimmed();
        if (gm.isEmpty())
            continue;
        // Compared case-folded but kept in the spelling first met, so "pl" after "PL" adds
        // nothing.
        const QString folded = gm.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        list.append(gm);
    }
    return list;
}

bool fillOnValueExit(tPriceInfo &entry, int grade, int wordIndex, int heldIndex)
{
    // Picking the word the cell already held fills nothing.
    if (wordIndex < 0 || wordIndex >= kCodeWords || wordIndex == heldIndex)
        return false;
    const Currency code = Currency::fromUnits(-(wordIndex + 1));
    int from = 0;
    int to = 0; // one past the last grade filled
    switch (wordIndex) {
    case 0: // face value
    case 2: // melt
        // Fills only the grades below the chosen cell's grade, clamped to the grade table.
        to = std::clamp(grade, 0, kGradeCount);
        break;
    case 1: // proof only
        // Fills grades 0 to 22 whatever the chosen cell.
        to = kCirculationGrades;
        break;
    case 3: // rare
    case 5: // extinct
        to = kGradeCount;
        break;
    default:
        return false;
    }
    for (int g = from; g < to; ++g)
        entry.Value[static_cast<std::size_t>(g)] = code;
    return true;
}

void markPriceListChanged(MainData &data, const tPriceInfo &entry)
{
    data.PricesModified = true;
    // Besides the overall flag, the flag of the entry's own list is set, found by PriceListIndex
    // from its coin type.
    data.PricesModifiedArray[static_cast<std::size_t>(PriceListIndex(entry.CoinType))] = true;
}

KeyOutcome priceEditorKey(PriceEditorKind kind, PriceHeaderField field, const EditorText &state, EditorKey key,
                          const QString &decimalPoint)
{
    const bool digit = !key.backspace && isDigit(key.ch);
    const bool point = !key.backspace && !decimalPoint.isEmpty() && QString(key.ch) == decimalPoint;
    switch (kind) {
    case PriceEditorKind::Data:
        // Only the year filters its keys; the variety and catalog editors accept every key, as do
        // Mint, GM and None through the default outcome.
        if (field == PriceHeaderField::Year)
            return {key.backspace || digit, false};
        return {};
    case PriceEditorKind::Mintage:
        return {key.backspace || digit || key.ch == u'~', false};
    case PriceEditorKind::Content:
        return {key.backspace || digit || point, false};
    case PriceEditorKind::Metal:
        return {key.backspace, false};
    case PriceEditorKind::Value: {
        const bool numeric = numericValueText(state.text, decimalPoint);
        // While the text is a code word and not a number, Backspace or a digit first empties it,
        // so the word is replaced instead of edited.
        if (key.backspace)
            return {true, !numeric};
        if (digit) {
            if (!numeric)
                return {true, true};
            const QString before = state.text.left(std::max(0, state.caret - 1));
            const qsizetype c = before.indexOf(decimalPoint);
            // Example: "12.34" with the caret at the end gives before = "12.3"; two characters
            // already follow the point, so the digit is refused. With the caret after "1", no
            // point lies in before, and the digit is accepted.
            const bool refused = c >= 0 && state.text.size() - (c + decimalPoint.size()) >= 2;
            return {!refused, false};
        }
        if (point) {
            // A point typed over the whole text starts a fresh number.
            const bool whole = state.selectionLength > 0 && state.selectionLength == state.text.size();
            if (!numeric || whole)
                return {true, true};
            return {!state.text.contains(decimalPoint), false};
        }
        // Every other character is refused in a value cell.
        return {false, false};
    }
    case PriceEditorKind::Mint:
    case PriceEditorKind::GM:
    case PriceEditorKind::None:
        break;
    }
    return {};
}

EnterTarget priceEditorEnter(PriceEditorKind kind, int col, int row, int headerRows, int valueRows, int columns)
{
    switch (kind) {
    case PriceEditorKind::Mint:
    case PriceEditorKind::GM:
    case PriceEditorKind::Metal:
        // These editors move down within the header grid only, and stop at its last row.
        if (row + 1 < headerRows)
            return {EnterTarget::Header, col, row + 1};
        return {};
    case PriceEditorKind::Data:
    case PriceEditorKind::Mintage:
    case PriceEditorKind::Content:
        if (row + 1 >= headerRows)
            return valueRows > 0 ? EnterTarget{EnterTarget::Value, col, 0} : EnterTarget{};
        return {EnterTarget::Header, col, row + 1};
    case PriceEditorKind::Value:
        if (row + 1 < valueRows)
            return {EnterTarget::Value, col, row + 1};
        // After the last value row, Enter goes to the top header row of the next column.
        if (col + 1 < columns)
            return {EnterTarget::Header, col + 1, 0};
        return {};
    case PriceEditorKind::None:
        break;
    }
    return {};
}
