/*
 * Expands a type's issue rules into one price entry per year, mint and variety, and fills each
 * entry's grade values from anchor prices. expandPrices first gathers drafts in a map keyed by
 * year, mint and variety, recording the circulation and proof issues that name each combination.
 * It then builds the entries, looking up per-date overrides through keysOf from the most specific
 * key to the least. It scales the anchors by date, mint and age, and fillGrades interpolates and
 * samplePrice rounds each grade. Last, the entries are reordered so varieties follow the order in
 * which the issues list them.
 */
#include "price_rules.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr int kProofFirstGrade = 23;
constexpr int kNoteGradeCount = 30; // notes have no grades above PN-70
constexpr qint32 kProofOnly = -2;
constexpr qint32 kNotPriced = -5;
constexpr qint32 kNotApplicable = -18;

Currency code(qint32 value)
{
    return Currency::fromUnits(value);
}

// Orders drafts in the map by year, then mint, then variety, each compared as stored; the final
// sort replaces the variety order.
struct EntryKey {
    qint32 year;
    QString mint;
    QString variety;
    bool operator<(const EntryKey &other) const
    {
        return std::tie(year, mint, variety) < std::tie(other.year, other.mint, other.variety);
    }
};

// Points at the issues that strike this year, mint and variety. Either may stay null, but a draft
// only comes into being when one of them is assigned, so at least one is set. A later issue naming
// the same combination replaces the earlier one.
struct Draft {
    const IssueRule *business = nullptr;
    const IssueRule *proof = nullptr;
};

// Values of grades `first` to `last` from the anchors, times `factor`.
void fillGrades(tPriceInfo &entry, int first, int last, const PriceAnchors &anchors, double factor)
{
    // The anchors must hold at least one point, sorted by ascending grade for lower_bound, with
    // positive values for the ratio below.
    const auto &points = anchors.points;
    for (int grade = first; grade <= last; ++grade) {
        if (grade < points.front().first) {
            entry.Value[grade] = code(anchors.belowCode);
            continue;
        }
        if (grade > points.back().first) {
            entry.Value[grade] = code(kNotPriced);
            continue;
        }
        // upper is the first anchor at or above the grade. It exists because the grade lies within
        // the anchors' range, and when it is not an exact match it is not the first anchor, so
        // upper - 1 is valid.
        auto upper = std::lower_bound(points.begin(), points.end(), grade,
                                      [](const auto &point, int g) { return point.first < g; });
        double value = upper->second;
        if (upper->first != grade) {
            const auto lower = upper - 1;
            // Between two anchors the value grows geometrically: with anchors (10, 4.0) and (20,
            // 16.0), grade 15 gets t = 0.5 and a value of 4.0 * sqrt(4) = 8.0.
            const double t = double(grade - lower->first) / double(upper->first - lower->first);
            value = lower->second * std::pow(upper->second / lower->second, t);
        }
        // Only interpolated values are scaled and rounded; the codes for grades below or above the
        // anchors are stored as they are.
        entry.Value[grade] = samplePrice(value * factor);
    }
}

// The keys that can name an entry in the tables of a type, most specific first:
// "year-mint:variety", "year-mint", "year-*:variety", "year-*" ("year" alone for no mint mark).
QStringList keysOf(const EntryKey &key)
{
    // For year 1921, mint "D" and variety "Doubled" the keys are "1921-D:Doubled", "1921-D",
    // "1921-*:Doubled" and "1921-*"; with no mint the first two start from "1921".
    const QString exact = key.mint.isEmpty() ? QString::number(key.year) : QStringLiteral("%1-%2").arg(key.year).arg(key.mint);
    const QString anyMint = QStringLiteral("%1-*").arg(key.year);
    if (key.variety.isEmpty())
        return {exact, anyMint};
    return {exact + QLatin1Char(':') + key.variety, exact, anyMint + QLatin1Char(':') + key.variety, anyMint};
}

template<typename T>
const T *find(const QHash<QString, T> &table, const QStringList &keys)
{
    // Returns the value of the first key, in order, that the table holds, so a more specific key
    // wins. The pointer refers into the table and stays valid only while the table is unchanged.
    for (const QString &key : keys) {
        const auto it = table.constFind(key);
        if (it != table.constEnd())
            return &*it;
    }
    return nullptr;
}

template<typename T>
T valueOr(const QHash<QString, T> &table, const QStringList &keys, T fallback)
{
    const T *found = find(table, keys);
    // When no key matches, the fallback is returned, such as a mintage of 0 or a factor of 1.0.
    return found ? *found : fallback;
}

} // namespace

Currency samplePrice(double value)
{
    double step = 100;
    if (value < 1)
        step = 0.05;
    else if (value < 10)
        step = 0.25;
    else if (value < 100)
        step = 1;
    else if (value < 1000)
        step = 5;
    else if (value < 10000)
        step = 25;
    // The step is chosen from the unrounded value, and the result is never below one step. For
    // example, 3.1 rounds with step 0.25 to 3.00, 12345 rounds with step 100 to 12300, and 0.01 or
    // 0 become 0.05.
    const double rounded = std::max(step, std::round(value / step) * step);
    return Currency::fromDouble(rounded);
}

