#include "catalogue/find.h"

#include "collection/main_data.h"

#include <QStringView>

#include <algorithm>

namespace {

bool isAscii(QStringView text)
{
    return QtPrivate::isAscii(text);
}

bool hasAsciiLowerCase(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= u'a' && c.unicode() <= u'z'; });
}

char16_t asciiUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

// Whether the locale upper-cases every ASCII character as the plain a-to-z rule does; not so
// in Turkish and Azeri, where i becomes a dotted capital.
bool upperCasesAsciiPlainly(const QLocale &locale)
{
    QString ascii;
    QString plain;
    for (char16_t c = 1; c < 0x80; ++c) {
        ascii.append(QChar(c));
        plain.append(QChar(asciiUpper(c)));
    }
    return locale.toUpper(ascii) == plain;
}

} // namespace

SearchInProgressGuard::SearchInProgressGuard(bool &SearchTextInProgress)
    : m_flag(SearchTextInProgress)
    , m_held(!SearchTextInProgress)
{
    if (m_held)
        m_flag = true;
}

SearchInProgressGuard::~SearchInProgressGuard()
{
    if (m_held)
        m_flag = false;
}

tCoinInfo *findCoinByItemNumber(const MainData &data, qint32 N)
{
    if (N <= 0)
        return nullptr;
    for (const auto &coin : data.CoinList) {
        if (coin->Inventory == N)
            return coin.get();
    }
    return nullptr;
}

UpperCaseMatcher::UpperCaseMatcher(const QString &searchText, const QLocale &locale)
    : m_locale(locale)
    , m_upper(locale.toUpper(searchText))
    , m_empty(searchText.isEmpty() || m_upper.isEmpty())
    , m_plainAscii(upperCasesAsciiPlainly(locale))
    , m_asciiNeedle(isAscii(m_upper) && !hasAsciiLowerCase(m_upper))
{
}

bool UpperCaseMatcher::matches(QStringView text) const
{
    if (m_empty || text.isEmpty())
        return false;
    if (m_plainAscii && isAscii(text)) {
        // An ASCII text upper-cases to ASCII capitals and other ASCII characters only, so the
        // upper-cased search text must be such too; then ignoring the case of a to z is the same.
        return m_asciiNeedle && text.contains(m_upper, Qt::CaseInsensitive);
    }
    if (upperLatin1(text, m_upperText))
        return m_upperText.contains(m_upper);
    return m_locale.toUpper(text.toString()).contains(m_upper);
}

bool UpperCaseMatcher::upperLatin1(QStringView text, QString &upper) const
{
    constexpr char16_t kLatin1End = 0x100;
    if (m_latin1State == 0) {
        m_latin1Upper.resize(kLatin1End);
        QString all;
        QString joined;
        for (char16_t c = 1; c < kLatin1End; ++c) {
            m_latin1Upper[c] = m_locale.toUpper(QString(QChar(c)));
            all.append(QChar(c));
            joined.append(m_latin1Upper[c]);
        }
        // A character whose upper case depended on its neighbours would tell here.
        m_latin1State = m_locale.toUpper(all) == joined ? 1 : -1;
    }
    if (m_latin1State < 0)
        return false;
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= kLatin1End || c.unicode() == 0; }))
        return false;
    upper.clear();
    for (const QChar c : text)
        upper.append(m_latin1Upper[c.unicode()]);
    return true;
}

bool coinDescriptionMatches(const UpperCaseMatcher &matcher, const tCoinInfo &coin)
{
    return matcher.matches(coin.Gradedby) || matcher.matches(coin.Stored) || matcher.matches(coin.Notes)
           || matcher.matches(coin.Comment);
}

bool isEmptyPriceListSearch(const QString &text)
{
    return text.compare(QLatin1String("Empty price list"), Qt::CaseInsensitive) == 0;
}

int textFindStart(const std::vector<SeriesNode *> &nodes, const TextFindRequest &request)
{
    if (!request.fromSelection || !request.selected)
        return 0;
    const auto found = std::find(nodes.begin(), nodes.end(), request.selected);
    if (found == nodes.end())
        return 0;
    int start = int(found - nodes.begin());
    if (request.type == FindSeriesNames || isEmptyPriceListSearch(request.text))
        ++start;
    return start >= int(nodes.size()) ? 0 : start;
}

