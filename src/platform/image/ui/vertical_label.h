// A label written from bottom to top, as the file name beside a picture.
#pragma once

#include <QLabel>
#include <QPainter>

class VerticalLabel : public QLabel
{
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return QSize(fontMetrics().height() + 4, 100); }
    QSize minimumSizeHint() const override { return QSize(fontMetrics().height() + 4, 20); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.translate(0, height());
        painter.rotate(-90);
        const QRect area(0, 0, height(), width());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};
