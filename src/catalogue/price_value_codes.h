// The words of the price value codes (-1 "Face value" to -18 "n/a"), as the price editor offers
// them and the coin grid shows a coded value.
#pragma once

#include <QString>

#include <array>

inline constexpr int kPriceValueCodeCount = 18;

// English words of codes 1 to 18, at 0 to 17.
const std::array<QString, kPriceValueCodeCount> &PriceValueCodes();
// The language files hold code k in section "Fixed" under "Fixed" followed by k.
inline const char *const kPriceValueCodeSection = "Fixed";
QString priceValueCodeKey(int code);
