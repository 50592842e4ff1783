/*
 * Seven hidden editor widgets are laid over the cells of the pricing page's two grids, PriceGrid2
 * for an entry's header fields and PriceGrid for its values per grade. placeEditor picks the
 * editor for a cell, loads it from the entry with signals blocked, records the placement in
 * m_current and shows it, hiding all the others. Every later text or index change is written into
 * the tPriceInfo at once by storeHeader, MetalEditChange or ValueEditChange, which also mark the
 * list changed. An event filter on every editor turns focus changes into paired entered and left
 * calls, which run the host's undo steps on m_focused, and passes printable keys through
 * priceEditorKey. HoldEdit keeps the text at placing for Escape and for telling whether leaving
 * changed anything.
 */
#include "catalogue/ui/price_cell_editors_set.h"

#include "catalogue/price_value_codes.h"

#include "catalogue/ui/price_grid_model.h"
#include "catalogue/ui/price_grid_view.h"
#include "catalogue/ui/pricing_page.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"
#include "collection/records.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {

// Value texts are held to ten characters unless the text is one of the code words.
constexpr int kValueMaxLength = 10;
constexpr int kMetalItemHeight = 22;
constexpr int kMetalSmallestShrink = 9; // shrinking stops at 8 points

// The metal names, each shrunk until it fits its item.
class MetalItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // MetalEditDrawItem
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        const QString name = index.data(Qt::DisplayRole).toString();
        QFont font = option.font;
        // A font with no point size, such as a pixel-sized one, starts at 9 points.
        int points = font.pointSize() > 0 ? font.pointSize() : 9;
        font.setPointSize(points);
        // For example, a name too wide at 12 points is tried at 11, 10, 9 and 8 and then drawn at
        // 8 even if it still does not fit.
        while (QFontMetrics(font).horizontalAdvance(name) > option.rect.width() - 2 && points >= kMetalSmallestShrink)
            font.setPointSize(--points);
        painter->save();
        painter->setFont(font);
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Items are 22 pixels high, not scaled by any factor.
        return {QStyledItemDelegate::sizeHint(option, index).width(), kMetalItemHeight};
    }
};

QComboBox *makeCombo(QWidget *panel, const char *name, bool editable)
{
    auto *box = new QComboBox(panel);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(editable);
    if (editable) {
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
    }
    box->hide();
    return box;
}

QLineEdit *makeEdit(QWidget *panel, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(panel);
    edit->setObjectName(QString::fromLatin1(name));
    // Zero keeps the line edit's default length.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->hide();
    return edit;
}

// The same number as QLineEdit's default maximum length.
constexpr int kUnlimited = 32767;

} // namespace

