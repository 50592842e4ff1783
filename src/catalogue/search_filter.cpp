#include "catalogue/search_filter.h"

#include "catalogue/coin_editor.h"
#include "catalogue/coin_valuation.h"
#include "collection/subtree_coins.h"
#include "catalogue/user_fields.h"
#include "collection/comma_text.h"
#include "collection/main_data.h"
#include "collection/series_number_map.h"
#include "foundation/number_format.h"

#include <QCollator>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <utility>

bool containsKind(qint32 Sorttype)
{
    return Sorttype == SortKind::TextContains || Sorttype == SortKind::HistoryContains
        || Sorttype == SortKind::TextPickContains || Sorttype == SortKind::PhoneContains;
}

std::vector<std::unique_ptr<tSortUDF>> makeSortUDFlist(const std::vector<std::unique_ptr<tUDFfield>> &UDFlist)
{
    std::vector<std::unique_ptr<tSortUDF>> rows;
    qint32 line = 0;
    for (const auto &field : UDFlist) {
        const auto add = [&](qint32 kind) {
            auto row = std::make_unique<tSortUDF>();
            row->UDFfield = *field;
            row->UDFfield.Control = nullptr;
            row->UDFline = line;
            row->Sorttype = kind;
            rows.push_back(std::move(row));
        };
        switch (field->FieldType) {
        case UserFieldType::TextBox: add(SortKind::TextContains); break;
        case UserFieldType::HistoryDropDown: add(SortKind::HistoryContains); break;
        case UserFieldType::PickList: add(SortKind::PickList); break;
        case UserFieldType::TextAndPickList: add(SortKind::TextPickContains); break;
        case UserFieldType::CheckBox: add(SortKind::CheckBox); break;
        case UserFieldType::DollarAmount: add(SortKind::MoneyMin); add(SortKind::MoneyMax); break;
        case UserFieldType::Date: add(SortKind::DateMin); add(SortKind::DateMax); break;
        case UserFieldType::Number: add(SortKind::NumberMin); add(SortKind::NumberMax); break;
        case UserFieldType::Phone: add(SortKind::PhoneContains); break;
        default: break; // attachments, empty spaces and coin-facts numbers are not searched
        }
        ++line;
    }
    return rows;
}

QString sortUDFCaption(const tSortUDF &row, const QString &contains, const QString &minimum, const QString &maximum)
{
    QString label = row.UDFfield.FieldLabel;
    label.replace(QLatin1Char('&'), QLatin1String("&&"));
    switch (row.Sorttype) {
    case SortKind::TextContains:
    case SortKind::HistoryContains:
    case SortKind::TextPickContains:
        return label + QLatin1Char(' ') + contains;
    case SortKind::MoneyMin:
    case SortKind::DateMin:
    case SortKind::NumberMin:
        return minimum + QLatin1Char(' ') + label;
    case SortKind::MoneyMax:
    case SortKind::DateMax:
    case SortKind::NumberMax:
        return maximum + QLatin1Char(' ') + label;
    default:
        return label;
    }
}

std::optional<UserCriterion> userCriterion(const tSortUDF &row, const UserCriterionInput &input)
{
    if (!input.checked)
        return std::nullopt;
    UserCriterion criterion;
    criterion.UDFline = row.UDFline;
    criterion.Sorttype = row.Sorttype;
    switch (row.Sorttype) {
    case SortKind::TextContains:
    case SortKind::HistoryContains:
    case SortKind::TextPickContains:
    case SortKind::PhoneContains:
        if (input.text.trimmed().isEmpty())
            return std::nullopt;
        criterion.text = input.text;
        break;
    case SortKind::PickList:
        criterion.text = input.text;
        break;
    case SortKind::CheckBox:
        criterion.firstItem = input.choice == 0;
        break;
    case SortKind::MoneyMin:
    case SortKind::MoneyMax:
        criterion.HoldCurrency = GetCurrencyValue(input.text);
        break;
    case SortKind::DateMin:
    case SortKind::DateMax:
        criterion.HoldInteger = input.day;
        break;
    case SortKind::NumberMin:
    case SortKind::NumberMax:
        criterion.HoldInteger = leadingWholeNumber(input.text);
        break;
    default:
        return std::nullopt;
    }
    return criterion;
}

