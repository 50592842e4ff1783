/*
 * Paints one series-tree row for a view: a picture in the row's first indent column and two text
 * lines to its right, and sizes rows to fit. Pictures come from the PictureSource callback and are
 * rendered once into pixmaps cached by picture, width and pixel ratio. Name font sizes that fit a
 * given row height are cached as well. setPictures and setNamePointSize each clear the cache their
 * setting affects, so settings should only change through them.
 */
#include "catalogue/ui/series_node_delegate.h"

#include "catalogue/series_tree_logic.h"
#include "catalogue/ui/series_tree_model.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kLinePoints = 8;
const QColor kFocusedSelection(0, 0, 255);
const QColor kUnfocusedSelection(128, 128, 128);
} // namespace

SeriesNodeDelegate::SeriesNodeDelegate(QObject *parent)
    : QAbstractItemDelegate(parent)
{
}

void SeriesNodeDelegate::setPictures(PictureSource pictures)
{
    // The cached pixmaps were rendered from the previous source, so they are dropped along with
    // it.
    m_pictures = std::move(pictures);
    m_pixmaps.clear();
}

void SeriesNodeDelegate::drawPicture(QPainter *painter, const QRect &at, int index) const
{
    // With no source set, or a zero-sized rectangle, nothing is drawn and nothing is cached.
    if (!m_pictures || at.isEmpty())
        return;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The index goes in the high bits, the width in the middle and the ratio in hundredths below:
    // picture 3 at 18 pixels and ratio 1.5 gives (3 << 40) | (18 << 20) | 150.
    const quint64 key = (quint64(quint32(index)) << 40) | (quint64(quint32(at.width())) << 20) |
                        quint64(qRound(ratio * 100));
    auto found = m_pixmaps.constFind(key);
    if (found == m_pixmaps.constEnd()) {
        // Rendered in device pixels (18 logical pixels at ratio 1.5 become 27), then tagged with
        // the ratio so drawPixmap shows it at the logical size.
        const QSize pixels = (QSizeF(at.size()) * ratio).toSize();
        QPixmap pixmap(pixels);
        pixmap.fill(Qt::transparent);
        {
            // This painter lives only in this block, so it has finished with the pixmap before the
            // pixmap is tagged and copied into the cache.
            QPainter onto(&pixmap);
            m_pictures(index).paint(&onto, QRect(QPoint(), pixels));
        }
        pixmap.setDevicePixelRatio(ratio);
        found = m_pixmaps.insert(key, pixmap);
    }
    painter->drawPixmap(at.topLeft(), *found);
}

void SeriesNodeDelegate::setNamePointSize(int points)
{
    // Clamped to kSmallestNamePoints. The fitted sizes were searched down from the old value, so
    // they are forgotten.
    m_namePoints = std::max(points, kSmallestNamePoints);
    m_fittedSizes.clear();
}

int SeriesNodeDelegate::pictureSize() const
{
    // Two pixels narrower than the indent, and at least 8: indent 20 gives 18, indent 6 gives 8.
    return std::max(8, m_indent - 2);
}

QFont SeriesNodeDelegate::nameFont(int points, bool italic) const
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(points);
    font.setBold(true);
    font.setItalic(italic);
    return font;
}

QFont SeriesNodeDelegate::lineFont() const
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(kLinePoints);
    return font;
}

int SeriesNodeDelegate::rowHeight() const
{
    // Measured with the italic name font at full size. The picture plus a pixel above and below
    // wins when it is taller.
    const int text = QFontMetrics(nameFont(m_namePoints, true)).height() + QFontMetrics(lineFont()).height() + 2;
    return std::max(text, pictureSize() + 2);
}

int SeriesNodeDelegate::namePointSizeFor(int height, bool italic) const
{
    // The height is shifted left one bit and the style goes in the low bit: height 40 italic is
    // key 81.
    const quint64 key = (quint64(quint32(height)) << 1) | (italic ? 1 : 0);
    const auto cached = m_fittedSizes.constFind(key);
    if (cached != m_fittedSizes.constEnd())
        return *cached;
    const int lineHeight = QFontMetrics(lineFont()).height();
    // The text is laid out in a strip one pixel higher than the row.
    const int size = largestFittingSize(m_namePoints, kSmallestNamePoints, [&](int points) {
        // The name at `points` plus the fixed second line must fit in the strip.
        return QFontMetrics(nameFont(points, italic)).height() + lineHeight <= height + 1;
    });
    m_fittedSizes.insert(key, size);
    return size;
}

QSize SeriesNodeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QFontMetrics metrics(nameFont(m_namePoints, false));
    // The width is the picture column, 4 pixels of padding and the name at full upright size. The
    // height is the same for every index.
    const int width = m_indent + 4 + metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    Q_UNUSED(option);
    return {width, rowHeight()};
}

void SeriesNodeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect row = option.rect;
    // Saved here and restored at the end, so the clip, pen and font set below do not carry over
    // into the view's next row.
    painter->save();

    const int side = pictureSize();
    // Beside the name, which takes the top of the row.
    drawPicture(painter, QRect(row.left() + (m_indent - side) / 2, row.top() + 1, side, side),
                index.data(SeriesTreeModel::PictureRole).toInt());

    // R: the text's rectangle, from right of the picture to the tree's right edge.
    const QRect text(row.left() + m_indent, row.top(), std::max(0, row.right() - row.left() - m_indent + 1),
                     row.height());
    QColor ink = option.palette.color(QPalette::Text);
    if (option.state & QStyle::State_Selected) {
        // Only the text rectangle is filled, so the picture never carries the selection colour.
        painter->fillRect(text, (option.state & QStyle::State_HasFocus) ? kFocusedSelection : kUnfocusedSelection);
        ink = Qt::white;
    }
    if (option.state & QStyle::State_MouseOver) {
        painter->setPen(QPen(kFocusedSelection, 2));
        // A 2-pixel frame drawn inset by a pixel on each side of the text rectangle.
        painter->drawRect(text.adjusted(1, 1, -1, -1));
    }

    // A series with no price entries gets the italic name.
    const bool italic = !index.data(SeriesTreeModel::HasPricesRole).toBool();
    const QFont name = nameFont(namePointSizeFor(row.height(), italic), italic);
    const QFont line = lineFont();
    const int nameHeight = QFontMetrics(name).height();
    const int lineHeight = QFontMetrics(line).height();
    const int top = (row.height() + 1 - nameHeight - lineHeight) / 2;

    // Text is clipped to its rectangle, so a long name is cut at the tree's right edge.
    painter->setClipRect(text);
    painter->setPen(ink);
    painter->setFont(name);
    painter->drawText(QRect(text.left() + 2, text.top() + top + 2, text.width(), nameHeight),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    painter->setFont(line);
    painter->drawText(QRect(text.left() + 2, text.top() + top + nameHeight - 1, text.width(), lineHeight),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(SeriesTreeModel::SecondLineRole).toString());
    painter->restore();
}
