#include "catalogue/user_fields.h"

#include "collection/comma_text.h"
#include "collection/main_data.h"

#include <QCollator>
#include <QHash>
#include <QUrl>

#include <deque>

#include <algorithm>
#include <limits>

const char kCoinFactsSite[] = "https://www.pcgscoinfacts.com/";

namespace {

// Language keys "UDF": text 1 of each row below
constexpr std::array<UserFieldTypeInfo, UserFieldType::Count> kTypes{{
    {"FieldName1", "Text box", EditsLength, "Text box: A box for entering one line of text", ""},
    {"FieldName2", "History drop-down", EditsLength | OffersTop10,
     "History drop-down: A text box which has a drop-down box for selecting previous responses", ""},
    {"FieldName3", "Pick list", EditsOptions,
     "Pick list: A drop-down box for selecting one choice out of a predefined list of choices", "-1"},
    {"FieldName4", "Text box & pick list", EditsLength | EditsOptions,
     "Text box & pick list: A box for entering text, with a drop-down box of predefined responces", ""},
    {"FieldName5", "Check box", 0, "Check box: A yes/no box which can be checked or unchecked with a mouse click",
     "F"},
    {"FieldName6", "Dollar Amount", 0, "Dollar amount: A box for entering a monetary value", "$0.00"},
    {"FieldName7", "Date", 0, "Date: A calendar for selecting a particular date", "0"},
    {"FieldName8", "Number", EditsLength, "Number: A box for entering an integer numeric value", "0"},
    {"FieldName9", "Phone", 0, "Phone: A box for entering a telephone number", ""},
    {"FieldName10", "Attachment", EditsLength,
     "Attachment: A box for entering a file name or web address & a button to open the attachment", ""},
    {"FieldName11", "Empty space", 0, "Empty space: An empty space for aligning controls", ""},
    {"", "PCGS CoinFacts\u2122", 0,
     "PCGS CoinFacts\u2122: An box for entering a PCGS coin number, with a link to PCGS CoinFacts\u2122", ""},
}};

// Item texts exactly as met, to their group: an open-addressing table with a cheap hash,
// as the history fill looks up every coin's items.
class ExactTexts
{
public:
    ExactTexts() { m_slots.resize(1024); }
    // The group of `text`, or nullptr.
    int *find(QStringView text, size_t hash)
    {
        for (size_t i = hash & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
            Slot &slot = m_slots[i];
            if (!slot.used)
                return nullptr;
            if (slot.hash == hash && slot.text == text)
                return &slot.group;
        }
    }
    void insert(QStringView text, size_t hash, int group)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        place({text, hash, group, true});
        ++m_count;
    }
    static size_t hashOf(QStringView text)
    {
        size_t h = 1469598103934665603ULL;
        for (QChar c : text)
            h = (h ^ c.unicode()) * 1099511628211ULL;
        return h ^ (h >> 29);
    }

private:
    struct Slot {
        QStringView text;
        size_t hash = 0;
        int group = 0;
        bool used = false;
    };
    void place(const Slot &slot)
    {
        size_t i = slot.hash & (m_slots.size() - 1);
        while (m_slots[i].used)
            i = (i + 1) & (m_slots.size() - 1);
        m_slots[i] = slot;
    }
    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.size() * 2, Slot());
        for (const Slot &slot : old) {
            if (slot.used)
                place(slot);
        }
    }
    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

int positionOfID(const QList<qint32> &ids, qint32 id)
{
    const qsizetype at = ids.indexOf(id);
    return at < 0 ? -1 : int(at);
}

} // namespace

const UserFieldTypeInfo &userFieldType(qint32 type)
{
    return type >= 0 && type < UserFieldType::Count ? kTypes[std::size_t(type)] : kTypes[0];
}

QString BlankLabel(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("(Blank)") : text;
}

QStringList readUserValues(const QString &UDFstring, qsizetype fieldCount)
{
    QStringList items = fromCommaText(UDFstring);
    if (items.size() > fieldCount)
        items.resize(fieldCount);
    while (items.size() < fieldCount)
        items.append(QString());
    return items;
}

QString newCoinUserValues(const std::vector<std::unique_ptr<tUDFfield>> &fields)
{
    if (fields.empty())
        return QString();
    QStringList items;
    items.reserve(qsizetype(fields.size()));
    for (const auto &field : fields)
        items.append(QString::fromLatin1(userFieldType(field->FieldType).newCoinValue));
    return toCommaText(items);
}

