// The value a pipeline hands the report engine for one field, and how a data object shows it.
#pragma once

#include "foundation/currency.h"

#include <QImage>
#include <QString>

#include <variant>

struct ReportDay {
    int dayNumber = 0; // day 0 is 30 December 1899
    friend bool operator==(ReportDay, ReportDay) = default;
};

// No value, text (empty or not), integer, real, money, Boolean, date or picture.
using ReportValue = std::variant<std::monostate, QString, qint64, double, Currency, bool, ReportDay, QImage>;

enum class ReportFieldType { String, Integer, Real, Money, Boolean, Date, Picture };

bool isNumberValue(const ReportValue &value);
// Integer, real and money as a double; 0 for the other kinds.
double numberOf(const ReportValue &value);

// A data object's text: numbers and money through the number pattern, dates through a Qt date
// pattern or the short date when it is empty, Booleans "True"/"False", no value nothing.
QString displayText(const ReportValue &value, const QString &displayFormat);

// Values equal for a group break (pictures never break a group).
bool sameGroupValue(const ReportValue &a, const ReportValue &b);
