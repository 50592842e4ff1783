#include "bullion_source.h"

#include "tools/bullion_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>

namespace {

// The calculator's editor takes no more than these.
constexpr qsizetype kCountryLength = 25;
constexpr qsizetype kCoinLength = 50;

int metalCode(const QString &name)
{
    for (int metal = 0; metal < kBullionMetals; ++metal) {
        if (bullionMetalName(metal).compare(name, Qt::CaseInsensitive) == 0)
            return metal;
    }
    return -1;
}

} // namespace

bool bullionListBytes(const QByteArray &json, QByteArray &bytes, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (document.isNull() || !document.isObject()) {
        *error = QStringLiteral("Bullion.json: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset);
        return false;
    }
    const QJsonArray lines = document.object().value(QStringLiteral("lines")).toArray();
    if (lines.isEmpty()) {
        *error = QStringLiteral("Bullion.json: no lines");
        return false;
    }
    static const QSet<QString> known{QStringLiteral("country"), QStringLiteral("coin"), QStringLiteral("metal"),
                                     QStringLiteral("ounces"), QStringLiteral("note")};
    BullionList list;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject line = lines.at(i).toObject();
        const QString where = QStringLiteral("Bullion.json: line %1").arg(i + 1);
        for (auto it = line.begin(); it != line.end(); ++it) {
            if (!known.contains(it.key())) {
                *error = QStringLiteral("%1: unknown field \"%2\"").arg(where, it.key());
                return false;
            }
        }
        auto item = std::make_unique<tBullionInfo>();
        item->Country = line.value(QStringLiteral("country")).toString();
        item->Description = line.value(QStringLiteral("coin")).toString();
        item->Metal = metalCode(line.value(QStringLiteral("metal")).toString());
        item->weight = line.value(QStringLiteral("ounces")).toDouble(-1);
        if (item->Country.isEmpty() || item->Country.size() > kCountryLength) {
            *error = QStringLiteral("%1: the country needs 1 to %2 characters").arg(where).arg(kCountryLength);
            return false;
        }
        if (item->Description.isEmpty() || item->Description.size() > kCoinLength) {
            *error = QStringLiteral("%1: the coin needs 1 to %2 characters").arg(where).arg(kCoinLength);
            return false;
        }
        if (item->Metal < 0) {
            *error = QStringLiteral("%1: unknown metal \"%2\"").arg(where, line.value(QStringLiteral("metal")).toString());
            return false;
        }
        if (!(item->weight > 0) || !std::isfinite(item->weight)) {
            *error = QStringLiteral("%1: the fine weight in troy ounces must be above 0").arg(where);
            return false;
        }
        list.push_back(std::move(item));
    }
    bytes = bullionFileBytes(list);
    return true;
}
