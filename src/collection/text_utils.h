// Small text helpers shared by messages and readers.
#pragma once

#include <QString>

// "s" for every count but 1.
QString PluralSuffix(qint64 count);

// The whole number at the start of text: an optional sign, then digits up to the first other
// character; fallback when there are no digits. Values past the int range stick at its ends.
int leadingInteger(const QString &text, int fallback = 0);
