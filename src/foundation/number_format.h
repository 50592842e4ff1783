// Numbers and money as text: the pattern formatter used wherever the program shows a figure,
// and the reader of typed amounts. Both use the user's separators.
#pragma once

#include "foundation/currency.h"

#include <QString>

struct NumberLocale {
    QString decimalPoint;
    QString thousandsSeparator; // empty: no grouping

    static NumberLocale system();
};

// The separators in use: the system's unless set.
NumberLocale numberLocale();
void setNumberLocale(const NumberLocale &locale);
void resetNumberLocale();

// Patterns as "0.00", "#,##0", "$#,##0.##": "0" always shows a digit, "#" only a significant
// one, "," in the integer part groups thousands, "." is the decimal point, text in single or
// double quotes and any other character stand as they are. Cut digits round half away from
// zero. An empty pattern shows the number in full.
QString formatNumber(const QString &pattern, double value);
QString formatCurrency(const QString &pattern, Currency value);

// A typed amount: optional sign, digits with the user's thousands separators (in groups of
// three) and decimal point; digits past the fourth decimal round half to even. On failure the
// amount is left as it was.
bool parseMoney(const QString &text, Currency &value);
// The same with the given separators in place of the user's.
bool parseMoney(const QString &text, Currency &value, const NumberLocale &locale);
