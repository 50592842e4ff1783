// The seven editors laid over the price grids' cells: placed by the grids' clicks, every change
// stored into the entry at once, entry and exit steps when the focus moves between the window's
// controls, Escape and Enter and each editor's accepted keys.
#pragma once

#include "catalogue/price_cell_editors.h"
#include "catalogue/price_edits.h"
#include "catalogue/ui/price_grid_editors.h"

#include <QObject>

#include <functional>

class MainData;
class PricingPage;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QTableView;
struct tPriceInfo;

struct PriceCellEditorsHost {
    std::function<void(QWidget *)> usePlainEditMenu;
    std::function<void()> updateSaveMenuPictures;
    std::function<bool()> pageActive;
    // The undo steps of the price entries. Entering: the cell of the editor that got the focus.
    // Leaving: whether the leaving editor's text differs from the text it was placed with, and
    // whether it keeps the focus (a scroll finishing its edit). Placing: the cell an editor is
    // about to be placed over, and whether it already holds the focus (the value editor moved by
    // Enter or a scroll). Unset, they do nothing.
    std::function<void(const PriceUndoCell &cell)> undoEnter;
    std::function<void(bool textChanged, bool focusStays)> undoExit;
    std::function<void(const PriceUndoCell &cell, bool keepsFocus)> editorPlaced;
};

class PriceCellEditors : public QObject, public PriceEditorSet
{
    Q_OBJECT
public:
    PriceCellEditors(MainData &data, PricingPage &page, PriceCellEditorsHost host, QWidget *panel);

    QComboBox *MintEdit = nullptr;
    QLineEdit *DataEdit = nullptr;
    QComboBox *GMEdit = nullptr;
    QComboBox *MetalEdit = nullptr;
    QLineEdit *MintageEdit = nullptr;
    QLineEdit *ContentEdit = nullptr;
    QComboBox *ValueEdit = nullptr;
    QString HoldEdit;
    int HoldPriceEnterValue = -1;

    // PriceEditorSet
    void hideAll() override;
    bool valueEditorVisible() const override;
    void setValueList(bool pricingView, const QStringList &codeWords) override;
    void finishEdit() override;
    void placeEditor(QTableView *grid, int col, int row) override;

    // Sets PricesModified and the entry's list flag and shows the save commands' unsaved picture.
    void markListChanged(const tPriceInfo &entry);

    void MintEditChange();
    void DataEditChange();
    void GMEditChange();
    void MetalEditChange();
    void MintageEditChange();
    void ContentEditChange();
    void ValueEditChange();
    void DataEditEnter();
    void GMEditEnter();
    void ValueEditEnter();
    void MintEditExit();
    void MintageEditExit();
    void ValueEditExit();

    // The editor's own reaction to focus and keys (an event filter on each editor).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Placement {
        PriceEditorKind kind = PriceEditorKind::None;
        PriceHeaderField field = PriceHeaderField::None;
        tPriceInfo *entry = nullptr;
        int grade = -1;
        PriceUndoCell cell; // where an undo record puts the editor back
        QString hold;       // HoldEdit of this placement
    };
    bool livingEntry(const tPriceInfo *entry) const;
    void valueExit(const Placement &at, bool focusStays);
    // The undo exit step of the editor placed at `at`.
    void undoExitStep(const Placement &at, bool focusStays);
    QWidget *editorOf(PriceEditorKind kind) const;
    PriceEditorKind kindOf(const QObject *editor) const;
    tPriceInfo *editedEntry() const;
    void setEditorText(PriceEditorKind kind, const QString &text);
    QString editorText(PriceEditorKind kind) const;
    bool keyPress(PriceEditorKind kind, QKeyEvent *event);
    void escape(PriceEditorKind kind);
    void enter(PriceEditorKind kind);
    void entered(PriceEditorKind kind);
    void left(PriceEditorKind kind);
    void storeHeader(const QString &text);

    MainData &m_data;
    PricingPage &m_page;
    PriceCellEditorsHost m_host;
    QWidget *m_panel;
    QStringList m_codeWords;
    bool m_pricingView = true;
    // The cell of the editor shown, and that of the editor holding the focus: moving from one
    // editor to another places the second before the first loses the focus.
    Placement m_current;
    Placement m_focused;
    int m_metalAtPlacing = -1;
    PriceEditorKind m_inside = PriceEditorKind::None; // the editor entered and not yet left
};
