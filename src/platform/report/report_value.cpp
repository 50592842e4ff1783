/*
 * Turns a report field's variant value into a number, into display text, or into a yes/no answer
 * for a group break. isNumberValue and numberOf treat integer, real and money alike. displayText
 * dispatches on the held kind through a visitor that carries the display pattern. sameGroupValue
 * compares two values only when both hold the same kind.
 */
#include "platform/report/report_value.h"

#include "foundation/day_number.h"
#include "foundation/number_format.h"

#include <cmath>

bool isNumberValue(const ReportValue &value)
{
    return std::holds_alternative<qint64>(value) || std::holds_alternative<double>(value)
        || std::holds_alternative<Currency>(value);
}

double numberOf(const ReportValue &value)
{
    if (const auto *i = std::get_if<qint64>(&value))
        return static_cast<double>(*i);
    if (const auto *d = std::get_if<double>(&value))
        return *d;
    if (const auto *c = std::get_if<Currency>(&value))
        return c->toDouble();
    // Text, Boolean, date, picture and no value all count as 0.
    return 0;
}

QString displayText(const ReportValue &value, const QString &displayFormat)
{
    struct Visitor {
        const QString &format;
        QString operator()(std::monostate) const { return {}; }
        QString operator()(const QString &text) const { return text; }
        QString operator()(qint64 number) const
        {
            // With a pattern, an integer goes through the number formatter as a double.
            return format.isEmpty() ? QString::number(number) : formatNumber(format, static_cast<double>(number));
        }
        QString operator()(double number) const
        {
            // Infinity and NaN show as nothing rather than as a word.
            if (!std::isfinite(number))
                return {};
            // Fifteen significant digits hide binary rounding, so 0.1 shows as "0.1" rather than
            // its 17-digit expansion.
            return format.isEmpty() ? QString::number(number, 'g', 15) : formatNumber(format, number);
        }
        QString operator()(Currency money) const
        {
            // Money always goes through the currency formatter, with "0.00" as the pattern when
            // none is given.
            return formatCurrency(format.isEmpty() ? QStringLiteral("0.00") : format, money);
        }
        QString operator()(bool flag) const { return flag ? QStringLiteral("True") : QStringLiteral("False"); }
        QString operator()(ReportDay day) const
        {
            if (format.isEmpty())
                return formatShortDate(day.dayNumber);
            const QDate date = dateFromDayNumber(day.dayNumber);
            // A day number outside QDate's range gives empty text.
            return date.isValid() ? date.toString(format) : QString();
        }
        QString operator()(const QImage &) const { return {}; }
    };
    return std::visit(Visitor{displayFormat}, value);
}

bool sameGroupValue(const ReportValue &a, const ReportValue &b)
{
    // Different kinds never match, so integer 1 and real 1.0 start a new group.
    if (a.index() != b.index())
        return false;
    if (std::holds_alternative<QImage>(a))
        return true;
    if (const auto *d = std::get_if<double>(&a))
        return *d == std::get<double>(b) || (std::isnan(*d) && std::isnan(std::get<double>(b)));
    return a == b;
}
