// The one source of "now" for the program; tests pin it to a fixed moment.
#pragma once

#include <QDateTime>

namespace Clock {

QDateTime now();
QDate today();

// Pins the clock (an invalid value lets it run again).
void setNowForTests(const QDateTime &fixed);

} // namespace Clock