namespace {

bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}

// Reads an optional sign and digits from `pos`; false when there are no digits or the number
// passes 64 bits.
bool readDigits(QStringView text, qsizetype &pos, qint64 &value)
{
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+'))
        negative = text[pos++] == u'-';
    const qsizetype first = pos;
    quint64 magnitude = 0;
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos) {
        const quint64 digit = text[pos].unicode() - u'0';
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    if (pos == first)
        return false;
    value = negative ? qint64(0 - magnitude) : qint64(magnitude);
    return true;
}

// Whether the trimmed text begins with `start`; an empty start begins every text, an empty
// one too.
bool beginsWith(const QString &text, const QString &start, Qt::CaseSensitivity cs)
{
    return start.isEmpty() || QStringView(text).trimmed().startsWith(start, cs);
}

} // namespace

qint64 wholeNumber(QStringView text)
{
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    qint64 value = 0;
    if (!readDigits(text, pos, value))
        return 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    return pos == text.size() ? value : 0;
}

qint64 leadingWholeNumber(QStringView text)
{
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    qint64 value = 0;
    return readDigits(text, pos, value) ? value : 0;
}

std::optional<qint64> numberLimit(bool checked, const QString &text)
{
    if (!checked || text.trimmed().isEmpty())
        return std::nullopt;
    return wholeNumber(text);
}

std::optional<Currency> moneyLimit(bool checked, const QString &text)
{
    if (!checked || text.trimmed().isEmpty())
        return std::nullopt;
    return GetCurrencyValue(text);
}

SearchFilter::SearchFilter(MainData &data)
    : m_data(data)
{
}

SearchFilter::~SearchFilter() = default;

namespace {

// The stretches of a coin record a run reads, by their distance from the record's start, in
// order; stretches less than a cache line apart are joined, as they share no line the gap
// alone would take.
std::vector<std::pair<std::size_t, std::size_t>> bytesRead(const FilterCriteria &c)
{
    static const tCoinInfo sample;
    std::vector<std::pair<std::size_t, std::size_t>> fields;
    const auto read = [&fields](const auto &field) {
        const auto at = static_cast<std::size_t>(reinterpret_cast<const char *>(&field)
                                                 - reinterpret_cast<const char *>(&sample));
        fields.emplace_back(at, at + sizeof field);
    };
    read(sample.CoinType);
    read(sample.User1);
    if (c.minYear || c.maxYear)
        read(sample.Year);
    // An empty beginning matches without a look at the text.
    if (c.gradedBy && !c.gradedBy->isEmpty())
        read(sample.Gradedby);
    if (c.stored && !c.stored->isEmpty())
        read(sample.Stored);
    if (c.minPrice || c.maxPrice)
        read(sample.PurchasePrice);
    if (c.minGrade || c.maxGrade)
        read(sample.Grade);
    if (c.minPurchased || c.maxPurchased)
        read(sample.Purchased);
    if (c.minHave)
        read(sample.Have);
    if (c.minNeed)
        read(sample.Need);
    if (c.minSell)
        read(sample.Sell);
    if (c.minSold)
        read(sample.Sold);
    if (c.mintError)
        read(sample.MintError);
    if (!c.user.empty())
        read(sample.UDFstring);
    if (c.minValue || c.maxValue) {
        for (const QString *key : {&sample.Mint, &sample.Variety, &sample.GM})
            read(*key);
        read(sample.Grade);
        read(sample.BuyLock);
        read(sample.SellLock);
        read(sample.PurchasePrice);
        read(sample.SellPrice);
    }
    std::sort(fields.begin(), fields.end());
    std::vector<std::pair<std::size_t, std::size_t>> joined;
    for (const auto &field : fields) {
        if (!joined.empty() && field.first < joined.back().second + 64)
            joined.back().second = std::max(joined.back().second, field.second);
        else
            joined.push_back(field);
    }
    return joined;
}

// Asks for every cache line of the stretches of `coin`: its first byte, every 64th after it
// and its last lie on each of them.
void prefetchBytes(const tCoinInfo *coin, const std::vector<std::pair<std::size_t, std::size_t>> &stretches)
{
    const char *base = reinterpret_cast<const char *>(coin);
    for (const auto &[first, end] : stretches) {
        for (std::size_t at = first; at < end; at += 64)
            __builtin_prefetch(base + at);
        __builtin_prefetch(base + end - 1);
    }
}

// A coin's count and marks for each of its visits, Clear taking its track away first.
void settleCoin(tCoinInfo &coin, int visits, bool matches, bool Mark, bool Clear, FilterCounts &counts)
{
    for (int visit = 0; visit < visits; ++visit) {
        if (Clear && coin.User1) {
            coin.User1 = false;
            counts.cleared = true;
        }
        if (coin.User1)
            ++(matches ? counts.trackedMatch : counts.trackedMiss);
        else
            ++(matches ? counts.untrackedMatch : counts.untrackedMiss);
        if (Mark && matches && !coin.User1) {
            coin.User1 = true;
            counts.newlyTracked = true;
        }
    }
}

} // namespace

