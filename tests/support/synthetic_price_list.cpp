/*
 * Builds a price list of `count` random entries from one generator seeded by `seed`, so the same
 * arguments give the same list. Each entry's series number falls in the block of 1000 that belongs
 * to `listIndex`, and its grade values are drawn to rise with the grade.
 */
#include "synthetic_price_list.h"

#include <QRandomGenerator>

namespace {

const char *const kMints[] = {"", "P", "D", "S", "CC", "O", "W"};
const char *const kVarieties[] = {"", "", "", "Large date", "Small date", "DDO", "RPM", "Type 2", "\\d/40000"};
const char *const kModifiers[] = {"", "", "", "RD", "RB", "BN", "DCAM", "FB", "FS"};

template <std::size_t N>
const char *pick(QRandomGenerator &rng, const char *const (&items)[N])
{
    return items[rng.bounded(static_cast<quint32>(N))];
}

} // namespace

PriceEntries makeSyntheticPriceList(int count, int listIndex, unsigned seed)
{
    QRandomGenerator rng(seed);
    PriceEntries entries;
    entries.reserve(static_cast<std::size_t>(count));
    // List 2 covers series 2000..2999, the numbers the synthetic collection gives to the series
    // under its second country.
    const qint32 firstSeries = listIndex * 1000;
    for (int i = 0; i < count; ++i) {
        auto entry = std::make_unique<tPriceInfo>();
        entry->CoinType = firstSeries + static_cast<qint32>(rng.bounded(1000));
        // Years run from 1793 to 2025.
        entry->Year = 1793 + static_cast<qint32>(rng.bounded(233));
        entry->Mint = QString::fromLatin1(pick(rng, kMints));
        entry->Mintage = static_cast<qint32>(rng.bounded(900000000));
        entry->ProofMintage = rng.bounded(4) == 0 ? static_cast<qint32>(rng.bounded(4000000)) : 0;
        entry->Included = rng.bounded(10) == 0;
        entry->ProofIncluded = rng.bounded(20) == 0;
        entry->Variety = QString::fromLatin1(pick(rng, kVarieties));
        entry->GM = QString::fromLatin1(pick(rng, kModifiers));
        entry->Catalog = rng.bounded(3) == 0 ? QStringLiteral("KM# %1").arg(rng.bounded(1000)) : QString();
        entry->Metal = static_cast<quint8>(rng.bounded(44));
        // Only metals 0..4 get a content fraction, between 0 and 0.9999.
        entry->Content = entry->Metal <= 4 ? static_cast<float>(rng.bounded(10000)) / 10000.0f : 0.0f;
        entry->Weight = static_cast<float>(rng.bounded(40000)) / 1000.0f;
        // Prices rise with the grade; about half the grades of an entry have none.
        qint64 price = static_cast<qint64>(rng.bounded(50000)) * 100;
        for (int grade = 0; grade < kGradeCount; ++grade) {
            price += static_cast<qint64>(rng.bounded(20000)) * 100;
            if (rng.bounded(2) == 0)
                entry->Value[grade] = Currency::fromRaw(price);
            if (rng.bounded(4) == 0)
                entry->NGCpop[grade] = static_cast<qint32>(rng.bounded(5000));
        }
        // 2 entries in 3 are marked unique types.
        entry->UniqueType = rng.bounded(3) != 0;
        entries.push_back(std::move(entry));
    }
    return entries;
}
