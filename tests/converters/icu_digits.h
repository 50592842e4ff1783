// ICU as the tests' reference for the digits of a script.
#pragma once

#include <QList>

#include <unicode/numsys.h>

#include <memory>

// The ten digits of an ICU numbering system ("thai", "arab", ...), zero first; empty when ICU
// does not know the system or it has no ten digits.
inline QList<char32_t> icuDigits(const char *numberingSystem)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberingSystem> system(icu::NumberingSystem::createInstanceByName(numberingSystem, status));
    if (U_FAILURE(status))
        return {};
    const icu::UnicodeString description = system->getDescription();
    if (description.countChar32() != 10)
        return {};
    QList<char32_t> digits;
    for (int digit = 0; digit < 10; ++digit)
        digits.append(char32_t(description.char32At(description.moveIndex32(0, digit))));
    return digits;
}