// Where a run stands. Coins are taken in CoinList order, the order they lie in memory, rather
// than series by series: a walk by series jumps all over a large collection's memory. A series
// number that stands on several nodes of the subtree has its coins visited once for each, as
// a walk node by node would.
struct SearchFilter::Run {
    // A large collection does not fit in the processor's caches, and each coin record and its
    // user-field text wait for memory in turn. So they are asked for ahead of their turn: a
    // coin's first line (which tells its series) kLineAhead coins before, the other lines the
    // criteria read kAhead before once it is known to belong to the subtree, its user-field
    // text kTextAhead before.
    static constexpr std::size_t kLineAhead = 32;
    static constexpr std::size_t kAhead = 16;
    static constexpr std::size_t kTextAhead = 6;
    static constexpr std::size_t kRing = 32;
    static_assert(kRing > kAhead && kAhead > kTextAhead && kLineAhead > kAhead);
    // The value comes last and costs the most: the coins that pass every other test wait in a
    // batch, whose price lookups are then warmed step by step together, so that the waits of
    // one batch overlap. Coins are independent, so counting them a little later changes nothing.
    static constexpr std::size_t kBatch = 16;

    FilterCriteria criteria;
    const SeriesNode *top = nullptr;
    bool Mark = false;
    bool Clear = false;
    SeriesNumberMap visits; // series number -> the nodes of the subtree that stand on it
    std::vector<std::pair<std::size_t, std::size_t>> stretches;
    // The collection the run began on; one that gained or lost coins since is counted anew.
    const void *coinsAt = nullptr;
    std::size_t coinCount = 0;
    std::size_t next = 0; // the next coin to count
    std::size_t ahead = 0; // coins up to here have their visits in visitsAhead
    std::array<int, kRing> visitsAhead{};
    struct Waiting {
        tCoinInfo *coin;
        int visits;
        std::size_t at; // its place in CoinList
    };
    std::vector<Waiting> batch;
    FilterCounts counts;
    // A stepped count notes which coins of the subtree match, by their place in CoinList, so
    // that Track and Clear for the same criteria change only the marks.
    std::vector<bool> matched;
};

std::unique_ptr<SearchFilter::Run> SearchFilter::startRun(SeriesNode &top, const FilterCriteria &criteria, bool Mark,
                                                          bool Clear)
{
    auto run = std::make_unique<Run>();
    run->criteria = criteria;
    run->top = &top;
    run->Mark = Mark;
    run->Clear = Clear;
    forEachSubtreeNode(top, [&run](SeriesNode &node) { ++run->visits[node.info.CoinType]; });
    run->stretches = bytesRead(criteria);
    run->coinsAt = m_data.CoinList.data();
    run->coinCount = m_data.CoinList.size();
    run->batch.reserve(Run::kBatch);
    return run;
}

FilterCounts SearchFilter::ApplyFilter(SeriesNode &top, const FilterCriteria &criteria, bool Mark, bool Clear)
{
    FilterCounts counts;
    if (!applyCounted(top, criteria, Mark, Clear, counts)) {
        const std::unique_ptr<Run> run = startRun(top, criteria, Mark, Clear);
        EvaluateFilterOnSeries(*run, run->coinCount);
        counts = run->counts;
    }
    counts.anyTracked = counts.tracked() > 0 || (Mark && counts.untrackedMatch > 0);
    if (counts.newlyTracked || counts.cleared)
        m_data.DataModified = true;
    return counts;
}