qint32 readUserNumber(const QString &text)
{
    qsizetype pos = 0;
    while (pos < text.size() && text.at(pos).unicode() <= u' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == u'-' || text.at(pos) == u'+'))
        negative = text.at(pos++) == u'-';
    if (pos >= text.size())
        return 0;
    qint64 value = 0;
    for (; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c.unicode() - u'0');
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return 0;
    return qint32(value);
}

UserFieldShown showUserValue(const tUDFfield &field, const std::optional<QString> &item, qint32 today)
{
    UserFieldShown shown;
    const QString value = item.value_or(QString());
    switch (field.FieldType) {
    case UserFieldType::PickList: {
        const QStringList options = fromCommaText(field.Options);
        for (qsizetype i = 0; i < options.size() && shown.choice < 0; ++i) {
            if (options.at(i).compare(value, Qt::CaseInsensitive) == 0)
                shown.choice = int(i);
        }
        if (shown.choice >= 0)
            shown.text = options.at(shown.choice);
        break;
    }
    case UserFieldType::CheckBox:
        shown.checked = value.trimmed() == QLatin1String("T");
        break;
    case UserFieldType::Date:
        shown.day = item ? readUserNumber(value) : today;
        break;
    case UserFieldType::Number:
        shown.text = QString::number(readUserNumber(value));
        break;
    case UserFieldType::EmptySpace:
        break;
    default:
        shown.text = value;
        break;
    }
    return shown;
}

QString storeUserValue(const tUDFfield &field, const UserFieldState &state)
{
    switch (field.FieldType) {
    case UserFieldType::PickList: {
        const QStringList options = fromCommaText(field.Options);
        return state.choice >= 0 && state.choice < options.size() ? options.at(state.choice) : QString();
    }
    case UserFieldType::CheckBox:
        return state.checked ? QStringLiteral("T") : QStringLiteral("F");
    case UserFieldType::Date:
        return QString::number(state.day);
    case UserFieldType::Number:
    case UserFieldType::Attachment:
    case UserFieldType::CoinFacts:
        return state.text;
    case UserFieldType::EmptySpace:
        return QString();
    default:
        return state.text.trimmed();
    }
}

QString shownAsStored(const tUDFfield &field, const std::optional<QString> &item, qint32 today)
{
    const UserFieldShown shown = showUserValue(field, item, today);
    return storeUserValue(field, {shown.text, shown.choice, shown.checked, shown.day});
}

// --- The designer

UserFieldDesigner::UserFieldDesigner(const std::vector<std::unique_ptr<tUDFfield>> &UDFlist)
{
    for (const auto &field : UDFlist) {
        tUDFfield copy = *field;
        copy.Control = nullptr;
        m_fields.append(copy);
        m_nextID = std::max(m_nextID, field->ID + 1);
    }
}

int UserFieldDesigner::add(qint32 type)
{
    tUDFfield field;
    field.ID = m_nextID++;
    field.FieldType = type;
    field.FieldLabel = type == UserFieldType::CoinFacts ? QString::fromUtf8(userFieldType(type).name)
                                                        : QStringLiteral("(Blank)");
    field.Length = kNewFieldLength;
    m_fields.append(field);
    return int(m_fields.size() - 1);
}

void UserFieldDesigner::remove(int index)
{
    if (index >= 0 && index < m_fields.size())
        m_fields.removeAt(index);
}

void UserFieldDesigner::move(int from, int to)
{
    if (from < 0 || from >= m_fields.size())
        return;
    to = std::clamp(to, 0, int(m_fields.size() - 1));
    m_fields.move(from, to);
}

void UserFieldDesigner::setLabel(int index, const QString &text)
{
    if (index >= 0 && index < m_fields.size())
        m_fields[index].FieldLabel = BlankLabel(text.left(kFieldLabelLength));
}

QStringList UserFieldDesigner::optionLines(const QString &Options)
{
    return fromCommaText(Options);
}

void UserFieldDesigner::setOptionsFromLines(int index, const QStringList &lines)
{
    if (index < 0 || index >= m_fields.size())
        return;
    QStringList options;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            options.append(trimmed);
    }
    m_fields[index].Options = toCommaText(options);
}

int UserFieldDesigner::maxLength(qint32 type)
{
    return type == UserFieldType::Number ? kMaxNumberLength : kMaxFieldLength;
}

void UserFieldDesigner::setLength(int index, int value)
{
    if (index >= 0 && index < m_fields.size())
        m_fields[index].Length = std::clamp(value, 0, maxLength(m_fields[index].FieldType));
}

void UserFieldDesigner::setTop10(int index, bool top10)
{
    if (index < 0 || index >= m_fields.size())
        return;
    quint8 &bits = m_fields[index].BitByte;
    bits = top10 ? quint8(bits | 1) : quint8(bits & ~1);
}

