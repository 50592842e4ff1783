/*
 * Turns coin, price-entry and series records into the strings report pipelines print: translated
 * value-code words, metal and face-value names, year-mint-variety labels, mintages, sizes, tree
 * paths and grade values. Code lookups return an empty string for codes out of range rather than
 * failing. Most functions depend on their arguments alone. FormatReportGradeValue also reads the
 * metal spot prices in MainData, and seriesInfoReportText runs ExpandBioTags with
 * readCountryFactFile before stripping formatting.
 */
#include "output/report_pipelines_texts.h"

#include "catalogue/series_text.h"
#include "platform/rich_text.h"

#include "catalogue/price_value_codes.h"
#include "catalogue/series_properties.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"
#include "collection/series_tree.h"

#include <array>
#include <cmath>

QString valueWord(const Translator &translate, int code)
{
    // Codes are 1-based, so code 1 reads element 0 of PriceValueCodes; that text goes to translate
    // together with the section and the code's key.
    if (code < 1 || code > kPriceValueCodeCount)
        return {};
    return translate(QString::fromLatin1(kPriceValueCodeSection), priceValueCodeKey(code),
                     PriceValueCodes()[static_cast<std::size_t>(code - 1)]);
}

int valueCodeOf(Currency value)
{
    // Division truncates toward zero, so fractional units drop before the sign does; the cap at
    // 1,000,000 keeps the result inside int.
    const qint64 units = value.raw / Currency::kScale;
    return static_cast<int>(std::min<qint64>(units < 0 ? -units : units, 1'000'000));
}

QString metalName(int metal)
{
    if (metal < 1 || metal > kMetalCount)
        return {};
    return MetalNames()[static_cast<std::size_t>(metal)];
}

QString faceValueItemText(int code)
{
    // The series-properties dialog's words.
    if (code < 1 || code >= FaceValueItems().size())
        return {};
    return FaceValueItems().at(code);
}

QString yearMintText(qint32 year, const QString &mint)
{
    QString text;
    // A year below 1 is left out together with its dash. Year 0 with mint "D" gives "D", 1999 with
    // "D" gives "1999-D", and 1999 with an empty mint gives "1999".
    if (year >= 1) {
        text = QString::number(year);
        if (!mint.trimmed().isEmpty())
            text += QLatin1Char('-');
    }
    return text + mint;
}

QString yearMintVarietyText(qint32 year, const QString &mint, const QString &variety)
{
    const QString text = yearMintText(year, mint);
    if (text.trimmed().isEmpty())
        return variety;
    const QString trimmed = variety.trimmed();
    return trimmed.isEmpty() ? text : text + QLatin1String(" (") + trimmed + QLatin1Char(')');
}

QString mintageText(qint32 mintage, const Translator &translate)
{
    if (mintage >= 0)
        return formatNumber(QStringLiteral("#,##0"), mintage);
    // -250 is 250 ten-millions: 250 / 100 prints as "2.5", followed by the translated word, giving
    // "2.5 Billion".
    return formatNumber(QStringLiteral("0.##"), -static_cast<double>(mintage) / 100.0) + QLatin1Char(' ') +
           translate("Quote", "Billion", "Billion");
}

QString mintageSetText(const tPriceInfo &entry, const Translator &translate)
{
    QString text;
    const qint32 m = entry.Mintage;
    const qint32 p = entry.ProofMintage;
    // When the business and proof mintages are equal, only the proof part is shown. With Mintage
    // 1000, ProofMintage 500 and Included set, the text is "~" + mintageText(1000) + " (500)".
    if (m != 0 && m != p) {
        text = mintageText(m, translate);
        if (entry.Included)
            text.prepend(QLatin1Char('~'));
        if (p != 0)
            text += QLatin1Char(' ');
    }
    if (p != 0) {
        text += QLatin1Char('(');
        if (entry.ProofIncluded)
            text += QLatin1Char('~');
        text += mintageText(p, translate) + QLatin1Char(')');
    }
    return text;
}

QString sizeText(const tnodeinfo &info)
{
    const auto measure = [](float m) {
        return formatNumber(QStringLiteral("#.#"), std::round(static_cast<double>(m) * 10.0) / 10.0);
    };
    const QString m1 = measure(info.Measure1);
    switch (info.CoinShape) {
    case 0:
        return m1 + QLatin1String("mm");
    case 1:
        return m1 + QLatin1String("mm square");
    case 2:
        return m1 + QLatin1String("mm by ") + measure(info.Measure2) + QLatin1String("mm");
    case 3:
        return m1 + QLatin1String("mm (") + QString::number(info.CoinSubShape) + QLatin1String(" sides)");
    case 4:
        return m1 + QLatin1String("mm (") + QString::number(info.CoinSubShape) + QLatin1String(" scallops)");
    default:
        return {};
    }
}

QString parentListText(const SeriesNode *node)
{
    if (!node || !node->parent())
        return {};
    QString text = node->text;
    // Ancestors are prepended only while they still have a parent, so the root never appears. For
    // root/Europe/France/Francs the result is "Europe/France/Francs"; the root node itself gives
    // an empty text.
    for (const SeriesNode *up = node->parent(); up && up->parent(); up = up->parent())
        text.prepend(up->text + QLatin1Char('/'));
    return text;
}

QString CoinCountryName(const SeriesNode *node)
{
    if (!node || !node->parent())
        return {};
    while (node->parent() && node->parent()->parent())
        node = node->parent();
    return node->text;
}

QString fileNamePart(const QString &path)
{
    // lastIndexOf gives -1 when neither separator occurs, so cut + 1 is 0 and the whole path is
    // returned; "C:\img\a.jpg" gives "a.jpg".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

QString FormatReportGradeValue(const MainData &data, const Translator &translate, const tPriceInfo &entry,
                               Currency value)
{
    if (value.raw >= 0)
        return formatCurrency(QStringLiteral("0.00"), value);
    const int code = valueCodeOf(value);
    QString text = valueWord(translate, code);
    // Only code 3 appends spot price times Content, and only for metals 1 to 4 (MetalValues is
    // indexed from 0) with positive content and a positive spot price.
    if (code == 3 && entry.Metal >= 1 && entry.Metal <= 4 && entry.Content > 0) {
        const Currency spot = data.MetalValues[static_cast<std::size_t>(entry.Metal - 1)];
        if (spot.raw > 0)
            text += QLatin1String(" (") +
                    formatCurrency(QStringLiteral("0.00"), spot * static_cast<double>(entry.Content)) +
                    QLatin1Char(')');
    }
    return text;
}

QString seriesInfoReportText(const QString &bio)
{
    return richPlainText(ExpandBioTags(bio, readCountryFactFile));
}

QString storedTextForReport(const QString &bio)
{
    return richPlainText(bio);
}
