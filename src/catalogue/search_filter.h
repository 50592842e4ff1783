// The Search & Track filter without its widgets: the criteria read from the dialog, the test of
// one coin, the count of a series' subtree by tracking mark and match, the marking of the
// matching coins and the clearing of tracks; the rows made for the user-defined fields; the key
// rules of the money, digit and phone editors.
#pragma once

#include "catalogue/series_coins.h"
#include "foundation/currency.h"
#include "collection/records.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class MainData;
class SeriesNode;

// The kinds of the criteria made for user-defined fields.
namespace SortKind {
enum : qint32 {
    TextContains = 1,     // text box
    HistoryContains = 2,  // history drop-down
    PickList = 3,         // the value equals the chosen option
    TextPickContains = 4, // text box & pick list
    CheckBox = 5,         // the value is "T", or is not
    MoneyMin = 6,
    MoneyMax = 7,
    DateMin = 8,
    DateMax = 9,
    NumberMin = 10,
    NumberMax = 11,
    PhoneContains = 12,
};
} // namespace SortKind

// Whether a kind tests that the value contains a text (such a criterion takes part only with
// a text that is not blank).
bool containsKind(qint32 Sorttype);

// One criterion row made for a user-defined field.
struct tSortUDF {
    tUDFfield UDFfield;         // a copy of the field's definition
    QObject *Control = nullptr; // its editor, owned by the dialog
    qint32 UDFline = 0;         // the position of the field's value in a coin's value list
    qint32 Sorttype = 0;        // SortKind
    Currency HoldCurrency;      // money limit
    qint64 HoldInteger = 0;     // date or number limit
};

// The rows of the field list in field order: one per field, two (minimum, maximum) for money,
// date and number fields, none for attachments, empty spaces and coin-facts numbers, which
// still count in UDFline.
std::vector<std::unique_ptr<tSortUDF>> makeSortUDFlist(const std::vector<std::unique_ptr<tUDFfield>> &UDFlist);

// A row's check box caption. `contains`, `minimum` and `maximum` are the translated words; the
// field's label has every "&" doubled, so it shows as written.
QString sortUDFCaption(const tSortUDF &row, const QString &contains, const QString &minimum, const QString &maximum);

// The test of one user-field criterion that takes part.
struct UserCriterion {
    qint32 UDFline = 0;
    qint32 Sorttype = 0;
    QString text;            // contains kinds: the trimmed text; pick list: the chosen option
    bool firstItem = true;   // check box: "Is checked" chosen
    Currency HoldCurrency;   // money kinds
    qint64 HoldInteger = 0;  // date and number kinds

    bool operator==(const UserCriterion &) const = default;
};

// What a user-field row's editor holds.
struct UserCriterionInput {
    bool checked = false;
    QString text;   // edits and combo texts; a drop-down list's chosen text
    int choice = 0; // a drop-down list's chosen position
    qint64 day = 0; // a date picker's day
};
// The row's test, or none while it takes no part: unchecked, or a contains kind with a blank
// text. Money rows read their text as an amount, number rows its leading whole number, both 0
// when there is none.
std::optional<UserCriterion> userCriterion(const tSortUDF &row, const UserCriterionInput &input);

// Every criterion that takes part; an unset limit leaves its test out.
struct FilterCriteria {
    std::optional<qint64> minYear, maxYear;
    std::optional<QString> gradedBy, stored; // trimmed; an empty text matches every coin
    std::optional<Currency> minPrice, maxPrice;
    std::optional<Currency> minValue, maxValue;
    std::optional<int> minGrade, maxGrade; // grade positions 0 to 33
    std::optional<qint64> minPurchased, maxPurchased; // day numbers
    std::optional<qint64> minHave, minNeed, minSell, minSold;
    std::optional<bool> mintError; // true: the mint error must be set; false: it must not
    std::vector<UserCriterion> user; // in row order

    bool operator==(const FilterCriteria &) const = default;
};

// Limits typed into the year, count and money editors: set only when checked and the text is
// not blank after trimming. A text that is no number reads as 0.
std::optional<qint64> numberLimit(bool checked, const QString &text);
std::optional<Currency> moneyLimit(bool checked, const QString &text);

// A whole number written alone (blanks around it, an optional sign); 0 for anything else and
// past 64 bits.
qint64 wholeNumber(QStringView text);
// The whole number at the start of a text (after blanks, an optional sign); 0 when there is
// none or it passes 64 bits.
qint64 leadingWholeNumber(QStringView text);

// The counts of one run over a subtree, each coin counted by its tracking mark before marking.
struct FilterCounts {
    qint64 trackedMatch = 0;
    qint64 trackedMiss = 0;
    qint64 untrackedMatch = 0;
    qint64 untrackedMiss = 0;
    bool newlyTracked = false; // Mark tracked a coin that was not tracked
    bool cleared = false;      // Clear took a coin's track away
    bool anyTracked = false;   // a coin of the subtree is tracked after the run

