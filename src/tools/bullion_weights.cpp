#include "tools/bullion_weights.h"

#include "catalogue/coin_editor.h"
#include "foundation/number_format.h"

#include <QRegularExpression>

#include <cmath>

namespace {

using Conversion = double (*)(double);

// Row: the unit typed; column: the unit shown. The diagonal is never used.
constexpr std::array<std::array<Conversion, kWeightUnits>, kWeightUnits> kConversions{{
    // grains
    {[](double x) { return x; }, [](double x) { return x / 24; }, [](double x) { return x / 15.43; },
     [](double x) { return x / 480; }, [](double x) { return x / 5760; }, [](double x) { return x / 437.5; },
     [](double x) { return x / 437.5 / 16; }},
    // pennyweights
    {[](double x) { return x * 24; }, [](double x) { return x; }, [](double x) { return x * 1.555; },
     [](double x) { return x * 0.05; }, [](double x) { return x * 0.05 / 12; }, [](double x) { return x * 0.0548; },
     [](double x) { return x * 0.0548 / 16; }},
    // grams
    {[](double x) { return x * 15.43; }, [](double x) { return x * 0.643; }, [](double x) { return x; },
     [](double x) { return x / 31.103; }, [](double x) { return x / 31.103 / 12; }, [](double x) { return x / 28.35; },
     [](double x) { return x / 28.35 / 16; }},
    // troy ounces
    {[](double x) { return x * 480; }, [](double x) { return x * 20; }, [](double x) { return x * 31.103; },
     [](double x) { return x; }, [](double x) { return x / 12; }, [](double x) { return x / 0.9116; },
     [](double x) { return x / 14.583; }},
    // troy pounds
    {[](double x) { return x * 5760; }, [](double x) { return x * 240; }, [](double x) { return x * 373.24; },
     [](double x) { return x * 12; }, [](double x) { return x; }, [](double x) { return x * 13.1664; },
     [](double x) { return x * 0.8229; }},
    // avoirdupois ounces
    {[](double x) { return x * 437.5; }, [](double x) { return x * 28.35 * 0.643; }, [](double x) { return x * 28.35; },
     [](double x) { return x * 0.9116; }, [](double x) { return x / 13.1664; }, [](double x) { return x; },
     [](double x) { return x * 0.0625; }},
    // avoirdupois pounds
    {[](double x) { return x * 453.592 * 15.43; }, [](double x) { return x * 453.592 * 0.643; },
     [](double x) { return x * 453.592; }, [](double x) { return x * 14.583; }, [](double x) { return x * 1.2152; },
     [](double x) { return x * 16; }, [](double x) { return x; }},
}};

QChar decimalSeparator()
{
    const QString point = numberLocale().decimalPoint;
    return point.isEmpty() ? QChar(u'.') : point.at(0);
}

} // namespace

double convertWeight(WeightUnit from, WeightUnit to, double x)
{
    return kConversions[std::size_t(from)][std::size_t(to)](x);
}

bool readNumber(const QString &text, double &value)
{
    QString plain = text.trimmed();
    const QChar separator = decimalSeparator();
    if (separator != u'.') {
        if (plain.contains(u'.'))
            return false;
        plain.replace(separator, u'.');
    }
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    if (!number.match(plain).hasMatch())
        return false;
    bool ok = false;
    const double read = plain.toLatin1().toDouble(&ok);
    if (!ok || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

double numberOrZero(const QString &text)
{
    double value = 0;
    return readNumber(text, value) ? value : 0.0;
}

QString conversionText(const QString &text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    const qsizetype point = text.indexOf(decimalSeparator());
    const QString whole = point >= 0 ? text.left(point) : text;
    return whole.size() > maxLength ? QString() : whole;
}

std::array<QString, kBullionMetals> metalValueTexts(const SpotPrices &prices, double troyOunces)
{
    std::array<QString, kBullionMetals> texts;
    for (std::size_t i = 0; i < prices.size(); ++i) {
        Currency value;
        if (!metalAmount(prices[i], troyOunces, value))
            return {};
        texts[i] = formatCurrency(QStringLiteral("0.00"), value);
    }
    return texts;
}

bool acceptAmountKey(QChar key, const QString &text, int caret, int decimals, bool limitWholeDigits)
{
    if (key == kBackspaceKey)
        return true;
    const QChar separator = decimalSeparator();
    if (key == separator)
        return !text.contains(separator);
    if (key < u'0' || key > u'9')
        return false;
    // p, 1-based, of the separator among the characters before the one left of the caret.
    const qsizetype p = text.left(std::max(caret - 1, 0)).indexOf(separator) + 1;
    if (p > 0 && text.size() - decimals >= p)
        return false;
    if (limitWholeDigits && !text.contains(separator) && text.size() >= 4)
        return false;
    return true;
}

bool acceptAmountKey(QChar key, const QString &text, int caret, int selectionStart, int selectionLength, int decimals,
                     bool limitWholeDigits)
{
    if (selectionStart < 0 || selectionLength <= 0 || selectionStart >= text.size())
        return acceptAmountKey(key, text, caret, decimals, limitWholeDigits);
    QString left = text;
    left.remove(selectionStart, selectionLength);
    return acceptAmountKey(key, left, selectionStart, decimals, limitWholeDigits);
}

SpotPrices readSpotPrices(const std::array<QString, kBullionMetals> &texts)
{
    SpotPrices prices;
    for (std::size_t i = 0; i < texts.size(); ++i)
        prices[i] = GetCurrencyValue(texts[i]);
    return prices;
}
