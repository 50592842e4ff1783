// A report value as a short readable text, so tables of expected field values read plainly.
#pragma once

#include "platform/report/report_value.h"

// Gives each alternative of ReportValue a type prefix, so expected tables can tell int:5 from
// real:5 or text:5.
inline QString describe(const ReportValue &value)
{
    struct Visitor {
        QString operator()(std::monostate) const { return QStringLiteral("none"); }
        QString operator()(const QString &s) const { return QStringLiteral("text:") + s; }
        QString operator()(qint64 n) const { return QStringLiteral("int:%1").arg(n); }
        // Reals keep up to 10 significant digits in %g style.
        QString operator()(double d) const { return QStringLiteral("real:%1").arg(d, 0, 'g', 10); }
        // Money divides the raw value by 10000 and prints four decimals, so raw 12345 reads
        // money:1.2345. Dates show only their day number.
        QString operator()(Currency c) const { return QStringLiteral("money:%1").arg(double(c.raw) / 10000.0, 0, 'f', 4); }
        QString operator()(bool b) const { return b ? QStringLiteral("bool:true") : QStringLiteral("bool:false"); }
        QString operator()(ReportDay d) const { return QStringLiteral("date:%1").arg(d.dayNumber); }
        QString operator()(const QImage &i) const { return QStringLiteral("picture:%1x%2").arg(i.width()).arg(i.height()); }
    };
    return std::visit(Visitor{}, value);
}
