#include "collection/coin_import_file.h"

#include "collection/comma_text.h"
#include "foundation/day_number.h"
#include "foundation/ansi_codepage.h"
#include "platform/file_io.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"
#include "collection/series_tree.h"
#include "foundation/text_utils.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace {

// The user-field types whose imported value is not the line's text as it stands.
constexpr qint32 kPickListField = 2;
constexpr qint32 kCheckBoxField = 4;
constexpr qint32 kDollarField = 5;
constexpr qint32 kDateField = 6;
constexpr qint32 kNumberField = 7;
constexpr qint32 kEmptySpaceField = 10;

constexpr qint32 kLastImportedItemNumber = 10000000;

// The line's fields in their order.
enum Field {
    SeriesField,
    ItemField,
    YearField,
    MintField,
    VarietyField,
    GradeField,
    GradedByField,
    PurchasedField,
    PurchasePriceField,
    SellPriceField,
    CommentField,
    QuantityField,
    StatusField,
    NotesField,
    StoredField,
    MintErrorField,
    ObverseField,
    ReverseField,
};
static_assert(ReverseField + 1 == kImportFieldCount);

bool isBlankText(const QString &text)
{
    return text.trimmed().isEmpty();
}

// A field's value as a rejection quotes it: in double quotes, a long one cut short, characters
// that would break the listed line shown as blanks.
QString quotedValue(const QString &value)
{
    constexpr qsizetype kLongest = 40;
    QString shown = value.size() > kLongest ? value.left(kLongest) + QChar(0x2026) : value;
    for (QChar &c : shown) {
        if (c.unicode() < u' ')
            c = u' ';
    }
    return u'"' + shown + u'"';
}

// What is wrong with a field: its name, its column counted from 1 as a spreadsheet shows it,
// and the value as written.
QString fieldFault(const char *name, int field, const QString &value, const QString &fault)
{
    const QString where = QLatin1String(name) + QStringLiteral(" in column ") + QString::number(field + 1);
    if (value.isEmpty())
        return where + QStringLiteral(" is empty");
    return where + u' ' + quotedValue(value) + u' ' + fault;
}

QString fieldCount(qsizetype count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" field") : QStringLiteral(" fields"));
}

} // namespace

QString decodeImportText(const QByteArray &bytes)
{
    static const QByteArray kUtf8Mark("\xEF\xBB\xBF");
    // Stateless, so a sequence cut off at the end counts as an error too; a leading mark is
    // dropped.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (bytes.startsWith(kUtf8Mark) || !utf8.hasError())
        return text;
    return fromAnsi(bytes);
}

bool readImportFile(const QString &path, QString &text, QString &error)
{
    QByteArray bytes;
    QString reason;
    if (!readWholeFile(path, bytes, &reason, kMaxImportFileSize)) {
        error = QStringLiteral("The import file \"%1\" could not be read: %2. Nothing was imported.")
                    .arg(QFileInfo(path).filePath(), reason);
        return false;
    }
    text = decodeImportText(bytes);
    return true;
}

bool IsTrueText(QStringView text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front().toUpper();
    return first == u'T' || first == u'Y' || first == u'1';
}

QString MoneyDigits(QStringView text)
{
    QString digits;
    for (const QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == u'.')
            digits += c;
    }
    return digits;
}

Currency importMoney(QStringView text)
{
    const NumberLocale ungrouped{numberLocale().decimalPoint, QString()};
    Currency value;
    if (!parseMoney(MoneyDigits(text), value, ungrouped))
        return Currency();
    return value;
}

QString importedCoinText(const tCoinInfo &coin)
{
    QString text = QString::number(coin.Year);
    if (!isBlankText(coin.Mint))
        text += u'-' + coin.Mint;
    if (!isBlankText(coin.Variety))
        text += u' ' + coin.Variety;
    const bool graded = coin.Grade >= -1 && coin.Grade < kGradeCount;
    text += u' ' + (graded ? DefaultGradeTitles()[0][std::size_t(coin.Grade + 1)] : QString()) + u' ';
    if (const SeriesNode *folder = coin.Folder) {
        text += folder->text;
        for (const SeriesNode *p = folder->parent(); p && p->parent(); p = p->parent())
            text += u'/' + p->text;
    }
    return text;
}

CoinImportReader::CoinImportReader(const MainData &data, QString text, qint32 today)
    : m_text(std::move(text))
    , m_today(today)
{
    // Every top-level folder is searched, the first one first, so the series the collection
    // reader keeps as further top-level folders take their coins too.
    m_folders.reserve(data.Tree.nodeCount());
    data.Tree.forEachPreOrder([this](SeriesNode *node) {
        if (!m_folders.contains(node->info.CoinType))
            m_folders.insert(node->info.CoinType, node);
    });
    m_usedNumbers.reserve(qsizetype(data.CoinList.size()));
    for (const auto &coin : data.CoinList) {
        if (coin->Inventory != 0)
            m_usedNumbers.insert(coin->Inventory);
    }
    for (const auto &field : data.UDFlist)
        m_fieldTypes.append(field->FieldType);
}

SeriesNode *CoinImportReader::FindSeriesNode(qint32 coinType) const
{
    return m_folders.value(coinType, nullptr);
}

qint32 CoinImportReader::UDFTypeAt(qsizetype position) const
{
    return m_fieldTypes.value(position, 0);
}