bool SearchFilter::applyCounted(const SeriesNode &top, const FilterCriteria &criteria, bool Mark, bool Clear, FilterCounts &counts)
{
    // The count must be of these criteria and of the collection as it is; the count of a
    // series is begun for it alone, so its subtree is the one asked for.
    if (!m_run || m_run->top != &top || !(m_run->criteria == criteria) || m_run->coinsAt != m_data.CoinList.data()
        || m_run->coinCount != m_data.CoinList.size())
        return false;
    while (!countStep(m_run->coinCount)) {
    }
    Run &run = *m_run;
    // Marking does not change which coins match: each coin of the subtree is settled again
    // from its noted match, as the run over the coins would.
    for (std::size_t i = 0; i < run.coinCount; ++i) {
        tCoinInfo &coin = *m_data.CoinList[i];
        if (const int *visitCount = run.visits.find(coin.CoinType))
            settleCoin(coin, *visitCount, run.matched[i], Mark, Clear, counts);
    }
    // The marks changed: the count stands for the marks as they were.
    endCount();
    return true;
}

void SearchFilter::beginCount(SeriesNode &top, const FilterCriteria &criteria)
{
    m_run = startRun(top, criteria, false, false);
    m_run->matched.assign(m_run->coinCount, false);
    m_runDone = false;
}

bool SearchFilter::countStep(std::size_t coins)
{
    if (!m_run)
        return true;
    if (m_runDone)
        return true;
    Run &run = *m_run;
    if (run.coinsAt != m_data.CoinList.data() || run.coinCount != m_data.CoinList.size()) {
        Run fresh;
        fresh.criteria = std::move(run.criteria);
        fresh.top = run.top;
        fresh.visits = std::move(run.visits);
        fresh.stretches = std::move(run.stretches);
        fresh.coinsAt = m_data.CoinList.data();
        fresh.coinCount = m_data.CoinList.size();
        fresh.matched.assign(fresh.coinCount, false);
        run = std::move(fresh);
    }
    if (!EvaluateFilterOnSeries(run, run.next + std::min(coins, run.coinCount - run.next)))
        return false;
    m_finished = run.counts;
    m_finished.anyTracked = m_finished.tracked() > 0;
    m_runDone = true;
    return true;
}

void SearchFilter::endCount()
{
    m_run.reset();
    m_runDone = false;
}

double SearchFilter::countProgress() const
{
    if (!m_run || m_runDone || m_run->coinCount == 0)
        return 1.0;
    return double(m_run->next) / double(m_run->coinCount);
}

bool SearchFilter::EvaluateFilterOnSeries(Run &run, std::size_t end)
{
    const FilterCriteria &criteria = run.criteria;
    FilterCounts &counts = run.counts;
    const auto &coins = m_data.CoinList;
    const std::size_t count = run.coinCount;
    end = std::min(end, count);

    // A stepped count also notes whether the coin matches.
    const auto settle = [&](tCoinInfo &coin, int visitCount, bool matches, std::size_t at) {
        if (!run.matched.empty())
            run.matched[at] = matches;
        settleCoin(coin, visitCount, matches, run.Mark, run.Clear, counts);
    };
    const auto lookAhead = [&](std::size_t at) {
        const tCoinInfo *coin = coins[at].get();
        const int visitCount = run.visits.value(coin->CoinType, 0);
        run.visitsAhead[at % Run::kRing] = visitCount;
        if (visitCount > 0)
            prefetchBytes(coin, run.stretches);
    };
    const bool valued = criteria.minValue || criteria.maxValue;
    const auto valueBatch = [&] {
        warmCoinValues(m_data, run.batch, [](const Run::Waiting &waiting) -> const tCoinInfo & { return *waiting.coin; });
        for (const Run::Waiting &waiting : run.batch)
            settle(*waiting.coin, waiting.visits, valueTestsPass(*waiting.coin, criteria), waiting.at);
        run.batch.clear();
    };

    const bool readsText = !criteria.user.empty();
    for (; run.ahead < std::min(run.next + Run::kAhead, count); ++run.ahead)
        lookAhead(run.ahead);
    for (std::size_t i = run.next; i < end; ++i) {
        if (i + Run::kLineAhead < count)
            __builtin_prefetch(coins[i + Run::kLineAhead].get());
        if (i + Run::kAhead < count) {
            lookAhead(i + Run::kAhead);
            run.ahead = i + Run::kAhead + 1;
        }
        if (readsText && i + Run::kTextAhead < count && run.visitsAhead[(i + Run::kTextAhead) % Run::kRing] > 0)
            __builtin_prefetch(coins[i + Run::kTextAhead]->UDFstring.constData());
        const int visitCount = run.visitsAhead[i % Run::kRing];
        if (visitCount == 0)
            continue;
        tCoinInfo &coin = *coins[i];
        const bool passes = fixedTestsPass(coin, criteria) && userTestsPass(coin, criteria);
        if (passes && valued) {
            run.batch.push_back({&coin, visitCount, i});
            if (run.batch.size() == Run::kBatch)
                valueBatch();
            continue;
        }
        settle(coin, visitCount, passes, i);
    }
    // No coin waits past the end of a step: the collection may change before the next.
    valueBatch();
    run.next = end;
    return end == count;
}

