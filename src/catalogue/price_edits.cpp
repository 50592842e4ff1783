/*
 * Sorts the price list and keeps the undo records of price edits. PriceEdits follows one snapshot
 * at a time: MainData's UndoPriceEntry points at the entry being edited and UndoPriceObject holds
 * a copy of it, while the snapshot's folder, coin type and cell are kept in PriceEdits. Editors
 * call enterStep on entering a cell, placedStep when moved to another cell and exitStep on
 * leaving; a difference from the copy becomes an Edit record that holds the copy. addEntry and
 * deleteEntry push Add and Delete records, undoLast pops the newest record and reverses it, and
 * TrimPriceUndo caps the list.
 */
#include "catalogue/price_edits.h"

#include "catalogue/binary_insertion.h"
#include "catalogue/price_cell_editors.h"
#include "collection/main_data.h"
#include "foundation/text_utils.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <vector>

namespace {

constexpr qint64 kNotPricedCode = -5;

// GMSortsAfter on keys already upper-cased and trimmed.
bool gradeModifierKeySortsAfter(const QString &a, const QString &b)
{
    static const QString dmpl = QStringLiteral("DMPL");
    static const QString pl = QStringLiteral("PL");
    // "DMPL" is made to sort after "PL"; by plain comparison 'D' would put it first. Every other
    // pair compares by UTF-16 code unit.
    if (a == dmpl && b == pl)
        return true;
    if (a == pl && b == dmpl)
        return false;
    return QString::compare(a, b, Qt::CaseSensitive) > 0;
}

bool sameMeasure(float a, float b)
{
    // Bit for bit, so a stored NaN does not read as a change on every look.
    return std::bit_cast<quint32>(a) == std::bit_cast<quint32>(b);
}

} // namespace

bool GMSortsAfter(const QString &A, const QString &B)
{
    return gradeModifierKeySortsAfter(upperTrimmed(A), upperTrimmed(B));
}

void ResortPrices(MainData &data, qint32 coinType)
{
    auto &list = data.PriceList;
    if (list.size() <= 1)
        return;
    // The insertion moves pointers to small keys. Most probes are decided by the series number
    // and the year; the text keys are made once, when an entry first meets one of its own
    // series and year.
    struct SortKey {
        qint32 coinType;
        qint32 year;
        quint32 index; // in PriceList
        bool texts;    // variety and gm made
    };
    struct TextKeys {
        QString variety; // unpacked
        QString gm;      // upper-cased and trimmed
    };
    std::vector<SortKey> keys;
    keys.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const tPriceInfo &entry = *list[i];
        keys.push_back({entry.CoinType, entry.Year, quint32(i), false});
    }
    std::vector<TextKeys> texts(list.size());
    QHash<QString, QString> unpacked; // dates are formatted once per packed text
    // The texts of an entry are built at most once and cached by its PriceList index.
    const auto textKeys = [&](SortKey *key) -> const TextKeys & {
        TextKeys &made = texts[key->index];
        if (!key->texts) {
            const QString &variety = list[key->index]->Variety;
            // Only a variety starting with a backslash is unpacked; other varieties are used as
            // they stand.
            if (variety.startsWith(u'\\')) {
                auto found = unpacked.find(variety);
                if (found == unpacked.end())
                    found = unpacked.insert(variety, UnpackVariety(variety));
                made.variety = found.value();
            } else {
                made.variety = variety;
            }
            made.gm = upperTrimmed(list[key->index]->GM);
            key->texts = true;
        }
        return made;
    };
    std::vector<char> variant(keys.size(), 0);
    // Returns whether `s`, the pointer being inserted, sorts before `p`, the one probed. The order
    // is coin type, year, mint, unpacked variety and then grade modifier.
    const auto goesBefore = [&](SortKey *s, SortKey *p) {
        if (s->coinType != p->coinType)
            return s->coinType < p->coinType;
        if (s->year != p->year)
            return s->year < p->year;
        if (const int mint = QString::compare(list[p->index]->Mint, list[s->index]->Mint, Qt::CaseSensitive); mint != 0)
            return mint > 0;
        const TextKeys &sk = textKeys(s);
        const TextKeys &pk = textKeys(p);
        if (const int variety = QString::compare(pk.variety, sk.variety, Qt::CaseSensitive); variety != 0)
            return variety > 0;
        if (gradeModifierKeySortsAfter(pk.gm, sk.gm))
            return true;
        // Reached when type, year, mint and variety all match and p's modifier does not sort after
        // s's, so s is a grade-modifier variant and loses UniqueType.
        variant[s->index] = 1; // a grade-modifier variant of the entry probed
        return false;
    };

    std::vector<SortKey *> order;
    order.reserve(keys.size());
    for (SortKey &key : keys)
        order.push_back(&key);
    const bool moved = BinaryInsertionSort(order.begin(), order.end(), goesBefore);
    for (std::size_t i = 0; i < variant.size(); ++i)
        list[i]->UniqueType = !variant[i];
    // Rebuilt in sorted order, holding only the entries of `coinType`.
    data.CurrPriceList.clear();
    for (const SortKey *key : order) {
        if (key->coinType == coinType)
            data.CurrPriceList.append(list[key->index].get());
    }
    if (moved) {
        // The keys still index the entries' old places, so the entries are moved out by index into
        // a new vector, which then replaces the list.
        std::vector<std::unique_ptr<tPriceInfo>> sorted;
        sorted.reserve(list.size());
        for (const SortKey *key : order)
            sorted.push_back(std::move(list[key->index]));
        list = std::move(sorted);
    }
    data.pricesChanged();
}

