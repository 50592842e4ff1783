// The bank-note title tool's list of national banks: the file "Socket.32" of the program folder,
// the full title built from a bank's abbreviated name, the grid's texts and widths, and the
// orders stored in the file for each column.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <vector>

inline constexpr int kBankColumns = 5;

// The longest text each field holds, in characters of the 8-bit code page.
inline constexpr qsizetype kBankNameLength = 50;
inline constexpr qsizetype kBankStateLength = 2;
inline constexpr qsizetype kBankCityLength = 22;
inline constexpr qsizetype kBankCountyLength = 17;

struct tNBN {
    qint32 Charter = 0;
    quint8 NameNo = 0;  // kept from the file, not shown
    QString BankName;   // abbreviated, or "X" for "First National Bank Of " + City
    QString State;
    QString City;
    QString County;
    // The bank's position in each column's order: 0 charter, 1 state, 2 county, 3 city, 4 title.
    std::array<quint16, kBankColumns> SortOrder{};
};

using BankList = std::vector<tNBN>;

inline constexpr char kBankListFileName[] = "Socket.32";

// `text` with the first occurrence of `abbreviation` replaced; unchanged when there is none.
QString ReplaceAbbreviation(const QString &text, const QString &abbreviation, const QString &replacement);

// The title printed on the bank's notes, from its abbreviated name and its city.
QString ExpandBankTitle(const QString &BankName, const QString &City);

// The grid's column titles and a bank's cell texts, by column 0 to 4.
QString bankColumnTitle(int column);
QString bankCellText(const tNBN &bank, int column);

// The five column widths for a grid of `clientWidth` pixels: trunc(width / 100 x p) - 1 with
// p = 10, 10, 18, 18, 44.
std::array<int, kBankColumns> bankColumnWidths(int clientWidth);

// Puts the banks into the stored order of `column` (0 to 4). A stable sort by SortOrder, so a
// file whose positions repeat or run past the list still gives an order; banks with equal
// positions keep their places. False when the column is none or the order did not change.
bool SortBanks(BankList &banks, int column);

// The file's bytes: the count, then each bank's fields. The program itself never writes the
// file; the generator of the shipped data and the tests do.
QByteArray bankListBytes(const BankList &banks);

// Reads the file's bytes, appending each bank in file order. On failure the banks read whole
// before the fault stay and `error` says what failed and at which byte. Nothing after the last
// bank is read.
bool LoadBankList(QByteArrayView bytes, BankList &banks, QString *error);

// The file of the program folder.
QString bankListFilePath();
// Reads the program folder's file; a missing file leaves the list empty and is no failure.
// On failure the banks read so far stay and `error` names the file and the byte at fault.
bool LoadBankList(BankList &banks, QString *error);
