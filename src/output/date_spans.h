// Dates and history behind the report fields that put a coin in its time: months added with the
// day kept in range, the span between two days, states in the Union, inflation by the price
// index, and the holders of the two highest offices. Stateless.
#pragma once

#include "foundation/currency.h"

#include <QString>

#include <optional>

bool IsLeapYearDate(int year);
int MonthDayCount(int month, int year); // month 1 to 12; 0 outside

// Day numbers (day 0 is 30 December 1899). The day is lowered to the target month's length;
// a day without a date (outside the years 1 to 9999) comes back unchanged.
int AddMonthsClamped(int months, int dayNumber);

struct DateSpan {
    int years = 0;
    int months = 0;
    int days = 0;
    bool firstWasEarlier = false; // false for equal days
};
DateSpan DateSpanYMD(int firstDay, int secondDay);

// Admissions up to and including `year`: 0 before 1787, 50 from 1959 on.
int CountStatesInUnion(int year);

// Both years clamped to 1800 to 2010; the amount scaled by the ratio of their price indexes,
// to the nearest ten-thousandth. No value when the result lies outside the money range.
std::optional<Currency> AdjustForInflation(int fromYear, int toYear, Currency amount);

enum class Office { President, VicePresident };
// Empty outside 1789 to 2012; "None" for a vacant vice presidency.
QString PresidentForYear(int year, Office office);