std::vector<std::unique_ptr<tPriceInfo>> expandPrices(const TypeRules &rules)
{
    // A QMap keeps the drafts ordered by EntryKey, so entries come out by year, mint and variety
    // before the final sort.
    QMap<EntryKey, Draft> drafts;
    // The named varieties of each year in the order the issues list them; their position
    // numbers the catalogue entries of that year.
    QHash<qint32, QStringList> yearVarieties;
    // The newest year across every issue; the drift scales older dates against it.
    qint32 newest = 0;
    for (const IssueRule &issue : rules.issues) {
        for (qint32 year : issue.years) {
            newest = std::max(newest, year);
            // A year listed in varietiesByYear uses those varieties instead of the issue's default
            // list. An empty variety string is the plain coin, and a year whose list is empty
            // makes no drafts at all.
            const QStringList varieties = issue.varietiesByYear.value(year, issue.varieties);
            for (const QString &variety : varieties) {
                QStringList &named = yearVarieties[year];
                // The plain coin takes no position, so it never gets a number suffix.
                if (!variety.isEmpty() && !named.contains(variety))
                    named << variety;
                for (const QString &mint : issue.mints)
                    drafts[{year, mint, variety}].business = &issue;
                for (const QString &mint : issue.proofMints)
                    drafts[{year, mint, variety}].proof = &issue;
            }
        }
    }

    std::vector<std::unique_ptr<tPriceInfo>> entries;
    entries.reserve(std::size_t(drafts.size()));
    for (auto it = drafts.cbegin(); it != drafts.cend(); ++it) {
        const EntryKey &key = it.key();
        const Draft &draft = it.value();
        // Metal, content and weight come from the circulation issue when there is one, and
        // otherwise from the proof issue.
        const IssueRule &made = draft.business ? *draft.business : *draft.proof;
        auto entry = std::make_unique<tPriceInfo>();
        entry->CoinType = rules.series;
        entry->Year = key.year;
        entry->Mint = key.mint;
        entry->Variety = key.variety;
        // The catalogue number is series-year, then -mint, then .n where n is the variety's
        // 1-based position among the year's named varieties: series 1234, year 1921, mint D and
        // the second variety give "1234-1921-D.2".
        entry->Catalog = QStringLiteral("%1-%2").arg(rules.series).arg(key.year);
        if (!key.mint.isEmpty())
            entry->Catalog += QLatin1Char('-') + key.mint;
        if (!key.variety.isEmpty())
            entry->Catalog += QLatin1Char('.') + QString::number(yearVarieties.value(key.year).indexOf(key.variety) + 1);
        entry->Metal = made.metal;
        entry->Content = made.content;
        entry->Weight = made.weight;
        const QStringList keys = keysOf(key);
        entry->Mintage = valueOr(rules.mintages, keys, 0);
        entry->ProofMintage = valueOr(rules.proofMintages, keys, 0);

        // Date, mint and age factors multiply. With drift 0.02, newest year 2020 and year 2010 the
        // age factor is 1.2, so a date factor of 1.5 and a mint factor of 1.0 give 1.8.
        const double factor = valueOr(rules.factors, keys, 1.0) * rules.mintFactors.value(key.mint, 1.0)
                              * (1.0 + rules.drift * (newest - key.year));
        // A scarce date has values of its own, given as they are.
        const PriceAnchors *keyValues = find(rules.keyValues, keys);
        const PriceAnchors *keyProofValues = find(rules.keyProofValues, keys);
        const PriceAnchors *values = keyValues ? keyValues : &made.values;
        // With no proof issue, proofValues stays null, but it is then never read, because proof
        // grades are only filled when draft.proof is set.
        const PriceAnchors *proofValues = keyProofValues ? keyProofValues : draft.proof ? &draft.proof->proofValues : nullptr;
        const double valueFactor = keyValues ? 1.0 : factor;
        const double proofFactor = keyProofValues ? 1.0 : factor;

        // Any grade not filled below keeps kNotPriced, such as the proof grades of a coin struck
        // only for circulation.
        entry->Value.fill(code(kNotPriced));
        if (rules.paper) {
            // Notes fill their grades from the made issue's values whether it is a circulation or
            // a proof issue, and every grade past the notes' range is marked kNotApplicable.
            fillGrades(*entry, 0, kNoteGradeCount - 1, *values, valueFactor);
            for (int grade = kNoteGradeCount; grade < kGradeCount; ++grade)
                entry->Value[grade] = code(kNotApplicable);
        } else {
            // Grades below kProofFirstGrade belong to circulation strikes; when there is none they
            // are marked kProofOnly.
            if (draft.business)
                fillGrades(*entry, 0, kProofFirstGrade - 1, *values, valueFactor);
            else
                std::fill(entry->Value.begin(), entry->Value.begin() + kProofFirstGrade, code(kProofOnly));
            if (draft.proof)
                fillGrades(*entry, kProofFirstGrade, kGradeCount - 1, *proofValues, proofFactor);
        }
        entries.push_back(std::move(entry));
    }
    // Varieties in the order the sources list them (issue order), not alphabetically.
    const auto position = [&yearVarieties](const tPriceInfo &e) { return yearVarieties.value(e.Year).indexOf(e.Variety); };
    // An empty variety has position -1 and so sorts before the named ones. The sort is stable, so
    // entries with equal keys keep the map's order, and mints still compare as strings.
    std::stable_sort(entries.begin(), entries.end(), [&position](const auto &a, const auto &b) {
        return std::tuple(a->Year, a->Mint, position(*a)) < std::tuple(b->Year, b->Mint, position(*b));
    });
    return entries;
}
