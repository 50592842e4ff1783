// The home country of a new collection, from the system's locale.
#pragma once

#include <QLocale>

// The country number paired with a Windows locale identifier; 0 when it has none.
int countryFromLocaleId(quint16 localeId);
// The Windows locale identifier of a locale (its language, script and territory); 0 when the
// locale has none that the country table knows.
quint16 localeIdOf(const QLocale &locale);
// The country number of the default locale (QLocale()), 0 when none.
int HomeCountryFromLocale();
