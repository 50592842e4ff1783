// Small text helpers shared by messages and readers.
#pragma once

#include <QString>
#include <QStringView>

// The text without the blanks and control characters (up to U+0020) at either end.
QString trimBlanks(const QString &text);
// trimBlanks with the letters a to z upper-cased and every other character as it is: the form
// in which grade modifiers, mints and varieties are compared. A text already in that form is
// returned as it is, nothing copied.
QString upperTrimmed(const QString &text);

// "s" for every count but 1.
QString PluralSuffix(qint64 count);

// The whole number at the start of text: an optional sign, then digits up to the first other
// character; fallback when there are no digits. Values past the int range stick at its ends.
int leadingInteger(const QString &text, int fallback = 0);

// A whole number at the start of a text, as numbers are read from imported lines: blanks before
// it are skipped, a sign is allowed, and "$" or "0x" start hexadecimal digits; reading stops at
// the first other character, and a text without a leading number reads as 0. Read in 64 bits,
// a value past the 32-bit range is held at its ends.
qint32 readLeadingNumber(QStringView text);
