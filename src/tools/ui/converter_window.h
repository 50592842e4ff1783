// The frame every converter window shares: scaled by the screen factor, its in-use flag up
// while it exists, caption and OK translated, held on screen when moved, freed when closed.
#pragma once

#include <QWidget>

class QPushButton;
class QTabWidget;

#include <functional>

class MainData;

// What a converter window uses of the program.
struct ConverterHost {
    MainData &data;       // CurrPriceList for the dates page, CurrYear for the opening
    bool &InUse;          // the window's flag on the main window
    bool &NepalScript;    // the Nepali alternate styles, kept for the run
    int Scale1 = 1;       // the screen factor is Scale1 / Scale2
    int Scale2 = 1;
    std::function<QString(const char *section, const char *key, const char *english)> translate;
};

class TConverterWindow : public QWidget
{
    Q_OBJECT
public:
    TConverterWindow(const ConverterHost &host, QWidget *owner);

    int scaled(int designed) const;
    QString translate(const char *section, const char *key, const char *english) const;

    // OK: the window closes.
    void BitBtn1Click();
    // Runs each time the window becomes the active one; a window that follows the selected
    // series there collects its years again.
    virtual void FormActivate();

protected:
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Raises the in-use flag; the windows call it first thing as they are made.
    void openFrame();
    // The notebook of a converter with a dates page: "Converter" and "Dates in this series",
    // tabs at the bottom.
    void createConverterPages(QTabWidget *&pages, QWidget *&converterPage, QWidget *&datesPage);
    // The OK button below the pages; it runs BitBtn1Click.
    QPushButton *createOkButton();
    // The sizes of a window with pages: the pages as designed plus their tabs, the dates grid
    // filling its page, the OK button below them on the right.
    void layoutConverterPages(QTabWidget &pages, QWidget &datesGrid, QPushButton &ok, int pageWidth, int pageHeight);
    // The window's parts go after the most derived class: its destructor calls this, so none
    // of them calls it back (signals, event filters) on the way out.
    void disconnectParts();

    ConverterHost m_host;
};