PriceCellEditors::PriceCellEditors(MainData &data, PricingPage &page, PriceCellEditorsHost host, QWidget *panel)
    : QObject(&page), m_data(data), m_page(page), m_host(std::move(host)), m_panel(panel)
{
    // Owned by the page, so the editors stop reacting to focus and keys before the page's grids go.
    MintEdit = makeCombo(panel, "MintEdit", true);
    MintEdit->addItems({QStringLiteral("P"), QStringLiteral("D"), QStringLiteral("S"), QStringLiteral("C"),
                        QStringLiteral("CC"), QStringLiteral("O"), QStringLiteral("W")});
    MintEdit->setMaxVisibleItems(7);
    MintEdit->lineEdit()->setMaxLength(20);
    DataEdit = makeEdit(panel, "DataEdit", 0);
    GMEdit = makeCombo(panel, "GMEdit", true);
    GMEdit->addItems({QStringLiteral("RD"), QStringLiteral("RB"), QStringLiteral("BN")});
    GMEdit->setMaxVisibleItems(7);
    GMEdit->lineEdit()->setMaxLength(10);
    MetalEdit = makeCombo(panel, "MetalEdit", false);
    MetalEdit->setItemDelegate(new MetalItemDelegate(MetalEdit));
    MetalEdit->setMaxVisibleItems(20);
    // Some styles open a fixed list as a menu of every item; a scrolled list keeps the 20 lines.
    MetalEdit->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // Items follow the page's metal list, each carrying its code; none is current until an editor
    // is placed.
    for (const MetalItem &item : m_page.state().metals)
        MetalEdit->addItem(item.name, item.code);
    MetalEdit->setCurrentIndex(-1);
    MintageEdit = makeEdit(panel, "MintageEdit", 12);
    ContentEdit = makeEdit(panel, "ContentEdit", 6);
    // The value box's limit is kept for typing and pasting, so a longer translated word still fits.
    ValueEdit = makeCombo(panel, "ValueEdit", true);
    // Fills the value box for the page's current view.
    setValueList(m_page.state().pricingView, m_page.state().codeWords);

    for (QWidget *editor : {static_cast<QWidget *>(MintEdit), static_cast<QWidget *>(DataEdit),
                            static_cast<QWidget *>(GMEdit), static_cast<QWidget *>(MetalEdit),
                            static_cast<QWidget *>(MintageEdit), static_cast<QWidget *>(ContentEdit),
                            static_cast<QWidget *>(ValueEdit)}) {
        // The filter gives each editor its key and focus handling.
        editor->installEventFilter(this);
        if (m_host.usePlainEditMenu)
            m_host.usePlainEditMenu(editor);
    }
    connect(MintEdit, &QComboBox::editTextChanged, this, &PriceCellEditors::MintEditChange);
    connect(DataEdit, &QLineEdit::textChanged, this, &PriceCellEditors::DataEditChange);
    connect(GMEdit, &QComboBox::editTextChanged, this, &PriceCellEditors::GMEditChange);
    // The metal box is not editable, so its choice arrives as an index change.
    connect(MetalEdit, &QComboBox::currentIndexChanged, this, &PriceCellEditors::MetalEditChange);
    connect(MintageEdit, &QLineEdit::textChanged, this, &PriceCellEditors::MintageEditChange);
    connect(ContentEdit, &QLineEdit::textChanged, this, &PriceCellEditors::ContentEditChange);
    connect(ValueEdit, &QComboBox::editTextChanged, this, &PriceCellEditors::ValueEditChange);
}

QWidget *PriceCellEditors::editorOf(PriceEditorKind kind) const
{
    // None gives no editor; the loops up to None rely on every other kind having one.
    switch (kind) {
    case PriceEditorKind::Mint: return MintEdit;
    case PriceEditorKind::Data: return DataEdit;
    case PriceEditorKind::GM: return GMEdit;
    case PriceEditorKind::Metal: return MetalEdit;
    case PriceEditorKind::Mintage: return MintageEdit;
    case PriceEditorKind::Content: return ContentEdit;
    case PriceEditorKind::Value: return ValueEdit;
    case PriceEditorKind::None: break;
    }
    return nullptr;
}

PriceEditorKind PriceCellEditors::kindOf(const QObject *editor) const
{
    for (int k = 0; k < int(PriceEditorKind::None); ++k)
        if (editorOf(PriceEditorKind(k)) == editor)
            return PriceEditorKind(k);
    return PriceEditorKind::None;
}

bool PriceCellEditors::livingEntry(const tPriceInfo *entry) const
{
    // A placement may outlive its list (a series change hides the editor afterwards).
    return entry && m_data.CurrPriceList.contains(const_cast<tPriceInfo *>(entry));
}

QString PriceCellEditors::editorText(PriceEditorKind kind) const
{
    QWidget *editor = editorOf(kind);
    // An editable box gives its edit text here.
    if (auto *box = qobject_cast<QComboBox *>(editor))
        return box->currentText();
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        return edit->text();
    return {};
}

void PriceCellEditors::setEditorText(PriceEditorKind kind, const QString &text)
{
    QWidget *editor = editorOf(kind);
    // The metal box is not editable and takes no text this way.
    if (auto *box = qobject_cast<QComboBox *>(editor); box && box->isEditable())
        box->setEditText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(text);
}

// --- The editor set of the grids

void PriceCellEditors::hideAll()
{
    for (int k = 0; k < int(PriceEditorKind::None); ++k)
        editorOf(PriceEditorKind(k))->hide();
}

bool PriceCellEditors::valueEditorVisible() const
{
    // Asks whether the editor was hidden, which stays false while only the page is hidden.
    return !ValueEdit->isHidden();
}