bool SearchFilter::coinMatches(const tCoinInfo &coin, const FilterCriteria &criteria)
{
    return fixedTestsPass(coin, criteria) && userTestsPass(coin, criteria) && valueTestsPass(coin, criteria);
}

bool SearchFilter::fixedTestsPass(const tCoinInfo &coin, const FilterCriteria &c) const
{
    if (c.minYear && coin.Year < *c.minYear)
        return false;
    if (c.maxYear && coin.Year > *c.maxYear)
        return false;
    if (c.gradedBy && !beginsWith(coin.Gradedby, *c.gradedBy, Qt::CaseInsensitive))
        return false;
    if (c.stored && !beginsWith(coin.Stored, *c.stored, Qt::CaseSensitive))
        return false;
    if (c.minPrice && coin.PurchasePrice < *c.minPrice)
        return false;
    if (c.maxPrice && coin.PurchasePrice > *c.maxPrice)
        return false;
    if (c.minGrade && coin.Grade < *c.minGrade)
        return false;
    if (c.maxGrade && coin.Grade > *c.maxGrade)
        return false;
    if (c.minPurchased && coin.Purchased < *c.minPurchased)
        return false;
    if (c.maxPurchased && coin.Purchased > *c.maxPurchased)
        return false;
    if (c.minHave && coin.Have < *c.minHave)
        return false;
    if (c.minNeed && coin.Need < *c.minNeed)
        return false;
    if (c.minSell && coin.Sell < *c.minSell)
        return false;
    if (c.minSold && coin.Sold < *c.minSold)
        return false;
    if (c.mintError && coin.MintError != *c.mintError)
        return false;
    return true;
}

bool SearchFilter::userTestsPass(const tCoinInfo &coin, const FilterCriteria &criteria)
{
    if (criteria.user.empty())
        return true;
    // Only the values up to the last one a criterion reads are split off.
    qint32 lastLine = 0;
    for (const UserCriterion &criterion : criteria.user)
        lastLine = std::max(lastLine, criterion.UDFline);
    if (m_values.size() < std::size_t(lastLine) + 1) {
        m_values.resize(std::size_t(lastLine) + 1);
        m_decoded.resize(std::size_t(lastLine) + 1);
    }
    const QStringView text(coin.UDFstring);
    const qsizetype count = forEachCommaItem(text, lastLine + 1, [&, i = std::size_t(0)](QStringView item) mutable {
        // Most items are views into the coin's text; a quoted item with doubled quotes is
        // decoded into a buffer the reader reuses, so it is kept in one of ours.
        if (item.isEmpty() || (item.data() >= text.data() && item.data() < text.data() + text.size())) {
            m_values[i] = item;
        } else {
            m_decoded[i].resize(0);
            m_decoded[i].append(item);
            m_values[i] = m_decoded[i];
        }
        ++i;
    });

    for (const UserCriterion &criterion : criteria.user) {
        if (count < criterion.UDFline + 1)
            return false;
        const QStringView value = m_values[std::size_t(criterion.UDFline)];
        bool passes = true;
        switch (criterion.Sorttype) {
        case SortKind::TextContains:
        case SortKind::HistoryContains:
        case SortKind::TextPickContains:
        case SortKind::PhoneContains:
            passes = value.contains(QStringView(criterion.text), Qt::CaseInsensitive);
            break;
        case SortKind::PickList:
            passes = value.compare(QStringView(criterion.text), Qt::CaseInsensitive) == 0;
            break;
        case SortKind::CheckBox:
            passes = (value.trimmed() == u"T") == criterion.firstItem;
            break;
        case SortKind::MoneyMin:
            passes = GetCurrencyValue(value.toString()) >= criterion.HoldCurrency;
            break;
        case SortKind::MoneyMax:
            passes = GetCurrencyValue(value.toString()) <= criterion.HoldCurrency;
            break;
        case SortKind::DateMin:
        case SortKind::NumberMin:
            passes = leadingWholeNumber(value) >= criterion.HoldInteger;
            break;
        case SortKind::DateMax:
        case SortKind::NumberMax:
            passes = leadingWholeNumber(value) <= criterion.HoldInteger;
            break;
        default:
            break;
        }
        if (!passes)
            return false;
    }
    return true;
}

