#include "tools/bullion_prices.h"

#include "catalogue/coin_editor.h"
#include "foundation/day_number.h"
#include "collection/main_data.h"
#include "platform/registry.h"

bool handBackSpotPrices(MainData &data, const SpotPrices &working, Registry &registry, const QDateTime &now,
                        QString *error)
{
    bool differs = false;
    for (std::size_t i = 0; i < working.size(); ++i)
        differs = differs || wholeCents(data.MetalValues[i]) != wholeCents(working[i]);
    data.MetalValues = working;
    if (!differs)
        return false;

    data.MetalValuesDate = dateTimeValue(now);
    const bool written = registry.writeRawInt64(kSilverPriceSetting, working[0].raw)
                         && registry.writeRawInt64(kGoldPriceSetting, working[1].raw)
                         && registry.writeRawInt64(kPalladiumPriceSetting, working[2].raw)
                         && registry.writeRawInt64(kPlatinumPriceSetting, working[3].raw)
                         && registry.writeRawDouble(kMetalDateSetting, data.MetalValuesDate);
    if (!written && error)
        *error = QStringLiteral("the spot prices could not be written to the settings file: ") + registry.errorString();
    return written;
}
