#include "catalogue/coin_valuation.h"

#include "collection/main_data.h"

#include <algorithm>
#include <charconv>

namespace {

// Value codes are whole units below zero.
constexpr Currency kFaceValueCode = Currency::fromUnits(-1);
constexpr Currency kMeltCode = Currency::fromUnits(-3);
constexpr Currency kSplit0 = Currency::fromUnits(-7);    // worth the price below
constexpr Currency kSplit100 = Currency::fromUnits(-17); // worth the price above
constexpr int kSpotPricedMetals = 4;                     // silver, gold, palladium, platinum

bool isSplitCode(Currency amount) { return amount >= kSplit100 && amount <= kSplit0; }
// A price, or the face value that stands for one.
bool isPriced(Currency amount) { return amount >= kFaceValueCode; }

// How much a split grade follows its lower neighbour: 1 for "Split 0%", 0 for "Split 100%".
// Taken straight from the code, so the two weights of a grade are each the nearest double.
double lowerWeight(Currency split) { return double(split.raw - kSplit100.raw) / double(kSplit0.raw - kSplit100.raw); }
double upperWeight(Currency split) { return double(kSplit0.raw - split.raw) / double(kSplit0.raw - kSplit100.raw); }

// The solver works in ten-thousandths, so an amount and a half-way result are exact doubles
// and a half goes to the even neighbour as it would in money.
Currency roundedAmount(double tenThousandths) { return Currency::fromRaw(1) * tenThousandths; }

// Contents are stored in 32 bits. They count as the decimal the user typed (0.9675, not its
// binary neighbour 0.96749997...), as Currency takes every factor.
double typedContent(float content)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, content);
    double value = 0;
    if (written.ec != std::errc() || std::from_chars(text, written.ptr, value).ec != std::errc())
        return 0;
    return value;
}

Currency meltValue(const MainData &data, const tPriceInfo &entry)
{
    if (entry.Metal < 1 || entry.Metal > kSpotPricedMetals || !(entry.Content > 0))
        return {};
    const Currency spot = data.MetalValues[entry.Metal - 1];
    if (spot <= Currency{})
        return {};
    return spot * typedContent(entry.Content);
}

// Mints are compared like the codes they are: only the letters A to Z ignore case.
bool sameMint(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        if (x == y)
            continue;
        const char16_t lower = x | 0x20;
        if (lower != (y | 0x20) || lower < u'a' || lower > u'z')
            return false;
    }
    return true;
}

// The index offers the entries of the coin's series, year and mint, so the mint nearly always
// matches: the modifier and the variety, which most entries tell apart by their length alone,
// are tested first.
bool sameDetails(const tPriceInfo &entry, const tCoinInfo &coin, bool withModifier)
{
    return (!withModifier || sameTextIgnoringCase(entry.GM, coin.GM)) && packedVarietyMatches(entry.Variety, coin.Variety)
           && sameMint(entry.Mint, coin.Mint);
}

// What sameDetails() compares besides the mint.
PriceIndex::Details lookupDetails(const tCoinInfo &coin, bool withModifier)
{
    return {withModifier ? &coin.GM : nullptr, &coin.Variety};
}

tPriceInfo *firstInPriceList(const MainData &data, const tCoinInfo &coin, bool withModifier)
{
    return data.firstPriceEntry(coin.CoinType, coin.Year, coin.Mint, lookupDetails(coin, withModifier),
                                [&](const tPriceInfo &entry) { return sameDetails(entry, coin, withModifier); });
}

// CurrPriceList holds the entries of one series, in an order of its own after an undone
// delete, so it is walked as it stands.
tPriceInfo *firstInCurrentList(const MainData &data, const tCoinInfo &coin, bool withModifier)
{
    for (tPriceInfo *entry : data.CurrPriceList) {
        if (entry && entry->CoinType == coin.CoinType && entry->Year == coin.Year && sameDetails(*entry, coin, withModifier))
            return entry;
    }
    return nullptr;
}

// The price the owner fixed, the purchase price before the asking price; 0 when unlocked.
Currency lockedPrice(const tCoinInfo &coin)
{
    if (coin.BuyLock)
        return coin.PurchasePrice;
    if (coin.SellLock)
        return coin.SellPrice;
    return {};
}

} // namespace

Currency faceAmount(qint32 faceValueCode)
{
    if (faceValueCode < 1 || faceValueCode > static_cast<qint32>(FaceValueTable.size()))
        return {};
    return Currency::fromUnits(FaceValueTable[static_cast<std::size_t>(faceValueCode - 1)]) / 200;
}

tPriceInfo *GetCoinValue(const MainData &data, const tCoinInfo *MyCoinInfo, Currency &Value, bool CurrPriceListOnly,
                         bool DumbGet)
{
    Value = {};
    if (!MyCoinInfo)
        return nullptr;
    const tCoinInfo &coin = *MyCoinInfo;
    Value = lockedPrice(coin);
    tPriceInfo *entry = CurrPriceListOnly ? firstInCurrentList(data, coin, !DumbGet)
                                          : firstInPriceList(data, coin, !DumbGet);
    if (entry && !coin.BuyLock && !coin.SellLock)
        Value = DumbGet ? Currency{} : CoinAndPriceToVaue(data, entry, &coin);
    return entry;
}

void warmCoinValue(const MainData &data, const tCoinInfo &coin, PriceIndex::Step step)
{
    static const std::size_t amountsAt = [] {
        const tPriceInfo entry;
        return static_cast<std::size_t>(reinterpret_cast<const char *>(entry.Value.data())
                                        - reinterpret_cast<const char *>(&entry));
    }();
    const std::size_t amountOffset = coin.Grade >= 0 && coin.Grade < kGradeCount
        ? amountsAt + static_cast<std::size_t>(coin.Grade) * sizeof(Currency)
        : 0;
    data.warmPriceEntry(step, coin.CoinType, coin.Year, coin.Mint, lookupDetails(coin, true), amountOffset);
}

