// The coin editor's rules without its widgets: reading typed amounts, writing an edited value
// into the shown coin and the other selected coins, the year-and-mint and modifier lists offered
// for a series, and item numbers.
#pragma once

#include "foundation/currency.h"
#include "collection/records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class MainData;
class SeriesNode;

// The digits and the user's decimal separator of a typed amount; everything else is dropped.
QString amountCharacters(const QString &Text);
// A typed amount: its digits and decimal separator read as a number, rounded half to even to
// the ten-thousandth. A text that is no number, or a number past the largest amount, is 0.
Currency GetCurrencyValue(const QString &Text);
// How the price boxes show an amount: two decimals, no currency sign.
QString priceText(Currency amount);
// Whole cents, the fraction cut off.
qint64 wholeCents(Currency amount);

// A store writes to the shown coin and to every selected coin, the shown coin first and once.
QList<tCoinInfo *> storeTargets(tCoinInfo &shown, const QList<tCoinInfo *> &selected);

// One store of an edited value. A value equal to the shown coin's writes nothing, whatever the
// other targets hold; otherwise every target that differs is written, `beforeChange` running for
// it first (the undo record).
class CoinStore
{
public:
    using ChangeHook = std::function<void(tCoinInfo &)>;

    CoinStore(tCoinInfo &shown, QList<tCoinInfo *> targets, ChangeHook beforeChange);

    void yearMintVariety(qint32 year, const QString &mint, const QString &variety);
    void number(qint32 tCoinInfo::*field, qint32 value);
    void text(QString tCoinInfo::*field, const QString &value);
    void flag(bool tCoinInfo::*field, bool value);
    // Prices compare and store in whole cents.
    void price(Currency tCoinInfo::*field, Currency value);
    // The two locks exclude each other, so they are stored as a pair: a lock cleared by ticking
    // the other one is cleared in the coins too.
    void locks(bool buyLock, bool sellLock);

    // The coins written, each once, in target order.
    const QList<tCoinInfo *> &changed() const { return m_changed; }

private:
    template <typename Differs, typename Write>
    void write(Differs differs, Write assign);

    tCoinInfo &m_shown;
    QList<tCoinInfo *> m_targets;
    ChangeHook m_beforeChange;
    QList<tCoinInfo *> m_changed;
};

// Appends an edit record for `coin` (a copy of it as it is now) to the coin undo list, dropping
// the oldest records past the limit. Pushes nothing while an undo runs.
void PushCoinUndo(MainData &data, tCoinInfo &coin, QObject *ChangedField);

// The notes as they go into the coin: line breaks as carriage return and line feed. Notes that
// differ only in their line breaks count as unchanged and keep their stored form.
QString editedNotes(const QString &editorText, const QString &stored);

// The year-and-mint list of a series: its price entries in order, neighbours that differ only in
// the grade modifier given once.
QList<tPriceInfo *> dateMintEntries(const QList<tPriceInfo *> &CurrPriceList);
// Whether coin and entry share year, mint and (unpacked) variety, texts compared exactly.
bool sameYearMintVariety(const tCoinInfo &coin, const tPriceInfo &entry);
// The last item for the coin's year, mint and variety; -1 when none.
int dateMintIndexOf(const QList<tPriceInfo *> &items, const tCoinInfo &coin);
// For each item: whether a visible coin of its year, mint and variety has Have above 0.
QList<bool> ownedDateMintItems(const QList<tPriceInfo *> &items, const QList<tCoinInfo *> &CurrCoinList);
// The grade modifiers the series' entries carry for an item's year, mint and variety, trimmed,
// each once without regard to case, in entry order.
QStringList gradeModifiers(const QList<tPriceInfo *> &CurrPriceList, const tPriceInfo &item);
// The pricing grid's column (1 on) of the last entry of an item's year, mint and variety whose
// grade modifier is `gm`, texts compared trimmed and with case; 0 when none.
int dateMintPriceColumn(const QList<tPriceInfo *> &CurrPriceList, const tPriceInfo &item, const QString &gm);
// The value grid's row of a grade: its position in the grade list; 0 when the list lacks it.
int gradePriceRow(const QList<GradeItem> &CurrGradeList, qint32 grade);

// Item numbers. A typed number: the whole number the text holds, 0 when it holds none.
qint32 readItemNumber(const QString &text);
// The first coin of CoinList other than `except` holding `number`, or nullptr.
tCoinInfo *coinWithItemNumber(const MainData &data, qint32 number, const tCoinInfo *except);
// The largest item number in CoinList; 0 when it is empty.
qint32 largestItemNumber(const MainData &data);

// The default storage places: settings keys in section "Storage" and their English texts.
struct StorageDefault {
    const char *key;
    const char *english;
};
const std::array<StorageDefault, 9> &StorageDefaults();
// The grading services offered at first (not translated).
QStringList gradedByDefaults();
// The texts a storage or grading-service box gains from `texts`: each trimmed, blank ones and
// those already in `present` or met before left out, letter case aside, in their order.
QStringList newBoxItems(const QStringList &present, const QStringList &texts);