void TrimPriceUndo(MainData &data)
{
    auto &records = data.UndoPriceList;
    if (records.size() <= kPriceUndoLimit)
        return;
    // A deletion's record frees its entry with it; records go oldest first, so no newer record
    // refers to that entry.
    records.erase(records.begin(), records.begin() + std::ptrdiff_t(records.size() - kPriceUndoLimit));
}

qint32 PriceUndoRow(bool valueGrid, int gridRow, int headerRows)
{
    // Both grids share one row numbering, with value rows after the header rows: with 10 header
    // rows, value row 3 is row 13.
    return valueGrid ? gridRow + headerRows : gridRow;
}

PriceUndoGridCell PriceUndoRowCell(qint32 Row, int headerRows)
{
    // The reverse of PriceUndoRow: row 13 with 10 header rows is value row 3, and a negative row
    // clamps to header row 0.
    if (Row < headerRows)
        return {false, std::max(0, int(Row))};
    return {true, int(Row) - headerRows};
}

PriceUndoKind priceUndoKind(const tUndoPriceInfo &record)
{
    // Source alone is an Add, both are an Edit, and Dest alone is a Delete, where Dest owns the
    // deleted entry.
    if (record.SourcePriceInfo)
        return record.DestPriceInfo ? PriceUndoKind::Edit : PriceUndoKind::Add;
    return record.DestPriceInfo ? PriceUndoKind::Delete : PriceUndoKind::None;
}

bool priceFieldsDiffer(const tPriceInfo &a, const tPriceInfo &b)
{
    // UniqueType is not among the fields compared.
    return a.CoinType != b.CoinType || a.Year != b.Year || a.Mint != b.Mint || a.Mintage != b.Mintage
        || a.ProofMintage != b.ProofMintage || a.Included != b.Included || a.ProofIncluded != b.ProofIncluded
        || a.Variety != b.Variety || a.GM != b.GM || a.Catalog != b.Catalog || a.Metal != b.Metal
        || !sameMeasure(a.Content, b.Content) || !sameMeasure(a.Weight, b.Weight) || a.Value != b.Value
        || a.NGCpop != b.NGCpop;
}

// --- PriceEdits

PriceEdits::PriceEdits(MainData &data)
    : m_data(data)
{
}

bool PriceEdits::snapshotTaken() const
{
    // MainData lets go of the entry when it frees it or replaces the collection.
    return m_data.UndoPriceEntry != nullptr;
}

void PriceEdits::takeSnapshot(tPriceInfo *entry, const PriceUndoPlace &place, qint32 Column, qint32 Row)
{
    m_data.UndoPriceObject = *entry;
    m_data.UndoPriceEntry = entry;
    m_snapFolder = place.Folder;
    m_snapCoinType = place.CoinType;
    m_snapColumn = Column;
    m_snapRow = Row;
}

void PriceEdits::dropSnapshot()
{
    m_data.UndoPriceObject = tPriceInfo();
    m_data.UndoPriceEntry = nullptr;
}

bool PriceEdits::isLoaded(const tPriceInfo *entry) const
{
    // New and restored entries sit at the end.
    const auto &list = m_data.PriceList;
    // A linear search from the end.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->get() == entry)
            return true;
    }
    return false;
}