void UserFieldDesigner::apply(MainData &data) const
{
    QList<qint32> oldIDs;
    for (const auto &field : data.UDFlist)
        oldIDs.append(field->ID);
    QList<qint32> newIDs;
    for (const tUDFfield &field : m_fields)
        newIDs.append(field.ID);
    remapCollectionUserValues(data, oldIDs, newIDs);

    data.UDFlist.clear();
    for (const tUDFfield &field : m_fields) {
        auto made = std::make_unique<tUDFfield>(field);
        made->Control = nullptr;
        if (made->FieldType == UserFieldType::PickList)
            made->Length = kPickListLength;
        data.UDFlist.push_back(std::move(made));
    }
    data.DataModified = true;
}

QString remapUserValues(const QString &text, const QList<qint32> &oldIDs, const QList<qint32> &newIDs)
{
    if (newIDs.isEmpty())
        return QString();
    const QStringList old = fromCommaText(text);
    QStringList items;
    items.reserve(newIDs.size());
    for (qint32 id : newIDs) {
        const int at = positionOfID(oldIDs, id);
        items.append(at >= 0 && at < old.size() ? old.at(at) : QString());
    }
    return toCommaText(items);
}

void remapCollectionUserValues(MainData &data, const QList<qint32> &oldIDs, const QList<qint32> &newIDs)
{
    // Where each new field's item comes from, once for all coins.
    QList<int> source;
    source.reserve(newIDs.size());
    for (qint32 id : newIDs)
        source.append(positionOfID(oldIDs, id));
    // Each coin's old items go into slots kept from coin to coin, so a remap makes one new
    // text per coin and nothing else.
    QList<QString> old(oldIDs.size());
    const auto remap = [&](tCoinInfo &coin) {
        if (newIDs.isEmpty()) {
            coin.UDFstring.clear();
            return;
        }
        const qsizetype read = forEachCommaItem(coin.UDFstring, old.size(), [&, at = qsizetype(0)](QStringView item) mutable {
            QString &slot = old[at++];
            slot.resize(item.size());
            std::copy(item.begin(), item.end(), slot.begin());
        });
        QString out;
        out.reserve(coin.UDFstring.size() + source.size());
        for (qsizetype i = 0; i < source.size(); ++i) {
            const int at = source.at(i);
            appendCommaItem(out, at >= 0 && at < read ? QStringView(old.at(at)) : QStringView(), i == 0);
        }
        // One empty item is written as two quotes, so it reads back as one.
        if (source.size() == 1 && out.isEmpty())
            out = QStringLiteral("\"\"");
        coin.UDFstring = std::move(out);
    };
    for (const auto &coin : data.CoinList)
        remap(*coin);
    // Coins an undo may bring back: an edit's copy and a deleted coin. A new coin's record
    // points into CoinList, done above.
    for (const auto &record : data.UndoCoinList) {
        if (record->ownedCoin)
            remap(*record->ownedCoin);
    }
}

// --- The editor's cells

UserFieldCells layoutUserFields(const UserFieldFrame &frame, qsizetype fieldCount)
{
    UserFieldCells out;
    const int h = std::max(1, frame.cellHeight);
    const int w = std::max(1, (frame.notes.left() + frame.notes.width() + 8) / 4);
    const int notesRight = frame.notes.left() + frame.notes.width();
    const int notesBottom = frame.notes.top() + frame.notes.height();
    // A panel narrower than one cell still has a column.
    const int k = std::max(1, (frame.clientWidth - 8) / w);
    out.cellWidth = w;
    out.columns = k;
    out.rangeBottom = notesBottom + 8;
    qint64 j = 0;
    for (qsizetype field = 0; field < fieldCount; ++field) {
        for (;; ++j) {
            const int column = int(j % k);
            const int x = frame.dateMintLeft + column * w;
            const int y = frame.gradedByTop + int(j / k) * h;
            if (x <= notesRight && y <= notesBottom)
                continue; // the standard fields
            // The first cell of a row below them is taken even when it passes the right edge,
            // so a row that never fits still ends the search.
            const bool rowStartBelow = column == 0 && y > notesBottom;
            if (x + w >= frame.clientWidth - 8 && !rowStartBelow)
                continue;
            out.cells.append(QPoint(x, y));
            out.rangeBottom = std::max(out.rangeBottom, y + h + 8);
            ++j;
            break;
        }
    }
    return out;
}

// --- History lists

