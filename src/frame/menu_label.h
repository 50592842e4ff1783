// One title of the main window's menu bar: a label that opens its menu when clicked, or when
// its mnemonic key is pressed with Alt.
#pragma once

#include <QLabel>

class QShortcut;

class MenuLabel : public QLabel
{
    Q_OBJECT
public:
    explicit MenuLabel(QWidget *parent = nullptr);

    // "&File" shows "File" with the F underlined and answers Alt+F.
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The menu opened by a click grabs the mouse, so this label hears no leave event while it is
    // up: the title stays marked as open until the menu hides, then follows the pointer again.
    void watchOpenedMenu();
    bool pointerInside() const;

    QString m_caption;
    QShortcut *m_shortcut = nullptr;
    QWidget *m_openMenu = nullptr; // the pop-up this label opened, while it is shown
    bool m_hovered = false;
};
