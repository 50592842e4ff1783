// Dates as whole day numbers (day 0 is 30 December 1899, earlier days are negative) and
// moments as day number plus fraction of a day; the user's short date format both ways.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Days outside the years 1 to 9999 have no date: an invalid QDate, and an invalid date gives 0.
int dayNumberFromDate(const QDate &date);
QDate dateFromDayNumber(int dayNumber);
int todayDayNumber();

// Before day 0 the fraction still counts forward from midnight: -1.25 is 29 December 1899, 6:00.
double dateTimeValue(const QDateTime &moment);
QDateTime dateTimeFromValue(double value);

// The system's short format with the year always in four digits, so a stored date never
// moves by a century; an empty format brings back the system's.
QString shortDateFormat();
void setShortDateFormat(const QString &format);

// Empty for a day outside the years 1 to 9999.
QString formatShortDate(int dayNumber);
// Accepts the format's own output, and one or two digits where it has a day or month number;
// the year must have four digits. On failure dayNumber is left as it was.
bool parseShortDate(const QString &text, int &dayNumber);
