// Coin import files (".QVI"): a text file of comma-text lines, one coin each, typically kept in
// a spreadsheet. The reader turns each line into a coin of the open collection or a rejection
// with its reason; it changes nothing in the collection. The coins read wait in the caller's
// list until they are accepted (catalogue/coin_import.h).
#pragma once

#include "foundation/currency.h"
#include "collection/records.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <memory>

class MainData;
class SeriesNode;

// Far beyond any list a collector keeps; a larger file is refused before it is read.
constexpr qint64 kMaxImportFileSize = qint64(64) << 20;
// The fields every line needs; the user fields' values follow them.
constexpr int kImportFieldCount = 18;

// UTF-8 when the bytes start with the UTF-8 mark or are valid UTF-8 throughout; otherwise
// Windows-1252, as files written on older systems are.
QString decodeImportText(const QByteArray &bytes);
// The whole file decoded; false with a message naming the file and the reason when it is too
// large or cannot be read.
bool readImportFile(const QString &path, QString &text, QString &error);

// A check-box value: true when its first character, upper-cased, is "T", "Y" or "1".
bool IsTrueText(QStringView text);
// The digits and points of a price as written ("$1,234.50" keeps "1234.50").
QString MoneyDigits(QStringView text);
// A price field: its digits and points read with the user's decimal separator and no grouping;
// 0 when they do not read as an amount.
Currency importMoney(QStringView text);

// Reads an import text line by line against the collection as it is when the reader is made.
// Lines end at LF, CR LF or CR; they are counted from 1.
class CoinImportReader
{
public:
    // `today` is the day number a missing date field takes.
    CoinImportReader(const MainData &data, QString text, qint32 today);

    struct Line {
        std::unique_ptr<tCoinInfo> coin; // nullptr when the line was rejected
        QString text;                    // the coin's description, or why the line was rejected
    };

    bool atEnd() const { return m_pos >= m_text.size(); }
    // Reads the next line; call only while not atEnd().
    Line readNextLine();
    int lineNumber() const { return m_lineNumber; } // the last line read
    int importedCount() const { return m_imported; }
    int rejectedCount() const { return m_rejected; }

    // The first folder with this series number, in depth-first order from the first
    // top-level folder on; nullptr when none.
    SeriesNode *FindSeriesNode(qint32 coinType) const;
    // The type of the user field at `position` of the field list.
    qint32 UDFTypeAt(qsizetype position) const;

private:
    Line readLine(QStringView line);
    QString userValues(const QStringList &fields) const;

    QString m_text;
    qsizetype m_pos = 0;
    int m_lineNumber = 0;
    int m_imported = 0;
    int m_rejected = 0;
    qint32 m_today = 0;
    QHash<qint32, SeriesNode *> m_folders;
    QSet<qint32> m_usedNumbers; // the collection's item numbers and those kept by earlier lines
    QList<qint32> m_fieldTypes; // of the user fields, in their order
};

// The line that describes an imported coin: year, "-" mint, " " variety, the built-in grade
// title between blanks, then its folder and each enclosing folder up to, not with, the top.
QString importedCoinText(const tCoinInfo &coin);
