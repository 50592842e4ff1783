// How the price grids reach the seven editors laid over their cells. Until the editors exist
// the grids use NoPriceEditors: nothing is ever open, and a click only repaints.
#pragma once

#include <QStringList>

class QTableView;

class PriceEditorSet
{
public:
    virtual ~PriceEditorSet() = default;
    virtual void hideAll() = 0;
    virtual bool valueEditorVisible() const = 0;
    // The value editor's list: the code words in the pricing view, none in the population view.
    virtual void setValueList(bool pricingView, const QStringList &codeWords) = 0;
    // Every open editor finishes its edit as if it had lost the focus.
    virtual void finishEdit() = 0;
    // The editor of the grid's current cell is placed over it and shown.
    virtual void placeEditor(QTableView *grid, int col, int row) = 0;
};

class NoPriceEditors final : public PriceEditorSet
{
public:
    void hideAll() override {}
    bool valueEditorVisible() const override { return false; }
    void setValueList(bool, const QStringList &) override {}
    void finishEdit() override {}
    void placeEditor(QTableView *, int, int) override {}
};