CoinImportReader::Line CoinImportReader::readNextLine()
{
    const qsizetype size = m_text.size();
    qsizetype end = m_pos;
    while (end < size && m_text.at(end) != u'\n' && m_text.at(end) != u'\r')
        ++end;
    const QStringView line = QStringView(m_text).mid(m_pos, end - m_pos);
    m_pos = end;
    if (m_pos < size && m_text.at(m_pos) == u'\r')
        ++m_pos;
    if (m_pos < size && m_text.at(m_pos) == u'\n')
        ++m_pos; // alone, or after CR
    ++m_lineNumber;
    Line read = readLine(line);
    if (read.coin)
        ++m_imported;
    else
        ++m_rejected;
    return read;
}

CoinImportReader::Line CoinImportReader::readLine(QStringView line)
{
    const QString number = QString::number(m_lineNumber);
    // Fields past the user fields' are never split off, so a line of a million commas costs
    // no more than its first fields; one more tells a line that has too many.
    const qsizetype expected = kImportFieldCount + m_fieldTypes.size();
    QStringList fields = fromCommaText(line.toString(), expected + 1);
    const bool tooMany = fields.size() > expected;
    if (tooMany)
        fields.removeLast();
    if (fields.size() < kImportFieldCount) {
        return {nullptr, QStringLiteral("Line ") + number + QStringLiteral(" rejected, insufficient number of fields: ") +
                             fieldCount(fields.size()) + QStringLiteral(" where ") +
                             QString::number(kImportFieldCount) + QStringLiteral(" are expected")};
    }

    const qint32 coinType = readLeadingNumber(fields.at(SeriesField));
    SeriesNode *folder = FindSeriesNode(coinType);
    if (!folder) {
        return {nullptr, QStringLiteral("Line ") + number + QStringLiteral("/Item number ") + fields.at(ItemField) +
                             QStringLiteral("/Series ") + QString::number(coinType) + QStringLiteral(" not found")};
    }

    auto coin = std::make_unique<tCoinInfo>();
    coin->CoinType = coinType;
    coin->Folder = folder;
    qint32 item = readLeadingNumber(fields.at(ItemField));
    if (item < 0 || item > kLastImportedItemNumber || m_usedNumbers.contains(item))
        item = 0;
    coin->Inventory = item;
    coin->Year = readLeadingNumber(fields.at(YearField));
    coin->Mint = fields.at(MintField);
    coin->Variety = fields.at(VarietyField);
    coin->Grade = readLeadingNumber(fields.at(GradeField));
    coin->Gradedby = fields.at(GradedByField);
    const bool dated = parseShortDate(fields.at(PurchasedField), coin->Purchased);
    coin->PurchasePrice = importMoney(fields.at(PurchasePriceField));
    coin->SellPrice = importMoney(fields.at(SellPriceField));
    coin->Comment = fields.at(CommentField);
    const qint32 quantity = std::max(1, readLeadingNumber(fields.at(QuantityField)));
    const QString status = fields.at(StatusField).trimmed().toUpper();
    if (status == QLatin1String("SOLD"))
        coin->Sold = quantity;
    else if (status == QLatin1String("SELL"))
        coin->Sell = quantity;
    else if (status == QLatin1String("NEED"))
        coin->Need = quantity;
    else
        coin->Have = quantity;
    coin->Notes = fields.at(NotesField);
    coin->Stored = fields.at(StoredField);
    coin->MintError = !fields.at(MintErrorField).isEmpty() && fields.at(MintErrorField).front().toUpper() == u'T';
    coin->Obverse = fields.at(ObverseField);
    coin->Reverse = fields.at(ReverseField);
    coin->UDFstring = userValues(fields);
    coin->User1 = true;

    // A purchase date that is no date, and a grade no scale has, make the coin unusable.
    QStringList faults;
    if (coin->Grade < -1 || coin->Grade >= kGradeCount) {
        faults.append(fieldFault("the grade", GradeField, fields.at(GradeField),
                                 QStringLiteral("is not a grade from -1 to ") + QString::number(kGradeCount - 1)));
    }
    if (!dated) {
        faults.append(fieldFault("the purchase date", PurchasedField, fields.at(PurchasedField),
                                 QStringLiteral("is not a date written ") + shortDateFormat()));
    }
    if (!faults.isEmpty()) {
        // Fields that moved along, as an unquoted text with a blank or a comma moves them,
        // are the likely cause.
        if (tooMany) {
            faults.append(QStringLiteral("the line has more than the ") + fieldCount(expected) +
                          QStringLiteral(" expected"));
        }
        return {nullptr, QStringLiteral("Line ") + number + QStringLiteral(" rejected, error encountered in parsing: ") +
                             faults.join(QStringLiteral("; "))};
    }

    // A kept number is in use from now on: a later line with the same one gets a new number.
    if (coin->Inventory != 0)
        m_usedNumbers.insert(coin->Inventory);
    QString text = importedCoinText(*coin);
    return {std::move(coin), std::move(text)};
}

QString CoinImportReader::userValues(const QStringList &fields) const
{
    QStringList values;
    values.reserve(m_fieldTypes.size());
    for (qsizetype k = 0; k < m_fieldTypes.size(); ++k) {
        const qsizetype at = kImportFieldCount + k;
        const bool given = at < fields.size();
        const QString value = given ? fields.at(at) : QString();
        switch (m_fieldTypes.at(k)) {
        case kPickListField: values.append(QStringLiteral("-1")); break;
        case kCheckBoxField: values.append(IsTrueText(value) ? QStringLiteral("T") : QStringLiteral("F")); break;
        case kDollarField: values.append(given ? value : QStringLiteral("$0.00")); break;
        case kDateField: values.append(given ? value : QString::number(m_today)); break;
        case kNumberField: values.append(given ? value : QStringLiteral("0")); break;
        case kEmptySpaceField: values.append(QString()); break;
        default: values.append(value); break;
        }
    }
    return toCommaText(values);
}
