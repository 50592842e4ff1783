// The shipped bank list "Socket.32" from its readable source, data/sources/NationalBanks.txt:
// one line per bank, "charter | name number | name | state | county | city".
#pragma once

#include "tools/bank_list.h"

#include <QByteArray>
#include <QString>

// Numbers the banks in each column's order (charter; state, county, city and the expanded title
// without regard to case), ties by charter, then name number, then their place in the list.
// Each order numbers the banks 0 to n - 1.
void assignBankOrders(BankList &banks);

// The banks of the source, in its order, with their orders assigned. False with the line at
// fault when a line lacks a field, a number is no number of its kind, or a text is empty, longer
// than the tool's field or holds a character the 8-bit code page lacks.
bool banksFromSource(const QByteArray &source, BankList &banks, QString *error);
