// The spot prices the bullion calculator hands back to the program when it closes.
#pragma once

#include "tools/bullion_list.h"

#include <QDateTime>

class MainData;
class Registry;

// The settings names of the spot prices and of the moment they were last changed.
inline constexpr char kSilverPriceSetting[] = "Silver price";
inline constexpr char kGoldPriceSetting[] = "Gold price";
inline constexpr char kPalladiumPriceSetting[] = "Palladium price";
inline constexpr char kPlatinumPriceSetting[] = "Platinum price";
inline constexpr char kMetalDateSetting[] = "Metal date";

// The working prices become the program's in any case. When one differs from the program's in
// whole cents, all four and the moment `now` are written to the settings; true then. False
// (nothing written) when none differs or the settings file could not be written, `error`
// telling which.
bool handBackSpotPrices(MainData &data, const SpotPrices &working, Registry &registry, const QDateTime &now,
                        QString *error = nullptr);
