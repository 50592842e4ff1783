#include "tools/ui/converter_year_list.h"

#include "tools/ui/converter_glyph_pictures.h"

#include <QPainter>

QColor converterYearItemColor(int item, bool selected)
{
    if (selected)
        return QColor(0, 0, 255);
    return item % 2 == 0 ? QColor(255, 255, 255) : QColor(240, 240, 240);
}

void YearBoxDrawItem(QPainter &painter, const QRect &rect, int item, bool selected, const ConverterYearItem &content)
{
    if (rect.isEmpty())
        return;
    // The glyphs are blended pixel by pixel, so the item is drawn in a picture of its own.
    QImage picture(rect.size(), QImage::Format_RGB32);
    picture.fill(converterYearItemColor(item, selected));
    const GlyphBlend blend = selected ? GlyphBlend::NotSourceOr : GlyphBlend::And;
    int x = 0;
    for (const QImage &glyph : content.glyphs) {
        if (content.slotWidth <= 0)
            break;
        blendGlyph(picture, QPoint(x, 0),
                   glyph.scaled(content.slotWidth, rect.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                   blend);
        x += content.slotWidth;
    }
    painter.save();
    painter.drawImage(rect.topLeft(), picture);
    painter.setPen(selected ? Qt::white : Qt::black);
    painter.drawText(rect.adjusted(0, 0, -content.textRightInset, 0), Qt::AlignRight | Qt::AlignVCenter,
                     content.text);
    if (!content.trailer.isEmpty())
        painter.drawText(rect.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, content.trailer);
    painter.restore();
}

ConverterYearDelegate::ConverterYearDelegate(Content content, int itemHeight, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_content(std::move(content))
    , m_itemHeight(itemHeight)
{
}

void ConverterYearDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    painter->save();
    painter->setFont(option.font);
    YearBoxDrawItem(*painter, option.rect, index.row(), option.state & QStyle::State_Selected,
                    m_content(index.row(), option));
    painter->restore();
}

QSize ConverterYearDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), m_itemHeight};
}
