// The magnifier over the big picture of the series page: while the mouse is over the big
// view, the loupe takes the place of the small picture of the side shown and enlarges what
// lies under the pointer.
#pragma once

#include <QObject>

#include <functional>

class QWidget;
class TCoolLoupe;

struct MagnifierParts {
    TCoolLoupe *loupe = nullptr;   // CoolLoupe1
    QWidget *obversePanel = nullptr; // Panel1, holding Image2
    QWidget *reversePanel = nullptr; // Panel2, holding Image3
    QWidget *obverseView = nullptr;  // Image2
    QWidget *reverseView = nullptr;  // Image3
    std::function<int()> shownSide;  // ImagePanel.Tag: 2 while the big view shows the obverse
    QWidget *bigView = nullptr;      // BigImage: hidden under the mouse, it counts as left
};

// The main window's loupe: 100 by 100, three times enlarged, inactive, framed by a raised
// outer and a lowered inner bevel.
void setUpSeriesLoupe(TCoolLoupe &loupe);

class SeriesMagnifier : public QObject
{
    Q_OBJECT
public:
    explicit SeriesMagnifier(MagnifierParts parts, QObject *parent = nullptr);

    // The mouse came over the big view: the loupe replaces the small picture of the side shown.
    void HandleMouseEnter();
    // The mouse left it: the loupe stops and hides, both small pictures show again.
    void HandleMouseLeave();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MagnifierParts m_parts;
};
