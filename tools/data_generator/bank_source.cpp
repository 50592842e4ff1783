#include "bank_source.h"

#include "foundation/ansi_codepage.h"

#include <QList>

#include <algorithm>
#include <numeric>

namespace {

constexpr char kSourceName[] = "NationalBanks.txt";
constexpr int kFields = 6;
// Each order is stored as 16-bit positions.
constexpr std::size_t kMaxBanks = 65536;

struct TextField {
    const char *name;
    QString tNBN::*field;
    qsizetype length;
};

const std::array<TextField, 4> kTextFields{{
    {"name", &tNBN::BankName, kBankNameLength},
    {"state", &tNBN::State, kBankStateLength},
    {"county", &tNBN::County, kBankCountyLength},
    {"city", &tNBN::City, kBankCityLength},
}};

} // namespace

void assignBankOrders(BankList &banks)
{
    std::vector<QString> titles;
    titles.reserve(banks.size());
    for (const tNBN &bank : banks)
        titles.push_back(ExpandBankTitle(bank.BankName, bank.City));

    const auto text = [&banks, &titles](int column, std::size_t i) -> const QString & {
        switch (column) {
        case 1:
            return banks[i].State;
        case 2:
            return banks[i].County;
        case 3:
            return banks[i].City;
        default:
            return titles[i];
        }
    };
    for (int column = 0; column < kBankColumns; ++column) {
        std::vector<std::size_t> order(banks.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (column > 0) {
                const int byText = QString::compare(text(column, a), text(column, b), Qt::CaseInsensitive);
                if (byText != 0)
                    return byText < 0;
            }
            if (banks[a].Charter != banks[b].Charter)
                return banks[a].Charter < banks[b].Charter;
            return banks[a].NameNo < banks[b].NameNo;
        });
        for (std::size_t position = 0; position < order.size(); ++position)
            banks[order[position]].SortOrder[std::size_t(column)] = quint16(position);
    }
}

bool banksFromSource(const QByteArray &source, BankList &banks, QString *error)
{
    BankList read;
    const QList<QByteArray> lines = source.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines.at(i)).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = QStringLiteral("%1: line %2").arg(QLatin1String(kSourceName)).arg(i + 1);
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() != kFields) {
            *error = QStringLiteral("%1: %2 fields instead of %3").arg(where).arg(fields.size()).arg(kFields);
            return false;
        }
        tNBN bank;
        bool ok = false;
        bank.Charter = fields.at(0).trimmed().toInt(&ok);
        if (!ok || bank.Charter <= 0) {
            *error = QStringLiteral("%1: the charter number must be a whole number above 0").arg(where);
            return false;
        }
        const uint nameNo = fields.at(1).trimmed().toUInt(&ok);
        if (!ok || nameNo > 255) {
            *error = QStringLiteral("%1: the name number must be 0 to 255").arg(where);
            return false;
        }
        bank.NameNo = quint8(nameNo);
        for (std::size_t f = 0; f < kTextFields.size(); ++f) {
            const TextField &field = kTextFields[f];
            const QString value = fields.at(qsizetype(f) + 2).trimmed();
            if (value.isEmpty() || value.size() > field.length) {
                *error = QStringLiteral("%1: the %2 needs 1 to %3 characters").arg(where, QLatin1String(field.name))
                             .arg(field.length);
                return false;
            }
            if (fromAnsi(toAnsi(value)) != value) {
                *error = QStringLiteral("%1: the %2 holds a character the 8-bit code page lacks")
                             .arg(where, QLatin1String(field.name));
                return false;
            }
            bank.*field.field = value;
        }
        read.push_back(std::move(bank));
        if (read.size() > kMaxBanks) {
            *error = QStringLiteral("%1: more than %2 banks").arg(where).arg(kMaxBanks);
            return false;
        }
    }
    if (read.empty()) {
        *error = QStringLiteral("%1: no banks").arg(QLatin1String(kSourceName));
        return false;
    }
    assignBankOrders(read);
    banks = std::move(read);
    return true;
}
