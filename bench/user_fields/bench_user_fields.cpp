// The history lists and the designer's OK over 100,000 coins with six user fields, three of
// them History drop-downs (one a top-10 list). Medians of several runs.
// Usage: bench_user_fields [coins]
#include "catalogue/user_fields.h"
#include "collection/comma_text.h"
#include "collection/main_data.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

std::unique_ptr<tUDFfield> field(qint32 id, qint32 type, const char *label, quint8 bits = 0)
{
    auto made = std::make_unique<tUDFfield>();
    made->ID = id;
    made->FieldType = type;
    made->FieldLabel = QString::fromLatin1(label);
    made->Length = 30;
    made->BitByte = bits;
    return made;
}

// Dealers and shows as collectors type them: a few hundred names, some in other letter cases
// or with a blank at the end, some coins without a value.
void makeCollection(MainData &data, int coins)
{
    data.UDFlist.push_back(field(1, UserFieldType::HistoryDropDown, "Dealer", 1));
    data.UDFlist.push_back(field(2, UserFieldType::TextBox, "Lot"));
    data.UDFlist.push_back(field(3, UserFieldType::HistoryDropDown, "Show"));
    data.UDFlist.push_back(field(4, UserFieldType::CheckBox, "Insured"));
    data.UDFlist.push_back(field(5, UserFieldType::HistoryDropDown, "Pedigree"));
    data.UDFlist.push_back(field(6, UserFieldType::Date, "Returned"));
    QRandomGenerator rng(31);
    for (int i = 0; i < coins; ++i) {
        const auto name = [&](const char *kind, quint32 spread) {
            const quint32 n = rng.bounded(spread);
            if (n % 17 == 0)
                return QString();
            QString text = QStringLiteral("%1 %2").arg(QString::fromLatin1(kind)).arg(n);
            if (n % 5 == 0)
                text = text.toUpper();
            if (n % 7 == 0)
                text += QLatin1Char(' ');
            return text;
        };
        auto coin = std::make_unique<tCoinInfo>();
        coin->UDFstring = toCommaText({name("Dealer", 300), QString::number(rng.bounded(100000)),
                                       name("Show", 120), rng.bounded(2) ? QStringLiteral("T") : QStringLiteral("F"),
                                       name("Collection of", 2000), QString::number(40000 + rng.bounded(6000))});
        data.CoinList.push_back(std::move(coin));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int coins = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    MainData data;
    makeCollection(data, coins);

    std::vector<double> history;
    qsizetype items = 0;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QList<UserFieldHistory> lists = FindUDFhistory(data);
        history.push_back(ms(timer));
        items = 0;
        for (const UserFieldHistory &list : lists)
            items += list.items.size();
    }

    // The designer's OK: the third field moved to the top, one field added, one removed.
    std::vector<double> designer;
    for (int run = 0; run < 7; ++run) {
        UserFieldDesigner model(data.UDFlist);
        model.move(2, 0);
        model.add(UserFieldType::Phone);
        if (run % 2)
            model.remove(3);
        QElapsedTimer timer;
        timer.start();
        model.apply(data);
        designer.push_back(ms(timer));
    }

    std::printf("coins: %d, fields: %zu\n", coins, data.UDFlist.size());
    std::printf("FindUDFhistory (3 history fields, 1 top-10): median %.1f ms, fastest %.1f, slowest %.1f (%lld items)\n",
                median(history), *std::min_element(history.begin(), history.end()),
                *std::max_element(history.begin(), history.end()), static_cast<long long>(items));
    std::printf("designer OK (remap and rebuild): median %.1f ms, fastest %.1f, slowest %.1f\n", median(designer),
                *std::min_element(designer.begin(), designer.end()), *std::max_element(designer.begin(), designer.end()));
    return 0;
}
