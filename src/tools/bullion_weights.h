// The bullion calculator's arithmetic: weights converted between seven units, the value of a
// weight in each metal, numbers as the user types them and the key rules of its amount fields.
#pragma once

#include "tools/bullion_list.h"

#include <QChar>
#include <QString>

#include <array>

enum class WeightUnit : int {
    Grains,
    Pennyweights,
    Grams,
    TroyOunces,
    TroyPounds,
    AvoirdupoisOunces,
    AvoirdupoisPounds,
};
inline constexpr int kWeightUnits = 7;

// `x` of unit `from` in unit `to`, by the calculator's factor table: each factor applies as
// listed (the table's rows are not derived from one another, so a round trip may not return x).
double convertWeight(WeightUnit from, WeightUnit to, double x);

// A typed number in the user's decimal separator; false when the text is no number.
bool readNumber(const QString &text, double &value);
// The same, 0 for a text that is no number.
double numberOrZero(const QString &text);

// A conversion result for a field of `maxLength` characters: a longer text loses its decimals,
// and one still too long gives an empty field.
QString conversionText(const QString &text, int maxLength);

// The value of `troyOunces` at each spot price, "0.00"; all four empty when any product is no
// amount of money.
std::array<QString, kBullionMetals> metalValueTexts(const SpotPrices &prices, double troyOunces);

// Keys as the calculator's amount fields see them.
inline constexpr QChar kBackspaceKey = u'\b';
inline constexpr QChar kEscapeKey = QChar(0x1B);

// Whether a typed character goes into an amount field holding `text` with the caret at `caret`:
// Backspace passes; the decimal separator once; any other character that is not a digit is
// refused. A digit is refused when the separator stands before the caret's previous character
// and `decimals` digits already follow it, and, with `limitWholeDigits`, when the text has no
// separator and already four characters.
bool acceptAmountKey(QChar key, const QString &text, int caret, int decimals, bool limitWholeDigits);
// The same for a key that replaces the field's selection (`selectionStart` -1 or
// `selectionLength` 0: none): the key is judged on the text left once the selection is gone,
// with the caret where the selection began.
bool acceptAmountKey(QChar key, const QString &text, int caret, int selectionStart, int selectionLength, int decimals,
                     bool limitWholeDigits);

// The spot prices of the four price fields (silver, gold, palladium, platinum), as typed.
SpotPrices readSpotPrices(const std::array<QString, kBullionMetals> &texts);