bool SearchFilter::valueTestsPass(const tCoinInfo &coin, const FilterCriteria &c) const
{
    if (!c.minValue && !c.maxValue)
        return true;
    Currency value;
    GetCoinValue(m_data, &coin, value, false, false);
    if (c.minValue && value < *c.minValue)
        return false;
    if (c.maxValue && value > *c.maxValue)
        return false;
    return true;
}

const QStringList &filterGradeTitles()
{
    static const QStringList titles = [] {
        QStringList list;
        const auto &builtIn = DefaultGradeTitles()[0];
        for (int grade = 0; grade <= 22; ++grade)
            list.append(builtIn[std::size_t(grade) + 1]);
        for (int n = 60; n <= 70; ++n)
            list.append(QStringLiteral("Proof-%1").arg(n));
        return list;
    }();
    return titles;
}

namespace {

// A text's stored characters: texts read from a file share one copy of each distinct value, so
// most coins bring a place already met and skip the trimming and the hashing of characters.
struct TextPlace {
    const QChar *characters;
    qsizetype size;
    bool operator==(const TextPlace &) const = default;
};

// The storage places met so far. Nearly every coin brings one already met, so the test must be
// cheap: a table of places, a power of two at most half full, found by their address.
class PlaceSet
{
public:
    // Whether `place` was new, adding it.
    bool insert(const TextPlace &place)
    {
        if (2 * (m_used + 1) > m_table.size())
            grow();
        std::size_t at = slotOf(place);
        while (m_table[at].size >= 0) {
            if (m_table[at] == place)
                return false;
            at = (at + 1) & (m_table.size() - 1);
        }
        m_table[at] = place;
        ++m_used;
        return true;
    }

private:
    static constexpr TextPlace kFree{nullptr, -1};