void PriceEdits::appendRecord(std::unique_ptr<tUndoPriceInfo> record)
{
    m_data.UndoPriceList.push_back(std::move(record));
    TrimPriceUndo(m_data);
}

void PriceEdits::recordSnapshot(const PriceUndoPlace &place)
{
    auto record = std::make_unique<tUndoPriceInfo>();
    record->CoinType = m_snapCoinType;
    record->Folder = m_snapFolder;
    record->SourcePriceInfo = m_data.UndoPriceEntry;
    // An Edit record pairs the live entry with a copy of it from snapshot time; undo copies that
    // copy back. Folder, coin type and cell come from the snapshot, and the scroll position from
    // `place`.
    record->DestPriceInfo = std::make_unique<tPriceInfo>(m_data.UndoPriceObject);
    record->LeftCol = place.LeftCol;
    record->TopRow = place.TopRow;
    record->Column = m_snapColumn;
    record->Row = m_snapRow;
    appendRecord(std::move(record));
    m_heldTextSpent = true;
}

void PriceEdits::enterStep(const PriceUndoCell &cell, const PriceUndoPlace &place)
{
    if (!cell.entry)
        return;
    // Replaces whatever snapshot was held without recording it.
    takeSnapshot(cell.entry, place, cell.Column, cell.Row);
    m_heldTextSpent = false;
}

void PriceEdits::placedStep(const PriceUndoCell &cell, bool keepsFocus, const PriceUndoPlace &place)
{
    if (!cell.entry)
        return;
    // Moving within the same entry only moves the cell the record will name.
    if (snapshotTaken() && m_data.UndoPriceEntry == cell.entry) {
        m_snapColumn = cell.Column;
        m_snapRow = cell.Row;
    } else {
        // The change pending on the entry left behind is recorded first, unless an operation is in
        // progress.
        if (!m_inProgress)
            recordPendingChange(place);
        takeSnapshot(cell.entry, place, cell.Column, cell.Row);
        // The text the leaving editor was placed with belongs to the entry left behind.
        m_heldTextSpent = true;
    }
    if (keepsFocus)
        m_heldTextSpent = false; // the focused editor starts again from its new cell
}

bool PriceEdits::exitStep(bool textChanged, bool focusStays, const PriceUndoPlace &place)
{
    if (m_inProgress || !snapshotTaken())
        return false;
    const bool pending = priceFieldsDiffer(*m_data.UndoPriceEntry, m_data.UndoPriceObject);
    // Records when the fields differ, or when the text changed and the text the editor was placed
    // with is still unspent.
    if (!pending && (!textChanged || m_heldTextSpent))
        return false;
    recordSnapshot(place);
    if (focusStays)
        m_data.UndoPriceObject = *m_data.UndoPriceEntry;
    else
        dropSnapshot();
    return true;
}

bool PriceEdits::recordPendingChange(const PriceUndoPlace &place)
{
    if (!snapshotTaken() || !priceFieldsDiffer(*m_data.UndoPriceEntry, m_data.UndoPriceObject))
        return false;
    recordSnapshot(place);
    // Refreshed so the same change is not recorded twice.
    m_data.UndoPriceObject = *m_data.UndoPriceEntry;
    return true;
}

tPriceInfo *PriceEdits::addEntry(const PriceUndoPlace &place, qint32 Column, qint32 Row)
{
    // Recorded first so an open change gets its own record ahead of the Add record.
    recordPendingChange(place);
    auto owned = std::make_unique<tPriceInfo>();
    owned->CoinType = place.CoinType;
    owned->UniqueType = true;
    // Every grade starts out holding the not-priced code.
    owned->Value.fill(Currency::fromUnits(kNotPricedCode));
    tPriceInfo *entry = owned.get();
    m_data.PriceList.push_back(std::move(owned));
    m_data.pricesChanged();

    auto record = std::make_unique<tUndoPriceInfo>();
    record->CoinType = place.CoinType;
    record->Folder = place.Folder;
    record->SourcePriceInfo = entry;
    record->LeftCol = place.LeftCol;
    record->TopRow = place.TopRow;
    record->Column = Column;
    record->Row = Row;
    appendRecord(std::move(record));

    m_data.CurrPriceList.append(entry);
    markPriceListChanged(m_data, *entry);
    return entry;
}

