// The shipped bullion list "Bullion.QVB" from its readable source, data/sources/Bullion.json.
#pragma once

#include <QByteArray>
#include <QString>

// The file's bytes from the source; false with the line at fault when a field is missing,
// unknown, too long for the calculator's editor, or no metal or weight it can take.
bool bullionListBytes(const QByteArray &json, QByteArray &bytes, QString *error);