    std::size_t slotOf(const TextPlace &place) const
    {
        const auto address = reinterpret_cast<quintptr>(place.characters) ^ (quint64(place.size) << 48);
        return static_cast<std::size_t>((quint64(address) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    void grow()
    {
        std::vector<TextPlace> old = std::move(m_table);
        m_table.assign(old.empty() ? 1024 : old.size() * 2, kFree);
        m_shift = 64 - std::countr_zero(m_table.size());
        m_used = 0;
        for (const TextPlace &place : old)
            if (place.size >= 0)
                insert(place);
    }

    std::vector<TextPlace> m_table;
    std::size_t m_used = 0;
    int m_shift = 64;
};

QStringView trimmedView(const QString &text)
{
    // Most texts have nothing to trim: looked at here rather than in a call per coin.
    if (text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace()))
        return text;
    return QStringView(text).trimmed();
}

// The distinct texts of one field in order of first appearance.
class DistinctTexts
{
public:
    void add(const QString &value)
    {
        const TextPlace place{value.constData(), value.size()};
        if (place == m_last)
            return;
        m_last = place;
        if (!m_places.insert(place))
            return;
        const QStringView text = trimmedView(value);
        if (text.isEmpty() || m_seen.contains(text))
            return;
        m_texts.append(text.toString());
        m_seen.insert(m_texts.constLast());
    }

    // Sorted by the locale; texts it holds equal keep their order of first appearance.
    QStringList sorted(const QCollator &collator) const
    {
        // Thousands of storage places: each text's sort key is made once, not at every comparison.
        std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
        keys.reserve(std::size_t(m_texts.size()));
        for (qsizetype i = 0; i < m_texts.size(); ++i)
            keys.emplace_back(collator.sortKey(m_texts.at(i)), i);
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
        QStringList out;
        out.reserve(m_texts.size());
        for (const auto &key : keys)
            out.append(m_texts.at(key.second));
        return out;
    }

private:
    TextPlace m_last{nullptr, -1};
    PlaceSet m_places;
    // Views into the copies in m_texts, which stay put as the list grows: a gathering taken in
    // steps keeps no view into a coin's text from one step to the next.
    QSet<QStringView> m_seen;
    QStringList m_texts;
};

} // namespace

struct CoinTextGathering::State {
    QList<QString tCoinInfo::*> fields;
    std::vector<DistinctTexts> lists;
    const void *coinsAt = nullptr; // the collection gathered from
    std::size_t coinCount = 0;
    std::size_t next = 0;
};

CoinTextGathering::CoinTextGathering(const QList<QString tCoinInfo::*> &fields)
    : m_state(std::make_unique<State>())
{
    m_state->fields = fields;
    m_state->lists.resize(std::size_t(fields.size()));
}

CoinTextGathering::~CoinTextGathering() = default;

bool CoinTextGathering::step(const MainData &data, std::size_t coins)
{
    State &state = *m_state;
    if (state.coinsAt != data.CoinList.data() || state.coinCount != data.CoinList.size()) {
        state.lists.assign(std::size_t(state.fields.size()), DistinctTexts());
        state.coinsAt = data.CoinList.data();
        state.coinCount = data.CoinList.size();
        state.next = 0;
    }
    // One walk for every field: a million coins are a million places in memory to visit, and
    // the coins a few steps ahead are asked for while this one is looked at.
    const std::size_t count = state.coinCount;
    const std::size_t end = state.next + std::min(coins, count - state.next);
    for (std::size_t c = state.next; c < end; ++c) {
        if (c + 16 < count)
            for (QString tCoinInfo::*field : state.fields)
                __builtin_prefetch(&((*data.CoinList[c + 16]).*field));
        const tCoinInfo &coin = *data.CoinList[c];
        for (qsizetype i = 0; i < state.fields.size(); ++i)
            state.lists[std::size_t(i)].add(coin.*state.fields.at(i));
    }
    state.next = end;
    return end == count;
}

QList<QStringList> CoinTextGathering::texts(const QLocale &locale) const
{
    const QCollator collator(locale);
    QList<QStringList> out;
    out.reserve(m_state->fields.size());
    for (const DistinctTexts &list : m_state->lists)
        out.append(list.sorted(collator));
    return out;
}

QList<QStringList> distinctCoinTexts(const MainData &data, const QList<QString tCoinInfo::*> &fields,
                                     const QLocale &locale)
{
    CoinTextGathering gathering(fields);
    gathering.step(data, data.CoinList.size());
    return gathering.texts(locale);
}

QStringList distinctCoinTexts(const MainData &data, QString tCoinInfo::*field, const QLocale &locale)
{
    return distinctCoinTexts(data, QList<QString tCoinInfo::*>{field}, locale).constFirst();
}

bool digitKeyAccepted(QChar key)
{
    return (key >= u'0' && key <= u'9') || key == QChar(8);
}

bool moneyKeyAccepted(QStringView text, int caret, QChar key, const QString &decimalPoint)
{
    if (key == QChar(8))
        return true;
    if (decimalPoint.size() == 1 && key == decimalPoint.at(0))
        return !text.contains(decimalPoint);
    if (key < u'0' || key > u'9')
        return false;
    const qsizetype before = std::clamp<qsizetype>(qsizetype(caret) - 1, 0, text.size());
    const qsizetype at = decimalPoint.isEmpty() ? -1 : text.first(before).indexOf(decimalPoint);
    return at < 0 || text.size() - (at + 1) < 2;
}

QString moneyEditorText(const QString &text)
{
    return priceText(GetCurrencyValue(text));
}

QString FormatPhoneCriterion(const QString &text)
{
    return FormatPhoneField(text, int(text.size())).text;
}
