#include "catalogue/price_value_codes.h"

const std::array<QString, kPriceValueCodeCount> &PriceValueCodes()
{
    static const std::array<QString, kPriceValueCodeCount> words{
        QStringLiteral("Face value"), QStringLiteral("Proof only"), QStringLiteral("Melt"),
        QStringLiteral("Rare"),       QStringLiteral("-------"),    QStringLiteral("Extinct"),
        QStringLiteral("Split 0%"),   QStringLiteral("Split 10%"),  QStringLiteral("Split 20%"),
        QStringLiteral("Split 30%"),  QStringLiteral("Split 40%"),  QStringLiteral("Split 50%"),
        QStringLiteral("Split 60%"),  QStringLiteral("Split 70%"),  QStringLiteral("Split 80%"),
        QStringLiteral("Split 90%"),  QStringLiteral("Split 100%"), QStringLiteral("n/a"),
    };
    return words;
}

// Language keys "Fixed": "Fixed1".."Fixed18"
QString priceValueCodeKey(int code)
{
    return QStringLiteral("Fixed%1").arg(code);
}
