/*
 * Returns the real current time, or the one pinned by setNowForTests; pinning an invalid value
 * restores the real time.
 */
#include "foundation/clock.h"

namespace {
QDateTime &pinned()
{
    static QDateTime value;
    return value;
}
} // namespace

namespace Clock {

QDateTime now()
{
    return pinned().isValid() ? pinned() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setNowForTests(const QDateTime &fixed)
{
    pinned() = fixed;
}

} // namespace Clock
