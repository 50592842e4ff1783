// The Roman numeral converter's logic: numbers 1 to 3999 written as Roman numerals, typed
// numerals read back with the rules they break, the messages of both edits and their key filters.
// No widgets.
#pragma once

#include "catalogue/coin_list.h"

#include <QString>

// The numeral of n; empty outside 1 to 3999.
QString ToRoman(int n);

// Why a numeral cannot be read.
enum class RomanError {
    None = 0,
    MoreThanThree = 1, // a letter four or more times in a row
    NotRepeatable = 2, // V, L or D twice in a row
    Empty = 3,
    TooLarge = 4,      // adds up to 4000 or more
};

struct RomanReading {
    RomanError error = RomanError::None;
    int total = 0; // also when TooLarge; 0 for the other errors
};

// Reads a numeral as written by hand: runs of a letter add up, a smaller letter before a larger
// one is taken off it, left to right. Out-of-order numerals (IIX, XXC) read as the sums they
// suggest.
RomanReading readRoman(const QString &numeral);

// What one edit's change puts into the other edit and the message line. The message keeps its
// carriage return before the proper form.
struct RomanEditChange {
    QString otherEdit;
    QString message;
};
RomanEditChange romanNumeralChanged(const QString &numeral, const Translator &translate);
RomanEditChange romanNumberChanged(const QString &number, const Translator &translate);

// Key filters, typed or pasted: the numeral edit takes C, D, I, L, M, V and X, lower case made
// capitals (in `text`); the number edit takes digits. False refuses the input.
bool filterRomanNumeral(QString &text);
bool filterRomanNumber(const QString &text);
