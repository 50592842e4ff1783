// The price cell editors' rules without widgets: which editor serves a cell, the text it is
// placed with, how a typed text becomes the entry's field, the grades a chosen code word fills,
// the keys each editor accepts and where Enter moves it.
#pragma once

#include "catalogue/price_grids.h"
#include "foundation/currency.h"

#include <QList>
#include <QString>
#include <QStringList>

class MainData;
struct tPriceInfo;

enum class PriceEditorKind { Mint, Data, GM, Metal, Mintage, Content, Value, None };

PriceEditorKind priceEditorKind(PriceHeaderField field);
// DataEdit's length limit for a header field; 0 is unlimited.
int dataEditMaxLength(PriceHeaderField field);

// Leading decimal digits read in 64 bits, saturating; 0 when there are none.
qint64 leadingDigits(const QString &text);
qint32 saturateToInt32(qint64 value);

// A header cell's text for its editor (the metal cell is chosen by item, not by text).
QString priceHeaderEditText(const tPriceInfo &entry, PriceHeaderField field);
QString mintageEditText(qint32 mintage, bool estimate);
// A value cell's text: the amount or code word in the pricing view, the count in the population view.
QString valueEditText(Currency amount, const QStringList &codeWords);
QString populationEditText(qint32 count);

// A typed text stored into the field of a header row; returns whether the field was one it stores.
bool storeHeaderText(tPriceInfo &entry, PriceHeaderField field, const QString &text);
struct MintageValue {
    qint32 mintage = 0;
    bool estimate = false;
};
MintageValue mintageFromText(const QString &text);
// Content and weight: a decimal in the user's format brought below 10000 and rounded to four places.
float measureFromText(const QString &text);
Currency ValueEditToCurrency(const QString &text, const QStringList &codeWords);
qint32 populationFromText(const QString &text);

// The mint as kept when its editor is left: trimmed, a single letter upper-cased.
QString mintOnExit(const QString &mint);
// The grade-modifier list: distinct trimmed modifiers in list order, compared without regard to case.
QStringList gradeModifierList(const QList<tPriceInfo *> &entries);

// Grades filled when a code word (index into the words) is chosen in the cell of `grade` and the
// word at entry was `heldIndex`; false when nothing is filled.
bool fillOnValueExit(tPriceInfo &entry, int grade, int wordIndex, int heldIndex);

// Marks the entry's price list changed (the saved pictures are the window's to update).
void markPriceListChanged(MainData &data, const tPriceInfo &entry);

// A key typed into an editor: Backspace or a printable character.
struct EditorKey {
    bool backspace = false;
    QChar ch;
};
struct KeyOutcome {
    bool accepted = true;
    bool emptyFirst = false; // the text is emptied before the key acts
};
struct EditorText {
    QString text;
    int caret = 0;
    int selectionStart = 0;
    int selectionLength = 0;
};
KeyOutcome priceEditorKey(PriceEditorKind kind, PriceHeaderField field, const EditorText &state, EditorKey key,
                          const QString &decimalPoint);

// Where Enter moves the editor.
struct EnterTarget {
    enum Grid { None, Header, Value } grid = None;
    int col = 0;
    int row = 0;
};
// `col` and `row` are the current cell of the editor's grid; `columns` counts the grid's columns
// with the title column.
EnterTarget priceEditorEnter(PriceEditorKind kind, int col, int row, int headerRows, int valueRows, int columns);