TextFindResult FindTextMatch(const MainData &data, const TextFindRequest &request)
{
    TextFinder finder(data, request);
    finder.searchUntil(QDeadlineTimer(QDeadlineTimer::Forever));
    return finder.result();
}

TextFinder::TextFinder(const MainData &data, TextFindRequest request)
    : m_data(data), m_request(std::move(request)), m_nodes(data.Tree.preOrder())
{
    if (m_nodes.empty()) {
        m_finished = true;
        return;
    }
    m_start = textFindStart(m_nodes, m_request);
    m_emptyList = isEmptyPriceListSearch(m_request.text);
    if (m_emptyList) {
        m_priced.reserve(data.PriceList.size());
        for (const auto &entry : data.PriceList)
            m_priced.push_back(entry->CoinType);
        std::sort(m_priced.begin(), m_priced.end());
    }
    m_matcher = std::make_unique<UpperCaseMatcher>(m_emptyList ? QString() : m_request.text, m_request.locale);
    m_byDescription = !m_emptyList && m_request.type != FindSeriesNames;
}

bool TextFinder::groupCoinsUntil(const QDeadlineTimer &deadline)
{
    constexpr std::size_t kCoinsBetweenClocks = 4096;
    const auto &coins = m_data.CoinList;
    while (m_grouped < coins.size()) {
        tCoinInfo *coin = coins[m_grouped++].get();
        m_coins[coin->CoinType].append(coin);
        if (m_grouped % kCoinsBetweenClocks == 0 && deadline.hasExpired())
            return m_grouped == coins.size();
    }
    return true;
}

TextFinder::~TextFinder() = default;

int TextFinder::percentDone() const
{
    if (m_finished)
        return 100;
    const int count = int(m_nodes.size());
    return count > 0 ? std::min(99, int(qint64(m_visit) * 100 / (count + 1))) : 0;
}

bool TextFinder::beginVisit(SeriesNode *node)
{
    if (m_request.visited)
        m_request.visited(node);
    if (m_emptyList) {
        if (!node->hasChildren() && !std::binary_search(m_priced.begin(), m_priced.end(), node->info.CoinType))
            m_result = {node, nullptr};
        return true;
    }
    if (m_request.type == FindSeriesNames) {
        if (m_matcher->matches(node->text))
            m_result = {node, nullptr};
        return true;
    }
    static const QList<tCoinInfo *> none;
    const auto found = m_coins.constFind(node->info.CoinType);
    m_group = found == m_coins.cend() ? &none : &*found;
    m_next = 0;
    if (node == m_request.selected && !m_selectedVisited) {
        m_selectedVisited = true;
        if (m_request.shownCoin)
            m_next = m_group->indexOf(const_cast<tCoinInfo *>(m_request.shownCoin)) + 1;
    }
    return false;
}

bool TextFinder::searchUntil(const QDeadlineTimer &deadline)
{
    // The clock is read every so many coins: reading it costs more than testing a coin.
    constexpr qsizetype kCoinsBetweenClocks = 256;
    const int count = int(m_nodes.size());
    // Gathering the coins by series is part of the search, in the same turns.
    if (m_byDescription && !m_finished && !groupCoinsUntil(deadline))
        return false;
    while (!m_finished) {
        if (m_visit > count) {
            m_finished = true;
            break;
        }
        SeriesNode *node = m_nodes[std::size_t((m_start + m_visit) % count)];
        if (m_next < 0 && beginVisit(node)) {
            ++m_visit;
            m_finished = m_result.node != nullptr;
        } else {
            const QList<tCoinInfo *> &group = *m_group;
            while (m_next < group.size()) {
                tCoinInfo *coin = group[m_next++];
                if (coinDescriptionMatches(*m_matcher, *coin)) {
                    m_result = {node, coin};
                    m_finished = true;
                    return true;
                }
                if (m_next % kCoinsBetweenClocks == 0 && deadline.hasExpired())
                    return false;
            }
            m_next = -1;
            ++m_visit;
        }
        if (!m_finished && deadline.hasExpired())
            return false;
    }
    return true;
}
