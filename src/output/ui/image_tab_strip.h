// The images page's column of tabs on its right side, captions running downwards. A coin may
// carry thousands of further pictures: the tabs are handed over as one list, their places are
// worked out once from it, and only the tabs in sight are drawn, with a scroll bar when they
// do not fit. It offers the part of a tab bar's interface that the page uses.
#pragma once

#include <QAbstractScrollArea>
#include <QIcon>
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

class QStyleOptionTab;

class ImageTabStrip : public QAbstractScrollArea
{
    Q_OBJECT
public:
    struct Tab {
        QString text;
        QVariant data;
        QIcon icon;
    };

    explicit ImageTabStrip(QWidget *parent = nullptr);

    int count() const { return int(m_tabs.size()); }
    int currentIndex() const { return m_current; }
    // Moves to the tab and says so with currentChanged; an index out of range is ignored.
    void setCurrentIndex(int index);

    // Replaces the tabs from `first` on with `tabs`, keeping those before it. The current index
    // stays where it was when still in range, else goes to the last tab; nothing is signalled.
    void replaceTabs(int first, const QList<Tab> &tabs);
    int addTab(const QString &text);
    void removeTab(int index);

    // A copy of the tab; an empty one when out of range.
    Tab tabItem(int index) const;
    QString tabText(int index) const;
    void setTabText(int index, const QString &text);
    QVariant tabData(int index) const;
    void setTabData(int index, const QVariant &data);
    void setTabIcon(int index, const QIcon &icon);

    // Where the tab stands in the strip's own coordinates, as now scrolled; empty when none.
    QRect tabRect(int index) const;
    int tabAt(const QPoint &position) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void initStyleOption(QStyleOptionTab &option, int index) const;
    int tabLength(int index) const;
    // The tabs' ends from `from` on, after a change there.
    void placeTabs(int from);
    bool needsScrollBar() const;
    void updateScrollRange();
    void makeVisible(int index);
    int tabWidth() const { return m_width; }

    std::vector<Tab> m_tabs;
    std::vector<int> m_ends; // the lower end of each tab, counted from the top of the first
    int m_width = 0;         // the widest tab
    int m_current = -1;
};