QList<UserFieldHistory> FindUDFhistory(const MainData &data, const QLocale &locale)
{
    QList<UserFieldHistory> out;
    if (data.UDFlist.empty() || data.CoinList.empty())
        return out;

    struct Group {
        QString text;
        int count = 0;
    };
    struct Field {
        bool top10 = false;
        QList<Group> groups;              // first text of each, in first-seen order
        ExactTexts byText;                // an item exactly as met -> its group
        QHash<QString, int> byKey;        // the trimmed text lower-cased -> its group
    };
    QList<Field> fields;
    QList<int> fieldAt; // by position: the history field there, or -1
    for (std::size_t i = 0; i < data.UDFlist.size(); ++i) {
        const tUDFfield &field = *data.UDFlist[i];
        if (field.FieldType != UserFieldType::HistoryDropDown)
            continue;
        fieldAt.resize(qsizetype(i) + 1, -1);
        fieldAt[qsizetype(i)] = int(fields.size());
        fields.append({(field.BitByte & 1) != 0, {}, {}, {}});
    }
    if (fields.isEmpty())
        return out;

    // Items with doubled quotes are decoded into a buffer the next item reuses; the texts met
    // that way are kept here, so the exact-text keys stay valid.
    std::deque<QString> decodedTexts;
    for (const auto &coin : data.CoinList) {
        const QString &values = coin->UDFstring;
        if (values.isEmpty())
            continue;
        qsizetype position = 0;
        forEachCommaItem(values, fieldAt.size(), [&](QStringView raw) {
            const int index = fieldAt.at(position++);
            if (index < 0)
                return;
            Field &field = fields[index];
            const size_t hash = ExactTexts::hashOf(raw);
            if (const int *exact = field.byText.find(raw, hash)) {
                if (*exact >= 0)
                    ++field.groups[*exact].count;
                return;
            }
            // The key outlives this coin's decoding buffer.
            QStringView key = raw;
            const bool inValues = raw.isEmpty() || (raw.data() >= values.constData() &&
                                                    raw.data() < values.constData() + values.size());
            if (!inValues) {
                decodedTexts.emplace_back(raw.toString());
                key = decodedTexts.back();
            }
            const QString text = raw.trimmed().toString();
            if (text.isEmpty()) {
                field.byText.insert(key, hash, -1);
                return;
            }
            // Texts equal but for letter case, by the user's locale, are one item.
            const QString lower = locale.toLower(text);
            auto group = field.byKey.constFind(lower);
            int at;
            if (group == field.byKey.constEnd()) {
                at = int(field.groups.size());
                field.groups.append({text, 0});
                field.byKey.insert(lower, at);
            } else {
                at = *group;
            }
            ++field.groups[at].count;
            field.byText.insert(key, hash, at);
        });
    }

    qsizetype nth = 0;
    QList<int> positions;
    for (qsizetype i = 0; i < fieldAt.size(); ++i) {
        if (fieldAt.at(i) >= 0)
            positions.append(int(i));
    }
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (Field &field : fields) {
        UserFieldHistory history;
        history.position = positions.at(nth++);
        history.top10 = field.top10;
        if (field.top10) {
            std::stable_sort(field.groups.begin(), field.groups.end(),
                             [](const Group &a, const Group &b) { return a.count > b.count; });
            for (qsizetype i = 0; i < field.groups.size() && i < kTop10; ++i)
                history.items.append(field.groups.at(i).text);
        } else {
            for (const Group &group : std::as_const(field.groups))
                history.items.append(group.text);
            std::stable_sort(history.items.begin(), history.items.end(),
                             [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        }
        out.append(history);
    }
    return out;
}

// --- Phone numbers

PhoneEdit FormatPhoneField(const QString &text, int caret)
{
    int p = std::clamp(caret, 0, int(text.size()));
    if (p == text.size())
        ++p;
    if (p == 5 || p == 9)
        --p;
    QString digits;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    QString formatted;
    if (!digits.isEmpty()) {
        formatted = QLatin1Char('(') + digits.left(3);
        if (digits.size() > 3)
            formatted += QLatin1Char(')') + digits.mid(3, 3);
        if (digits.size() > 6)
            formatted += QLatin1Char('-') + digits.mid(6, 4);
    }
    int newCaret = p + int(formatted.size() - text.size());
    if (newCaret == 5 || newCaret == 9)
        ++newCaret;
    // The caret stays within the text.
    return {formatted, std::clamp(newCaret, 0, int(formatted.size()))};
}

QString coinFactsAddress(const QString &siteAddress, const QString &number)
{
    if (number.isEmpty())
        return QString();
    QString site = siteAddress;
    if (!site.isEmpty() && !site.endsWith(QLatin1Char('/')))
        site += QLatin1Char('/');
    return site + QStringLiteral("CoinDetail.aspx?s=") + number + QStringLiteral("&level=1&g=1");
}
