// The Hebrew converter: Gregorian and Jewish years typed into their edits or composed on a
// keyboard of the 22 letters, the year shown in letters as it is written with the letters'
// names, and the years of the selected series in both calendars.
#pragma once

#include "tools/hebrew_converter.h"
#include "tools/ui/converter_window.h"

#include <QImage>
#include <QList>

#include <array>

class ConverterDatesModel;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

// A Jewish year in letters, drawn from the glyphs as laid out by hebrewPictureLayout; a null
// image when the year has no letters.
QImage hebrewYearPicture(int year);
// The picture of a Jewish year stretched over a dates grid cell; nothing without letters.
void DrawHebrewYear(QPainter &painter, const QRect &cell, int year);

class THebrewForm : public TConverterWindow
{
    Q_OBJECT
public:
    THebrewForm(const ConverterHost &host, QWidget *owner);
    ~THebrewForm() override;

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr; // Converter
    QWidget *TabSheet2 = nullptr; // Dates in this series
    QFrame *Panel1 = nullptr;     // the letter keyboard
    std::array<QToolButton *, kHebrewLetterCount> SpeedButtons{}; // SpeedButton1 to 22, by Tag
    QFrame *Panel2 = nullptr;
    QLabel *Image1 = nullptr; // the year in letters
    QLabel *Label2 = nullptr; // the letters' names
    QLineEdit *LabeledEdit1 = nullptr; // Jewish year without the thousands
    QLineEdit *LabeledEdit2 = nullptr; // Gregorian year
    QLabel *LabeledEdit1Label = nullptr;
    QLabel *LabeledEdit2Label = nullptr;
    QTableView *DrawGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // OK

    QList<int> DateList;

    // The handlers, by their events.
    void SpeedButton1Click(int tag);  // units
    void SpeedButton10Click(int tag); // tens
    void SpeedButton19Click(int tag); // hundreds
    void LabeledEdit1Change();
    void LabeledEdit2Change();
    void FormActivate() override;
    void CollectSeriesYears();
    void ShowHebrewYear(int year, const QObject *cause);

    // The picture as drawn, before it is scaled into Image1; null when cleared.
    const QImage &yearPicture() const { return m_picture; }
    HebrewButtons buttonsDown() const;
    ConverterDatesModel *datesModel() const { return m_datesModel; }

private:
    void createWidgets();
    void FormCreate();
    void letterClicked(int tag);
    void setButtonsDown(HebrewButtons down);
    void showPicture(const QImage &picture);

    ConverterDatesModel *m_datesModel = nullptr;
    QImage m_picture;
};
