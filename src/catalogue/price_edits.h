// Adding, deleting and undoing price entries, the undo records every price change leaves, and
// the order of all loaded entries, without widgets. The pricing page reads its grids and calls
// these; the lists are MainData's.
#pragma once

#include "collection/records.h"

#include <QString>

class MainData;
class SeriesNode;

inline constexpr std::size_t kPriceUndoLimit = 100;

// Grade modifier A sorts after B: both upper-cased (a to z) and trimmed, "PL" before "DMPL",
// every other pair by ordinal text.
bool GMSortsAfter(const QString &A, const QString &B);

// Sorts PriceList by series number, year, mint, unpacked variety and grade modifier, marking
// every entry that a probe finds to be a grade-modifier variant of an entry before it
// (UniqueType false, all others true), then refills CurrPriceList with the entries of series
// `coinType`. The steps are those of a binary insertion (binary_insertion.h), whose probes decide
// the marks. Nothing happens with fewer than two entries.
void ResortPrices(MainData &data, qint32 coinType);

// Drops the oldest records, with the entries they own, until at most 100 remain.
void TrimPriceUndo(MainData &data);

// A record's Row: a header grid row as it is, a value grid row after the header grid's rows.
qint32 PriceUndoRow(bool valueGrid, int gridRow, int headerRows);
struct PriceUndoGridCell {
    bool valueGrid = false;
    int row = 0;
};
PriceUndoGridCell PriceUndoRowCell(qint32 Row, int headerRows);

enum class PriceUndoKind { Edit, Add, Delete, None };
// An edit holds both entries, an addition only the live one, a deletion only the removed one.
PriceUndoKind priceUndoKind(const tUndoPriceInfo &record);

// Whether two entries differ in a field the editors or an undo change (the run-time tag and the
// sort's variant mark are not such fields).
bool priceFieldsDiffer(const tPriceInfo &a, const tPriceInfo &b);

// Where a record is made: the selected series and the value grid's scroll position at its last
// scroll (LastLeftCol, LastTopRow).
struct PriceUndoPlace {
    SeriesNode *Folder = nullptr;
    qint32 CoinType = 0;
    qint32 LeftCol = 0;
    qint32 TopRow = 0;
};

// The cell of an editor: the entry under it, its position in CurrPriceList (the grid column
// minus 1) and the record's Row of the cell.
struct PriceUndoCell {
    tPriceInfo *entry = nullptr;
    qint32 Column = 0;
    qint32 Row = 0;
};

// What an undo did, for the page to show.
struct PriceUndoOutcome {
    PriceUndoKind kind = PriceUndoKind::None; // None: there was nothing to undo
    tPriceInfo *entry = nullptr;              // the entry changed or put back; nullptr for an addition
    qint32 Column = 0;                        // where the entry now is in CurrPriceList
    qint32 Row = 0;
    qint32 LeftCol = 0;
    qint32 TopRow = 0;
};

// The undo side of the price editors and the three buttons' changes to the lists.
//
// The snapshot (MainData::UndoPriceObject) is a copy of the entry under the editor taken when an
// editor receives the focus; it remembers that entry (MainData::UndoPriceEntry), so a change is
// always recorded against the entry it was copied from, and "pending" while a field of that
// entry differs from it. An editor placed on another entry, or an exit while the focus stays,
// records a pending change first and takes a fresh snapshot, so an edit record never pairs a
// blank copy or another entry's copy with a live entry.
class PriceEdits
{
public:
    explicit PriceEdits(MainData &data);

    // Set while an addition or an undo runs: editors entered, placed and left meanwhile record
    // nothing. Cleared however the scope is left.
    bool UndoPriceInProgress() const { return m_inProgress; }
    class InProgress
    {
    public:
        explicit InProgress(PriceEdits &edits) : m_edits(edits), m_was(edits.m_inProgress) { edits.m_inProgress = true; }
        ~InProgress() { m_edits.m_inProgress = m_was; }
        InProgress(const InProgress &) = delete;
        InProgress &operator=(const InProgress &) = delete;

    private:
        PriceEdits &m_edits;
        bool m_was;
    };

    // Undo entry step: an editor received the focus over `cell`.
    void enterStep(const PriceUndoCell &cell, const PriceUndoPlace &place);
    // An editor is being placed over `cell`; `keepsFocus` when it already holds the focus (the
    // value editor moved by Enter or a scroll), so no entry step follows.
    void placedStep(const PriceUndoCell &cell, bool keepsFocus, const PriceUndoPlace &place);
    // Undo exit step. `textChanged`: the leaving editor's text differs from the text it was
    // placed with. `focusStays`: the editor keeps the focus (a scroll finishes its edit). Returns
    // whether a record was made.
    bool exitStep(bool textChanged, bool focusStays, const PriceUndoPlace &place);
    // Records a change of the snapshotted entry not recorded yet; a fresh snapshot follows.
    bool recordPendingChange(const PriceUndoPlace &place);

    // A new entry of series place.CoinType, every grade "-------", appended to PriceList and
    // CurrPriceList, its list marked changed; its add record keeps `Column` and `Row`, the
    // current cell of the active grid.
    tPriceInfo *addEntry(const PriceUndoPlace &place, qint32 Column, qint32 Row);
    // Removes entry `column` of CurrPriceList; its delete record owns it. False when there is no
    // such entry.
    bool deleteEntry(int column, const PriceUndoPlace &place, qint32 Row);

    bool canUndo() const;
    const tUndoPriceInfo *lastRecord() const;
    // Undoes the newest record, the series `shownCoinType` being selected (the page selects the
    // record's series first): an edit's values are copied back into its entry, an added entry
    // is freed, a deleted entry goes back into CurrPriceList at the lesser of its Column and the
    // list's count, and into PriceList at the end. The entry's list is marked changed.
    PriceUndoOutcome undoLast(qint32 shownCoinType);

private:
    bool snapshotTaken() const;
    void takeSnapshot(tPriceInfo *entry, const PriceUndoPlace &place, qint32 Column, qint32 Row);
    void dropSnapshot();
    void appendRecord(std::unique_ptr<tUndoPriceInfo> record);
    void recordSnapshot(const PriceUndoPlace &place);
    bool isLoaded(const tPriceInfo *entry) const;

    MainData &m_data;
    bool m_inProgress = false;
    // The series and cell the snapshot was taken in; the entry is MainData::UndoPriceEntry.
    SeriesNode *m_snapFolder = nullptr;
    qint32 m_snapCoinType = 0;
    qint32 m_snapColumn = 0;
    qint32 m_snapRow = 0;
    // The focused editor's text rule (text differs from the text it was placed with) has been
    // used for a record, or belongs to an entry the snapshot has left.
    bool m_heldTextSpent = false;
};
