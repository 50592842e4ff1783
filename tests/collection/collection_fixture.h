// Collection files written by hand for the tests, record by record as each version had them.
#pragma once

#include "collection/typed_stream.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

struct SeriesSpec {
    QString name;
    qint32 number;
    qint32 parent;
    // Written only from version 95465 on; earlier versions have no field for it, so the value is
    // lost when writing them.
    quint8 shape = 0;
    // Written only from version 95466 on.
    qint32 gradeScale = 0;
};

struct CoinSpec {
    // Written as the coin's first field. It names the series number the coin belongs to.
    qint32 series;
    qint32 year;
    // Written as each coin's last field in every version.
    qint32 inventory = 0;
};

// Lets both specs be stored in QVariant and used as QTest data columns.
Q_DECLARE_METATYPE(SeriesSpec)
Q_DECLARE_METATYPE(CoinSpec)

// Writes a collection file of any version by hand, field by field as that version had it.
inline QByteArray fileOfVersion(qint32 version, const QList<SeriesSpec> &series, const QList<CoinSpec> &coins)
{
    QByteArray bytes;
    // Appends to bytes as it writes. The whole file is one list, so every value below sits between
    // writeListBegin and writeListEnd.
    TypedWriter out(bytes);
    out.writeListBegin();
    out.writeInteger(version);
    // The count comes before any header block, so readers of every version find it at the same
    // place.
    out.writeInteger(static_cast<qint32>(series.size()));
    // From 95462 on, a table of 30 strings follows. Only the first entry is filled; the rest are
    // empty.
    if (version >= 95462)
        for (int i = 0; i < 30; ++i)
            out.writeString(i == 0 ? QStringLiteral("Birds of prey") : QString());
    // From 95466 on, a second table of 204 strings follows, again with only its first entry
    // filled.
    if (version >= 95466)
        for (int i = 0; i < 204; ++i)
            out.writeString(i == 0 ? QStringLiteral("Good and very long") : QString());
    // A fixed header group that only 95463 and later carry. Earlier versions go straight to the
    // series records.
    if (version >= 95463) {
        out.writeInteger(1);
        out.writeInteger(3);
        out.writeString(QStringLiteral("Pedigree"));
        out.writeInteger(30);
        out.writeString(QString());
        out.writeInteger(0x101);
    }
    // Each series record opens with the same eight fields in every version. The version-dependent
    // ones follow.
    for (const SeriesSpec &s : series) {
        out.writeString(s.name);
        out.writeInteger(s.number);
        out.writeInteger(s.parent);
        out.writeInteger(7);
        out.writeString(QStringLiteral("~obv.jpg"));
        out.writeString(QString());
        out.writeString(QStringLiteral("bio"));
        out.writeBoolean(true);
        // Four fields added in 95465, starting with the spec's shape.
        if (version >= 95465) {
            out.writeInteger(s.shape);
            out.writeInteger(8);
            out.writeSingle(19.05f);
            out.writeSingle(0);
        }
        // Only 95465 itself writes these two extra values. A file of 95466 or later has them again
        // absent, so a reader must test for equality here, not for a minimum.
        if (version == 95465) {
            out.writeInteger(99);
            out.writeSingle(1.5f);
        }
        // Written from 95462 on, after the 95465 fields when both apply.
        if (version >= 95462)
            out.writeInteger(5);
        // The last field of a series record for 95466 and later.
        if (version >= 95466)
            out.writeInteger(s.gradeScale);
    }
    out.writeInteger(static_cast<qint32>(coins.size()));
    for (const CoinSpec &c : coins) {
        out.writeInteger(c.series);
        out.writeInteger(c.year);
        out.writeString(QStringLiteral("D"));
        out.writeString(QString());
        out.writeString(QString());
        out.writeString(QStringLiteral("comment"));
        out.writeBoolean(false);
        out.writeBoolean(true);
        out.writeBoolean(false);
        out.writeBoolean(true);
        // From 95463 on, a quoted string sits between the four booleans and the integers that
        // follow.
        if (version >= 95463)
            out.writeString(QStringLiteral("\"Eliasberg sale\""));
        out.writeInteger(12);
        out.writeInteger(1);
        out.writeInteger(0);
        out.writeInteger(0);
        out.writeInteger(0);
        out.writeString(QStringLiteral(" PCGS "));
        out.writeString(QStringLiteral("Album"));
        out.writeInteger(40000);
        out.writeCurrency(Currency::fromRaw(125000));
        out.writeCurrency(Currency::fromRaw(0));
        out.writeString(QStringLiteral("notes"));
        out.writeString(QString());
        out.writeString(QString());
        out.writeString(QString());
        // From 95464 on, one more string comes just before the coin's inventory number.
        if (version >= 95464)
            out.writeString(QStringLiteral("a.jpg,front"));
        out.writeInteger(c.inventory);
    }
    // Closes the list opened at the start.
    out.writeListEnd();
    return bytes;
}