void PriceCellEditors::setValueList(bool pricingView, const QStringList &codeWords)
{
    // Code words are kept only from the pricing view; in the population view the earlier words
    // stay.
    m_pricingView = pricingView;
    if (pricingView)
        m_codeWords = codeWords;
    // Refilling clears the edit text, so it is saved and put back with signals blocked, and
    // nothing is stored.
    const QSignalBlocker quiet(ValueEdit);
    const QString text = ValueEdit->currentText();
    ValueEdit->clear();
    if (pricingView)
        ValueEdit->addItems(codeWords);
    // The list shows every code word without scrolling.
    ValueEdit->setMaxVisibleItems(kPriceValueCodeCount);
    ValueEdit->setEditText(text);
    // A plain box in the population view: no list and no button to open one.
    ValueEdit->setStyleSheet(pricingView ? QString()
                                         : QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }"
                                                          " QComboBox::down-arrow { image: none; }"));
}

void PriceCellEditors::finishEdit()
{
    // The editor keeps the focus it has: its entry step does not run again.
    if (!ValueEdit->isHidden()) {
        valueExit(m_current, ValueEdit->hasFocus());
        return;
    }
    for (int k = 0; k < int(PriceEditorKind::None); ++k)
        if (QWidget *editor = editorOf(PriceEditorKind(k)); !editor->isHidden()) {
            undoExitStep(m_current, editor->hasFocus());
            return;
        }
}

// col counts entries from 1; for the header grid row picks the field, for the value grid it picks
// the grade.
void PriceCellEditors::placeEditor(QTableView *grid, int col, int row)
{
    const bool header = grid == m_page.PriceGrid2;
    Placement p;
    if (col >= 1 && col <= m_data.CurrPriceList.size())
        p.entry = m_data.CurrPriceList.at(col - 1);
    if (header) {
        p.field = priceHeaderField(m_page.state().bankNotes, row);
        p.kind = priceEditorKind(p.field);
    } else if (row >= 0 && row < m_data.CurrGradeList.size()) {
        p.grade = m_data.CurrGradeList.at(row).grade;
        // Only rows with a valid grade get the value editor; other rows leave the placement
        // without one.
        if (p.grade >= 0 && p.grade < kGradeCount)
            p.kind = PriceEditorKind::Value;
    }
    QWidget *editor = editorOf(p.kind);
    // A cell with no entry or no editor hides every editor.
    if (!p.entry || !editor) {
        hideAll();
        return;
    }
    p.cell.entry = p.entry;
    p.cell.Column = col - 1;
    p.cell.Row = PriceUndoRow(!header, row, m_page.headerModel()->rowCount());
    const bool keepsFocus = editor->hasFocus(); // the value editor moved by Enter or a scroll
    if (m_host.editorPlaced)
        m_host.editorPlaced(p.cell, keepsFocus);

    const tPriceInfo &entry = *p.entry;
    {
        // Loading is done with signals blocked, so the change handlers store nothing.
        const QSignalBlocker quiet(editor);
        switch (p.kind) {
        case PriceEditorKind::Metal:
            MetalEdit->setCurrentIndex(MetalToIndex(m_page.state().metals, entry.Metal));
            // Kept for Escape on the metal box.
            m_metalAtPlacing = MetalEdit->currentIndex();
            break;
        case PriceEditorKind::Value:
            ValueEdit->setEditText(m_pricingView ? valueEditText(entry.Value[std::size_t(p.grade)], m_codeWords)
                                                 : populationEditText(entry.NGCpop[std::size_t(p.grade)]));
            break;
        default: {
            const QString text = priceHeaderEditText(entry, p.field);
            if (p.kind == PriceEditorKind::Data) {
                const int limit = dataEditMaxLength(p.field);
                // A stored text longer than the limit is shown whole; the limit holds for typing.
                DataEdit->setMaxLength(limit > 0 ? std::max<int>(limit, int(text.size())) : kUnlimited);
            }
            setEditorText(p.kind, text);
            break;
        }
        }
        // Read back from the editor, so HoldEdit is in the editor's own form, as the metal box's
        // item text.
        HoldEdit = editorText(p.kind);
        p.hold = HoldEdit;
        m_current = p;
        // m_focused moves here only when the focus stays; otherwise entered copies m_current on
        // focus-in.
        if (keepsFocus)
            m_focused = p;
        // Everything is selected so that typing replaces the old text.
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->selectAll();
        else if (auto *box = qobject_cast<QComboBox *>(editor); box && box->lineEdit())
            box->lineEdit()->selectAll();
    }

    // The grid's own model coordinates are used, not the placement's shifted column.
    QRect cell = grid->visualRect(grid->model()->index(row, col));
    if (grid->showGrid())
        cell.adjust(0, 0, -1, -1); // the grid line stays visible
    editor->setFont(grid->font());
    // The editors are children of the panel, so the cell is mapped from the grid's viewport to it.
    editor->setGeometry(QRect(grid->viewport()->mapTo(m_panel, cell.topLeft()), cell.size()));
    editor->show();
    editor->raise();
    // The focus is taken only while the host reports the page active.
    if (m_host.pageActive && m_host.pageActive())
        editor->setFocus(Qt::OtherFocusReason);
    // The others are hidden after the new editor is shown.
    for (int k = 0; k < int(PriceEditorKind::None); ++k)
        if (PriceEditorKind(k) != p.kind)
            editorOf(PriceEditorKind(k))->hide();
}

