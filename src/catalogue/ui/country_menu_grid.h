// The items of a long "Add countries" submenu laid out in columns. A menu has no column break
// of its own, so the submenu holds one widget action showing this grid: each item drawn as a
// menu item by the style, highlighted under the mouse or the arrow keys, its hint shown while
// highlighted, chosen by a click or Enter.
#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

#include <functional>

class QFontMetrics;
class QPainter;

class QWidgetAction;

class CountryMenuGrid : public QWidget
{
    Q_OBJECT
public:
    struct Item {
        QString caption; // "&" doubled for a literal one
        int tag = 0;     // the country number
        QString hint;
        QIcon icon;
    };

    explicit CountryMenuGrid(QWidget *parent = nullptr);

    void setItems(const QList<Item> &items);
    // Columns that begin at these items (counted from 0) instead of the country menus' split;
    // set before the items.
    void setColumnStarts(const QList<int> &starts) { m_fixedStarts = starts; }
    // Items measured and drawn by their owner instead of the style (a menu's owner drawing).
    std::function<QSize(const Item &item, const QFontMetrics &metrics)> measureItem;
    std::function<void(QPainter &painter, const Item &item, const QRect &rect, bool highlighted)> drawItem;
    const QList<Item> &items() const { return m_items; }
    int itemCount() const { return int(m_items.size()); }
    // The position of the first item of each column (countryMenuColumnStarts).
    const QList<int> &columnStarts() const { return m_columnStarts; }
    // The item under a point of the widget; -1 for none.
    int itemAt(const QPoint &point) const;
    QRect itemRect(int item) const;
    int current() const { return m_current; }
    void setCurrent(int item);

    // Told the hint of the highlighted item (empty when none).
    std::function<void(const QString &hint)> showHint;
    // Told the item chosen (through the widget action's trigger when there is one); the open
    // menus are closed first.
    std::function<void(const Item &item)> chosen;

    // A widget action for a menu, showing this grid.
    QWidgetAction *makeAction(QObject *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void layOut();
    void choose(int item);
    void runChoice();
    int columnOf(int item) const;
    class QStyleOptionMenuItem itemOption(int item) const;

    QList<Item> m_items;
    QList<int> m_columnStarts;
    QList<int> m_fixedStarts;
    QList<QRect> m_rects;
    QSize m_size;
    int m_current = -1;
    int m_chosen = -1;
    QWidgetAction *m_action = nullptr;
};
