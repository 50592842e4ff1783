// A picture view that always shows its whole picture: zoomed to the full page whenever the
// picture or the view's size changes, smoothed both ways, without scroll bars. It reports a
// press of the mouse, and the mouse coming in and going out (for a magnifier over it).
#pragma once

#include "platform/image/ui/image_scroll_box.h"

#include <QMouseEvent>

class TMouseImage : public TImageScrollBox
{
    Q_OBJECT
public:
    explicit TMouseImage(QWidget *parent = nullptr);

    // The picture, fitted to the view.
    void setPicture(const QImage &image);
    void clear();

    int Tag = 0; // 1 while it shows a drawing of the program's own

signals:
    void mouseDown(QMouseEvent *event);
    void mouseEntered();
    void mouseLeft();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
