// The owner-drawn year lists of the Minguo and Japanese converters: each item a year's numeral
// glyphs packed from the left, its text on the right, on white and light grey by turns, or
// white on blue while selected.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>

class QPainter;

struct ConverterYearItem {
    QList<QImage> glyphs;   // black on white, drawn from the left edge in this order
    int slotWidth = 0;      // each glyph is stretched to this width and the item's height
    QString text;           // the year and its western year
    int textRightInset = 4; // the text ends this many pixels left of the item's right edge
    QString trailer;        // after the text, right-aligned 4 pixels in (may be empty)
};

// The item's background: blue while selected, else white for even items and grey 240 for odd.
QColor converterYearItemColor(int item, bool selected);

// Draws item `item` into `rect`. The glyphs are combined with the background by And, on the
// selected item by not-source-or, so they show white on its blue; the texts are white on the
// selected item, black otherwise, centred vertically.
void YearBoxDrawItem(QPainter &painter, const QRect &rect, int item, bool selected, const ConverterYearItem &content);

// A list's delegate drawing every row with YearBoxDrawItem; `content` gives a row's glyphs
// and texts for the option it is drawn with (its rectangle and font). Rows are `itemHeight` high.
class ConverterYearDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using Content = std::function<ConverterYearItem(int row, const QStyleOptionViewItem &option)>;
    ConverterYearDelegate(Content content, int itemHeight, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    Content m_content;
    int m_itemHeight;
};