Currency CoinAndPriceToVaue(const MainData &data, const tPriceInfo *PriceInfo, const tCoinInfo *CoinInfo)
{
    if (!CoinInfo)
        return {};
    const tCoinInfo &coin = *CoinInfo;
    Currency amount;
    if (coin.BuyLock || coin.SellLock)
        amount = lockedPrice(coin);
    else if (PriceInfo && coin.Grade >= 0 && coin.Grade < kGradeCount)
        amount = PriceInfo->Value[static_cast<std::size_t>(coin.Grade)];

    // A locked amount reads like a stored one, codes included.
    if (amount >= Currency{})
        return amount;
    const Currency face = coin.Folder ? faceAmount(coin.Folder->info.FaceValue) : Currency{};
    if (amount == kFaceValueCode)
        return face;
    if (!PriceInfo)
        return {};
    if (amount == kMeltCode)
        return meltValue(data, *PriceInfo);
    if (isSplitCode(amount))
        return EstimateSplitPrice(PriceInfo->Value, coin.Grade, face);
    return {};
}

tPriceInfo *GetPriceObject(const MainData &data, const tCoinInfo *MyCoinInfo)
{
    return MyCoinInfo ? firstInPriceList(data, *MyCoinInfo, true) : nullptr;
}

Currency EstimateSplitPrice(const std::array<Currency, kGradeCount> &Values, int Grade, Currency FaceAmount)
{
    if (Grade < 0 || Grade >= kGradeCount)
        return {};
    const Currency own = Values[static_cast<std::size_t>(Grade)];
    if (own >= Currency{})
        return own;
    if (own == kFaceValueCode)
        return FaceAmount;
    if (!isSplitCode(own))
        return {};
    const int low = PrevPricedGrade(Values, Grade);
    const int high = NextPricedGrade(Values, Grade);
    if (low < 0 || high < 0)
        return {};

    const auto bracket = [&](int grade) {
        const Currency amount = Values[static_cast<std::size_t>(grade)];
        return amount == kFaceValueCode ? FaceAmount : amount;
    };
    // Grades coded "Rare", "n/a" and the like carry no price to pass on; the split grades are
    // estimated between the prices around them as if those grades were not there.
    std::array<Currency, kGradeCount> run;
    std::size_t size = 0;
    int position = 0;
    run[size++] = bracket(low);
    for (int grade = low + 1; grade < high; ++grade) {
        const Currency amount = Values[static_cast<std::size_t>(grade)];
        if (!isSplitCode(amount))
            continue;
        if (grade == Grade)
            position = static_cast<int>(size);
        run[size++] = amount;
    }
    run[size++] = bracket(high);
    return SolveSplitPrices(std::span<const Currency>(run.data(), size), position);
}

int PrevPricedGrade(const std::array<Currency, kGradeCount> &Values, int Start)
{
    for (int grade = std::min(Start, kGradeCount - 1); grade >= 0; --grade) {
        if (isPriced(Values[static_cast<std::size_t>(grade)]))
            return grade;
    }
    return -1;
}

int NextPricedGrade(const std::array<Currency, kGradeCount> &Values, int Start)
{
    for (int grade = std::max(Start, 0); grade < kGradeCount; ++grade) {
        if (isPriced(Values[static_cast<std::size_t>(grade)]))
            return grade;
    }
    return -1;
}

Currency SolveSplitPrices(std::span<const Currency> Run, int K)
{
    const int last = static_cast<int>(Run.size()) - 1;
    if (Run.size() > kGradeCount || K < 0 || K > last)
        return {};
    if (K == 0 || K == last)
        return Run[static_cast<std::size_t>(K)];
    const int n = last - 1; // unknowns at positions 1 to n

    // "Split 100%" makes a grade equal to the one above, "Split 0%" to the one below: with
    // the first below the second, the grades from one to the other only refer to each other
    // and have no value. Decided here rather than by a pivot that rounding may leave at 1e-17.
    bool tiedUpward = false;
    for (int i = 1; i <= n; ++i) {
        if (Run[static_cast<std::size_t>(i)] == kSplit100)
            tiedUpward = true;
        else if (Run[static_cast<std::size_t>(i)] == kSplit0 && tiedUpward)
            return {};
    }

    // Row i: x(i) - lower(i) * x(i-1) - upper(i) * x(i+1) = 0, the brackets moved right.
    std::array<double, kGradeCount> lower{}, upper{}, diagonal{}, right{};
    for (int i = 1; i <= n; ++i) {
        const Currency split = Run[static_cast<std::size_t>(i)];
        lower[i] = lowerWeight(split);
        upper[i] = upperWeight(split);
        diagonal[i] = 1;
    }
    right[1] += lower[1] * static_cast<double>(Run[0].raw);
    right[n] += upper[n] * static_cast<double>(Run[static_cast<std::size_t>(last)].raw);

    for (int r = 1; r < n; ++r) {
        const double factor = lower[r + 1] / diagonal[r];
        diagonal[r + 1] -= factor * upper[r];
        right[r + 1] += factor * right[r];
    }
    // Each amount is rounded before the grade below uses it.
    Currency x = roundedAmount(right[n] / diagonal[n]);
    for (int r = n - 1; r >= K; --r)
        x = roundedAmount((right[r] + upper[r] * static_cast<double>(x.raw)) / diagonal[r]);
    return x;
}

Currency meltAmount(const MainData &data, const tPriceInfo &entry)
{
    return meltValue(data, entry);
}