// --- Storing

void PriceCellEditors::markListChanged(const tPriceInfo &entry)
{
    markPriceListChanged(m_data, entry);
    // The host's save menu pictures are updated after each stored change.
    if (m_host.updateSaveMenuPictures)
        m_host.updateSaveMenuPictures();
}

void PriceCellEditors::storeHeader(const QString &text)
{
    // Nothing is marked when the entry is gone or storeHeaderText stores nothing.
    if (!livingEntry(m_current.entry) || !storeHeaderText(*m_current.entry, m_current.field, text))
        return;
    switch (m_current.field) {
    case PriceHeaderField::Year:
    case PriceHeaderField::Mint:
    case PriceHeaderField::Variety:
    case PriceHeaderField::GM:
        m_data.pricesChanged(); // coins find their entry by these
        break;
    default:
        break;
    }
    markListChanged(*m_current.entry);
    // The header grid is repainted to show the stored text.
    m_page.PriceGrid2->viewport()->update();
}

void PriceCellEditors::MintEditChange() { storeHeader(MintEdit->currentText()); }
void PriceCellEditors::DataEditChange() { storeHeader(DataEdit->text()); }
void PriceCellEditors::GMEditChange() { storeHeader(GMEdit->currentText()); }
void PriceCellEditors::MintageEditChange() { storeHeader(MintageEdit->text()); }
void PriceCellEditors::ContentEditChange() { storeHeader(ContentEdit->text()); }

void PriceCellEditors::MetalEditChange()
{
    // Index changes while another field is placed, such as the reset in the constructor, store
    // nothing.
    if (!livingEntry(m_current.entry) || m_current.field != PriceHeaderField::Metal)
        return;
    m_current.entry->Metal = quint8(IndexToMetal(m_page.state().metals, MetalEdit->currentIndex()));
    markListChanged(*m_current.entry);
    m_page.PriceGrid2->viewport()->update();
}

void PriceCellEditors::ValueEditChange()
{
    if (!livingEntry(m_current.entry) || m_current.kind != PriceEditorKind::Value)
        return;
    QString text = ValueEdit->currentText();
    // For example, a pasted "12345678901234" becomes "1234567890"; a longer code word stays whole.
    if (text.size() > kValueMaxLength && !m_codeWords.contains(text)) {
        // A pasted text is cut to the box's limit.
        text.truncate(kValueMaxLength);
        // Blocked so that putting the cut text back does not run this handler again.
        const QSignalBlocker quiet(ValueEdit);
        ValueEdit->setEditText(text);
    }
    const auto grade = std::size_t(m_current.grade);
    // The pricing view stores a currency value, the population view a count.
    if (m_pricingView)
        m_current.entry->Value[grade] = ValueEditToCurrency(text, m_codeWords);
    else
        m_current.entry->NGCpop[grade] = populationFromText(text);
    markListChanged(*m_current.entry);
    // The value grid is repainted to show the stored value.
    m_page.PriceGrid->viewport()->update();
}

