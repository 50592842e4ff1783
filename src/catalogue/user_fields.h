// User-defined coin fields without their widgets: the twelve field types, how a coin's value
// list is read and written, how each type shows a value and stores it back, the designer's
// working copies and its remapping of every coin's values, where the editor places each
// field's cell, the history lists, the phone formatting and the coin-facts address.
#pragma once

#include "collection/records.h"

#include <QList>
#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class MainData;

namespace UserFieldType {
enum : qint32 {
    TextBox = 0,
    HistoryDropDown = 1,
    PickList = 2,
    TextAndPickList = 3,
    CheckBox = 4,
    DollarAmount = 5,
    Date = 6,
    Number = 7,
    Phone = 8,
    Attachment = 9,
    EmptySpace = 10,
    CoinFacts = 11,
};
constexpr int Count = 12;
} // namespace UserFieldType

// What the designer edits for a type.
enum UserFieldFlag : int { EditsLength = 1, EditsOptions = 2, OffersTop10 = 4 };

struct UserFieldTypeInfo {
    const char *nameKey; // section "UDF"; empty: the name is not translated
    const char *name;
    int flags;
    const char *help;         // the designer's status line
    const char *newCoinValue; // a new coin's value
};
// The type's row; types outside 0 to 11 read as a text box.
const UserFieldTypeInfo &userFieldType(qint32 type);

constexpr int kPickListLength = 50;     // a pick list's Length after the designer's OK
constexpr int kNewFieldLength = 10;     // a field added in the designer
constexpr int kFieldLabelLength = 30;   // the designer's label box
constexpr int kMoneyFieldLength = 9;    // the money box
constexpr int kPhoneFieldLength = 13;   // "(ddd)ddd-dddd"
constexpr int kNumberUpDownLength = 4;  // number boxes of at most this many digits get arrows
constexpr int kMaxNumberLength = 10;    // the designer's limit for numbers
constexpr int kMaxFieldLength = 50;     // and for every other type
constexpr int kTop10 = 10;

// "(Blank)" for a blank text, else the text.
QString BlankLabel(const QString &text);

// A coin's values: the items of its comma text, padded with empty items or cut to one per field.
QStringList readUserValues(const QString &UDFstring, qsizetype fieldCount);
// The values of a new coin, one per field by type.
QString newCoinUserValues(const std::vector<std::unique_ptr<tUDFfield>> &fields);

// A value read as a whole number the way number and date fields read it: optional blanks and
// sign before the digits; anything else, or a number past 32 bits, reads as 0.
qint32 readUserNumber(const QString &text);

// The state a field's control takes to show a value. `item` is empty when the coin's list has
// no item for the field (a date then shows today).
struct UserFieldShown {
    QString text;      // edits and combo texts; a number's integer reading
    int choice = -1;   // a pick list's option, -1 for none
    bool checked = false;
    qint32 day = 0;    // a date's day number
};
UserFieldShown showUserValue(const tUDFfield &field, const std::optional<QString> &item, qint32 today);

// What a control holds, read back.
struct UserFieldState {
    QString text;
    int choice = -1;
    bool checked = false;
    qint32 day = 0;
};
QString storeUserValue(const tUDFfield &field, const UserFieldState &state);
// The value a control holding `item` stores again: showing then storing, with no edit between.
QString shownAsStored(const tUDFfield &field, const std::optional<QString> &item, qint32 today);

// The designer's working copies: nothing reaches the collection before apply().
class UserFieldDesigner
{
public:
    explicit UserFieldDesigner(const std::vector<std::unique_ptr<tUDFfield>> &UDFlist);

    const QList<tUDFfield> &fields() const { return m_fields; }
    qint32 NextID() const { return m_nextID; }

    // Appends a field of `type` and returns its index.
    int add(qint32 type);
    void remove(int index);
    // Moves a field to `to`; a `to` past the last index moves it last.
    void move(int from, int to);
    void setLabel(int index, const QString &text);
    // The memo's lines, each trimmed, blank ones left out, as the options' comma text.
    void setOptionsFromLines(int index, const QStringList &lines);
    static QStringList optionLines(const QString &Options);
    // The length clamped to 0 and the type's maximum.
    void setLength(int index, int value);
    static int maxLength(qint32 type);
    void setTop10(int index, bool top10);

    // OK: every coin's values (in CoinList and in the coin undo records) follow their fields by
    // ID, UDFlist becomes the working copies and the collection is marked modified.
    void apply(MainData &data) const;

private:
    QList<tUDFfield> m_fields;
    qint32 m_nextID = 1;
};

// The value list `text` of fields `oldIDs` rewritten for fields `newIDs`: each new field takes
// the old item of the field with its ID, a new field an empty item.
QString remapUserValues(const QString &text, const QList<qint32> &oldIDs, const QList<qint32> &newIDs);
// The same for every coin the collection holds or an undo record may bring back.
void remapCollectionUserValues(MainData &data, const QList<qint32> &oldIDs, const QList<qint32> &newIDs);

// Where the editor's user fields go, measured on the editor as laid out (panel coordinates).
struct UserFieldFrame {
    QRect notes;           // the notes box
    int dateMintLeft = 0;  // the year-and-mint box's left edge
    int gradedByTop = 0;   // the graded-by label's top
    int clientWidth = 0;   // the panel's client width
    int cellHeight = 58;
};
struct UserFieldCells {
    int cellWidth = 0;
    int columns = 0;
    QList<QPoint> cells; // each field's cell, in field order
    int rangeBottom = 0; // the panel's scroll range
};
UserFieldCells layoutUserFields(const UserFieldFrame &frame, qsizetype fieldCount);

// The items of each History drop-down field, by the field's position in UDFlist.
struct UserFieldHistory {
    int position = 0;
    bool top10 = false;
    QStringList items;
};
// Empty when the collection has no fields or no coins (the lists are then left as they are).
QList<UserFieldHistory> FindUDFhistory(const MainData &data, const QLocale &locale = QLocale());

// A phone edit's text and caret after a user edit, as "(ddd)ddd-dddd".
struct PhoneEdit {
    QString text;
    int caret = 0;
};
PhoneEdit FormatPhoneField(const QString &text, int caret);

// The coin-facts page of a lookup number; an empty URL for an empty number.
QString coinFactsAddress(const QString &siteAddress, const QString &number);
extern const char kCoinFactsSite[]; // the service's public address
