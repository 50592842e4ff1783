// Draws one node of the series tree: its picture, then two lines of text, the series name in
// bold (italic as well while it has no price entries) and under it its years and entry count.
#pragma once

#include <QAbstractItemDelegate>
#include <QHash>
#include <QIcon>
#include <QPixmap>

#include <functional>

class SeriesNodeDelegate : public QAbstractItemDelegate
{
    Q_OBJECT
public:
    using PictureSource = std::function<QIcon(int)>;

    explicit SeriesNodeDelegate(QObject *parent = nullptr);

    // The main image list, by index.
    void setPictures(PictureSource pictures);
    // Picture `index` at `side` pixels; drawn once per size, since the pictures are drawn in code.
    void drawPicture(QPainter *painter, const QRect &at, int index) const;
    // The name's size at full height; the second line is always 8 points.
    void setNamePointSize(int points);
    // The width of one level of the tree; the picture sits in the first such column of a row.
    void setIndent(int indent) { m_indent = indent; }
    int indent() const { return m_indent; }
    int pictureSize() const;
    // The height of a row that fits both lines at full size.
    int rowHeight() const;

    // The name's size in a row `height` pixels high: lowered a point at a time until both lines
    // fit, but never below kSmallestNamePoints.
    int namePointSizeFor(int height, bool italic) const;
    static constexpr int kSmallestNamePoints = 6;

    // The option's rectangle runs from the row's picture to the tree's right edge. Besides the
    // selected state, HasFocus tells whether the tree has the focus and MouseOver marks the
    // node a drag would drop on.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QFont nameFont(int points, bool italic) const;
    QFont lineFont() const;

    PictureSource m_pictures;
    int m_namePoints = 11;
    int m_indent = 20;
    mutable QHash<quint64, int> m_fittedSizes; // by row height and style
    mutable QHash<quint64, QPixmap> m_pixmaps;  // by picture, side and pixel ratio
};