// --- Entering and leaving

void PriceCellEditors::DataEditEnter()
{
    // Every kind's entry step starts the host's undo step for the focused cell.
    if (m_host.undoEnter && m_focused.entry)
        m_host.undoEnter(m_focused.cell);
}

void PriceCellEditors::GMEditEnter()
{
    // The grade modifier list is rebuilt from the modifiers used in the current price list,
    // keeping the edit text.
    DataEditEnter();
    const QSignalBlocker quiet(GMEdit);
    const QString text = GMEdit->currentText();
    GMEdit->clear();
    GMEdit->addItems(gradeModifierList(m_data.CurrPriceList));
    GMEdit->setEditText(text);
}

void PriceCellEditors::ValueEditEnter()
{
    DataEditEnter();
    // The code word index at entry, -1 when the text is no code word and always in the population
    // view; fillOnValueExit compares with it.
    HoldPriceEnterValue = int(m_codeWords.indexOf(ValueEdit->currentText()));
    if (!m_pricingView)
        HoldPriceEnterValue = -1;
}

void PriceCellEditors::MintageEditExit()
{
    // The plain exit step, with the focus not staying.
    undoExitStep(m_focused, false);
}

void PriceCellEditors::undoExitStep(const Placement &at, bool focusStays)
{
    // Compared with the text this editor was placed with: a placement of another editor has
    // renewed HoldEdit before this one loses the focus.
    if (m_host.undoExit)
        m_host.undoExit(editorText(at.kind) != at.hold, focusStays);
}

void PriceCellEditors::MintEditExit()
{
    MintageEditExit();
    tPriceInfo *entry = m_focused.entry;
    // After the undo step the mint text is passed through mintOnExit; prices and list change only
    // when that alters it.
    if (!livingEntry(entry) || m_focused.field != PriceHeaderField::Mint)
        return;
    const QString before = entry->Mint;
    entry->Mint = mintOnExit(before);
    if (entry->Mint != before) {
        m_data.pricesChanged();
        markListChanged(*entry);
    }
    // The header grid is repainted in any case.
    m_page.PriceGrid2->viewport()->update();
}

void PriceCellEditors::ValueEditExit()
{
    valueExit(m_focused, false);
}

void PriceCellEditors::valueExit(const Placement &at, bool focusStays)
{
    undoExitStep(at, focusStays);
    // There is no fill step in the population view or for a placement without the value editor.
    if (!m_pricingView || !livingEntry(at.entry) || at.kind != PriceEditorKind::Value)
        return;
    const int word = int(m_codeWords.indexOf(ValueEdit->currentText()));
    // Nothing is marked when fillOnValueExit reports no change.
    if (!fillOnValueExit(*at.entry, at.grade, word, HoldPriceEnterValue))
        return;
    markListChanged(*at.entry);
    m_page.PriceGrid->viewport()->update();
}

void PriceCellEditors::entered(PriceEditorKind kind)
{
    // Taken from the current placement, so leaving later refers to this cell even if another
    // editor was placed in the meantime.
    m_focused = m_current;
    switch (kind) {
    case PriceEditorKind::GM: GMEditEnter(); break;
    case PriceEditorKind::Value: ValueEditEnter(); break;
    default: DataEditEnter(); break;
    }
}

void PriceCellEditors::left(PriceEditorKind kind)
{
    switch (kind) {
    case PriceEditorKind::Mint: MintEditExit(); break;
    case PriceEditorKind::Value: ValueEditExit(); break;
    default: MintageEditExit(); break;
    }
}

// --- Keys

void PriceCellEditors::escape(PriceEditorKind kind)
{
    if (kind == PriceEditorKind::Metal) {
        // The change handling stores it, also when the item is already the one shown.
        {
            const QSignalBlocker quiet(MetalEdit);
            // Blocked, then the handler is called directly, so the stored metal is restored even
            // when the index did not change.
            MetalEdit->setCurrentIndex(m_metalAtPlacing);
        }
        MetalEditChange();
        return;
    }
    // Not blocked: the change handler stores HoldEdit again, undoing the typing.
    setEditorText(kind, HoldEdit);
}