    qint64 tracked() const { return trackedMatch + trackedMiss; }
    qint64 untracked() const { return untrackedMatch + untrackedMiss; }
    qint64 total() const { return tracked() + untracked(); }
    qint64 matching() const { return trackedMatch + untrackedMatch; }
    qint64 missing() const { return trackedMiss + untrackedMiss; }
};

// Runs the filter over a subtree.
class SearchFilter
{
public:
    explicit SearchFilter(MainData &data);

    ~SearchFilter();

    // Counts the coins of the subtree of `top`. Clear takes every coin's track away first; Mark
    // tracks every matching coin after counting it. A change marks the collection modified.
    FilterCounts ApplyFilter(SeriesNode &top, const FilterCriteria &criteria, bool Mark, bool Clear);

    // The same count without Mark or Clear, taken in steps so that a large collection does not
    // hold up the window: beginCount() starts it (dropping a count under way), countStep()
    // takes up to `coins` more coins of the collection and tells whether the count is done,
    // and finishedCounts() then holds the counts. A count whose collection gained or lost coins
    // between steps starts over.
    void beginCount(SeriesNode &top, const FilterCriteria &criteria);
    bool countStep(std::size_t coins);
    bool counting() const { return m_run != nullptr && !m_runDone; }
    // Drops a count under way.
    void endCount();
    // How far the count under way has gone, 0 to 1.
    double countProgress() const;
    const FilterCounts &finishedCounts() const { return m_finished; }

    // The tests in order, the first failure deciding: year, graded by, stored in, price, grade,
    // purchase date, have, need, sell, sold, mint error; the user-field criteria; the value.
    bool coinMatches(const tCoinInfo &coin, const FilterCriteria &criteria);

private:
    // A run over the coins of `top` and every series below it, taken in steps.
    struct Run;
    std::unique_ptr<Run> startRun(SeriesNode &top, const FilterCriteria &criteria, bool Mark, bool Clear);
    // Takes coins of the run up to `end`, a position in CoinList; true once the run is done.
    bool EvaluateFilterOnSeries(Run &run, std::size_t end);
    // Track or Clear from the stepped count of the same criteria, finished first if need be:
    // false, with nothing done, when there is none for the collection as it is.
    bool applyCounted(const SeriesNode &top, const FilterCriteria &criteria, bool Mark, bool Clear, FilterCounts &counts);
    bool fixedTestsPass(const tCoinInfo &coin, const FilterCriteria &criteria) const;
    bool userTestsPass(const tCoinInfo &coin, const FilterCriteria &criteria);
    bool valueTestsPass(const tCoinInfo &coin, const FilterCriteria &criteria) const;

    MainData &m_data;
    // One coin's user-field values, reused for every coin: views into its text, or into
    // m_decoded for the items that had to be decoded.
    std::vector<QStringView> m_values;
    std::vector<QString> m_decoded;
    // The stepped count.
    std::unique_ptr<Run> m_run;
    bool m_runDone = false;
    FilterCounts m_finished;
};

// The grade lists: "G-4" to "MS-70", then "Proof-60" to "Proof-70", grade positions 0 to 33.
const QStringList &filterGradeTitles();

// Every distinct non-empty trimmed text of a coin field over the collection, sorted by the
// user's locale: the lists of the graded-by and stored-in boxes.
QStringList distinctCoinTexts(const MainData &data, QString tCoinInfo::*field, const QLocale &locale = QLocale());
// The same for several fields at once, in their order.
QList<QStringList> distinctCoinTexts(const MainData &data, const QList<QString tCoinInfo::*> &fields,
                                     const QLocale &locale = QLocale());

// The same gathered in steps, so that a large collection does not hold up a window: step()
// takes up to `coins` more coins and tells whether every coin was taken; texts() then gives
// each field's list. A collection that gained or lost coins between steps is gathered anew.
class CoinTextGathering
{
public:
    explicit CoinTextGathering(const QList<QString tCoinInfo::*> &fields);
    ~CoinTextGathering();
    bool step(const MainData &data, std::size_t coins);
    QList<QStringList> texts(const QLocale &locale = QLocale()) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Editor keys. `key` is the typed character, Backspace as QChar(8).
// Digits-only editors: digits and Backspace.
bool digitKeyAccepted(QChar key);
// Money editors: Backspace passes; the decimal separator only when the text holds none; a
// digit unless the separator stands among the text's first (caret - 1) characters with two or
// more characters after it; every other key is refused. `caret` is the 0-based cursor position.
bool moneyKeyAccepted(QStringView text, int caret, QChar key, const QString &decimalPoint);
// A money editor's text on leaving it: its digits and decimal separators read as an amount
// (0 when none), shown as "0.00".
QString moneyEditorText(const QString &text);
// The phone criterion's text: its digits as "(ddd)ddd-dddd", further digits dropped.
QString FormatPhoneCriterion(const QString &text);
