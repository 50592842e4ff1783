// The About box: the counts of the open collection and the program's version. It is not modal,
// stays inside the main window while moved, and goes away when the user turns to another window
// of the program.
#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;
class QPushButton;
class QWindow;

struct AboutHost {
    int coins = 0;  // coins of the collection
    int prices = 0; // price entries loaded
    int series = 0; // folders of the series tree, the root included
    int Scale1 = 1; // the screen factor is Scale1 / Scale2
    int Scale2 = 1;
    std::function<QString(const char *section, const char *key, const char *english)> translate;
};

// Where a box that was moved to `box` stands: inside `mainWindow`, edge by edge, its size kept.
QRect keepInsideMainWindow(const QRect &box, const QRect &mainWindow);

class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    // `mainWindow` is the window the box is centred on and held inside.
    TAboutForm(const AboutHost &host, QWidget *mainWindow);

    QLabel *CoinsLabel = nullptr;
    QLabel *PricesLabel = nullptr;
    QLabel *SeriesLabel = nullptr;
    QLabel *VersionLabel = nullptr;
    QPushButton *OKBtn = nullptr;

protected:
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int scaled(int designed) const;
    void focusWindowChanged(QWindow *focused);

    AboutHost m_host;
    QPointer<QWidget> m_mainWindow;
    bool m_wasActive = false;
};