void PriceCellEditors::enter(PriceEditorKind kind)
{
    // The value editor moves within the value grid, every other editor within the header grid;
    // priceEditorEnter works out the next cell.
    PriceGridView *grid = kind == PriceEditorKind::Value ? m_page.PriceGrid : m_page.PriceGrid2;
    const EnterTarget target = priceEditorEnter(kind, grid->Col(), grid->Row(), m_page.headerModel()->rowCount(),
                                                m_page.valueModel()->rowCount(), m_page.valueModel()->columnCount());
    if (target.grid == EnterTarget::Header)
        m_page.PriceGrid2->setCurrentCell(target.col, target.row);
    else if (target.grid == EnterTarget::Value)
        m_page.PriceGrid->setCurrentCell(target.col, target.row);
}

bool PriceCellEditors::keyPress(PriceEditorKind kind, QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        escape(kind);
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        enter(kind);
        return true;
    }
    if (kind == PriceEditorKind::Value) {
        PriceGridView *grid = m_page.PriceGrid;
        // Typing into the value editor first scrolls its cell into view when it lies outside the
        // visible rows or columns.
        if (grid->Col() < grid->LeftCol() || grid->Col() > grid->lastVisibleCol() || grid->Row() < grid->TopRow()
            || grid->Row() > grid->lastVisibleRow())
            grid->scrollTo(grid->currentIndex());
    }
    EditorKey key;
    const QString typed = event->text();
    // Only Backspace and single printable characters without Ctrl, Alt or Meta are checked; any
    // other key goes on to the editor.
    if (event->key() == Qt::Key_Backspace)
        key.backspace = true;
    else if (typed.size() == 1 && typed.at(0).isPrint()
             && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        key.ch = typed.at(0);
    else
        return false; // moving the caret, deleting, shortcuts
    QWidget *editor = editorOf(kind);
    QLineEdit *line = qobject_cast<QLineEdit *>(editor);
    if (auto *box = qobject_cast<QComboBox *>(editor))
        line = box->lineEdit();
    EditorText state;
    if (line) {
        state.text = line->text();
        // With a selection the caret counts from its start, where the typed text goes.
        state.caret = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        state.selectionStart = line->selectionStart();
        state.selectionLength = int(line->selectedText().size());
    }
    const KeyOutcome outcome = priceEditorKey(kind, m_current.field, state, key, numberLocale().decimalPoint);
    // A rejected key is swallowed.
    if (!outcome.accepted)
        return true;
    if (kind == PriceEditorKind::Metal) {
        // An accepted key on the metal box clears its choice; the change handler stores that.
        MetalEdit->setCurrentIndex(-1);
        return true;
    }
    // The editor is emptied before the key applies, and the state is reset so the length check
    // below sees an empty text.
    if (outcome.emptyFirst && line) {
        line->clear();
        state = {};
    }
    // For example, ten characters with nothing selected swallow the key, while with three selected
    // 10 - 3 = 7 lets it through.
    if (kind == PriceEditorKind::Value && !key.backspace
        && state.text.size() - state.selectionLength >= kValueMaxLength)
        return true;
    // false lets the editor itself handle the key.
    return false;
}

bool PriceCellEditors::eventFilter(QObject *watched, QEvent *event)
{
    const PriceEditorKind kind = kindOf(watched);
    // Objects that are not one of the seven editors are passed on.
    if (kind == PriceEditorKind::None)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(kind, static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // An editor's own list, a menu or another window takes the focus only for a while. A list
        // being opened sends more than one focus-out, so each editor is entered and left in pairs.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || QApplication::activePopupWidget())
            return false;
        // m_inside keeps entering and leaving in pairs: a second focus-in or focus-out for the
        // same editor does nothing.
        if (event->type() == QEvent::FocusIn && m_inside != kind) {
            m_inside = kind;
            entered(kind);
        } else if (event->type() == QEvent::FocusOut && m_inside == kind) {
            m_inside = PriceEditorKind::None;
            left(kind);
        }
        return false;
    }
    default:
        return false;
    }
}
