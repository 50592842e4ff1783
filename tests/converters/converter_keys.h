// The keypad slots the converters' tests write as a list of digits.
#pragma once

#include "tools/converters.h"

#include <QMetaType>

#include <initializer_list>

Q_DECLARE_METATYPE(tCharnums)

// The slots filled from the first with the digits, the others empty.
inline tCharnums keys(std::initializer_list<int> filled)
{
    tCharnums result = kEmptyKeys;
    std::size_t k = 0;
    for (int digit : filled)
        result[k++] = digit;
    return result;
}
