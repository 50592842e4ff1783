#include "catalogue/find.h"

#include "catalogue/series_coins.h"
#include "collection/main_data.h"

#include <QSet>
#include <QStringView>

#include <algorithm>
#include <optional>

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
    const std::vector<SeriesNode *> nodes = data.Tree.preOrder();
    const int count = int(nodes.size());
    if (count == 0)
        return {};
    const int start = textFindStart(nodes, request);

    const bool emptyList = isEmptyPriceListSearch(request.text);
    QSet<qint32> priced;
    if (emptyList) {
        for (const auto &entry : data.PriceList)
            priced.insert(entry->CoinType);
    }
    const UpperCaseMatcher matcher(emptyList ? QString() : request.text, request.locale);
    std::optional<SeriesCoins> coins;
    if (!emptyList && request.type != FindSeriesNames)
        coins.emplace(data);

    bool selectedVisited = false;
    for (int visit = 0; visit <= count; ++visit) {
        SeriesNode *node = nodes[std::size_t((start + visit) % count)];
        if (request.visited)
            request.visited(node);
        if (emptyList) {
            if (!node->hasChildren() && !priced.contains(node->info.CoinType))
                return {node, nullptr};
            continue;
        }
        if (request.type == FindSeriesNames) {
            if (matcher.matches(node->text))
                return {node, nullptr};
            continue;
        }
        const QList<tCoinInfo *> &group = coins->coinsOf(node->info.CoinType);
        qsizetype from = 0;
        if (node == request.selected && !selectedVisited) {
            selectedVisited = true;
            if (request.shownCoin)
                from = group.indexOf(const_cast<tCoinInfo *>(request.shownCoin)) + 1;
        }
        for (qsizetype i = from; i < group.size(); ++i) {
            if (coinDescriptionMatches(matcher, *group[i]))
                return {node, group[i]};
        }
    }
    return {};
}