bool PriceEdits::deleteEntry(int column, const PriceUndoPlace &place, qint32 Row)
{
    // `column` indexes CurrPriceList, the entries shown.
    if (column < 0 || column >= m_data.CurrPriceList.size())
        return false;
    tPriceInfo *entry = m_data.CurrPriceList.at(column);
    auto &list = m_data.PriceList;
    auto found = list.rend();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->get() == entry) {
            found = it;
            break;
        }
    }
    if (found == list.rend())
        return false;
    // A change still open on any entry is recorded before the entry can leave.
    recordPendingChange(place);

    auto record = std::make_unique<tUndoPriceInfo>();
    record->CoinType = place.CoinType;
    record->Folder = place.Folder;
    record->DestPriceInfo = std::move(*found); // the record owns the entry itself
    record->LeftCol = place.LeftCol;
    record->TopRow = place.TopRow;
    record->Column = column;
    record->Row = Row;
    // std::next(found).base() points at the element `found` names, now an empty slot.
    list.erase(std::next(found).base());
    m_data.CurrPriceList.removeAt(column);
    if (m_data.UndoPriceEntry == entry)
        dropSnapshot();
    m_data.forgetPriceEntries({entry}); // no longer loaded: nothing else may show it
    // `entry` is still valid here, because the record owns it.
    markPriceListChanged(m_data, *entry);
    m_data.pricesChanged();
    appendRecord(std::move(record));
    return true;
}

bool PriceEdits::canUndo() const
{
    return !m_data.UndoPriceList.empty();
}

const tUndoPriceInfo *PriceEdits::lastRecord() const
{
    return m_data.UndoPriceList.empty() ? nullptr : m_data.UndoPriceList.back().get();
}

PriceUndoOutcome PriceEdits::undoLast(qint32 shownCoinType)
{
    PriceUndoOutcome out;
    if (m_data.UndoPriceList.empty())
        return out;
    std::unique_ptr<tUndoPriceInfo> record = std::move(m_data.UndoPriceList.back());
    m_data.UndoPriceList.pop_back();
    out.kind = priceUndoKind(*record);
    out.Column = record->Column;
    out.Row = record->Row;
    out.LeftCol = record->LeftCol;
    out.TopRow = record->TopRow;

    switch (out.kind) {
    case PriceUndoKind::Edit: {
        tPriceInfo *entry = record->SourcePriceInfo;
        // An entry already removed again, for example by undoing its Add, is skipped, and the
        // outcome reports None.
        if (!isLoaded(entry)) {
            out.kind = PriceUndoKind::None; // never write into an entry that is gone
            break;
        }
        *entry = *record->DestPriceInfo;
        m_data.pricesChanged(); // the year may be another
        out.entry = entry;
        if (const qsizetype at = m_data.CurrPriceList.indexOf(entry); at >= 0)
            out.Column = qint32(at); // a sort may have moved it
        if (m_data.UndoPriceEntry == entry)
            m_data.UndoPriceObject = *entry;
        markPriceListChanged(m_data, *entry);
        break;
    }
    case PriceUndoKind::Add: {
        tPriceInfo *entry = record->SourcePriceInfo;
        auto &list = m_data.PriceList;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (it->get() == entry) {
                if (m_data.UndoPriceEntry == entry)
                    dropSnapshot();
                m_data.forgetPriceEntries({entry});
                // Runs before the erase, because the erase frees the entry. When the entry is not
                // found, nothing changes.
                markPriceListChanged(m_data, *entry);
                list.erase(std::next(it).base());
                m_data.pricesChanged();
                break;
            }
        }
        break;
    }
    case PriceUndoKind::Delete: {
        std::unique_ptr<tPriceInfo> owned = std::move(record->DestPriceInfo);
        tPriceInfo *entry = owned.get();
        // It goes back into the shown list only when its coin type is shown, at its old column
        // clamped to the list; otherwise out.Column keeps the recorded column.
        if (entry->CoinType == shownCoinType) {
            const qsizetype at = std::min<qsizetype>(record->Column, m_data.CurrPriceList.size());
            m_data.CurrPriceList.insert(std::max<qsizetype>(0, at), entry);
            out.Column = qint32(std::max<qsizetype>(0, at));
        }
        out.entry = entry;
        markPriceListChanged(m_data, *entry);
        // Appended at the end of PriceList, where isLoaded searches first.
        m_data.PriceList.push_back(std::move(owned));
        m_data.pricesChanged();
        break;
    }
    case PriceUndoKind::None:
        break;
    }
    return out;
}
