// The bytes of an eBook index file, written here without the program's writer: per entry the
// series number and the page, 32 bits each, little-endian.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QtEndian>

inline QByteArray records(const QList<QPair<qint32, qint32>> &entries)
{
    QByteArray bytes;
    for (const auto &[series, page] : entries) {
        char record[8];
        qToLittleEndian<qint32>(series, record);
        qToLittleEndian<qint32>(page, record + 4);
        bytes.append(record, 8);
    }
    return bytes;
}
