// The Japanese era converter: the periods stepped through newest first, a year of the period
// picked from a list, the era name, the year in Japanese numerals and the year sign drawn as
// glyphs with the inscription's reading direction, the period's picture, ruler and span; the
// years of the selected series written the same way on the dates page.
#pragma once

#include "tools/japanese_eras.h"
#include "tools/ui/converter_window.h"
#include "tools/ui/converter_year_list.h"

#include <QImage>
#include <QList>

class ConverterDatesModel;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;

// DrawGlyphSequence's picture: white, the sequence's glyphs packed from the left into slots of
// width div 6 and the full height, each combined by And.
QImage eraSequencePicture(const EraSequence &sequence, QSize size);

// A dates cell of column 0 for `western`, `size` large: white, the six entries of the year's
// inscription in six squares of the cell's height, centred; an empty entry leaves its square
// empty, so years read from right to left stand to the right.
QImage eraDatesCellPicture(int western, QSize size);

// A YearBox item of period p, era year k: its numerals in squares of the item's height, first and
// third exchanged for years read from right to left, and "k (western year)" 4 pixels from the right.
ConverterYearItem eraYearItem(int p, int k, int itemHeight);
// The item drawn at `size` as the list draws it (its row is k - 1).
QImage eraListItemPicture(int p, int k, QSize size, bool selected, const QFont &font);

class TJapaneseForm : public TConverterWindow
{
    Q_OBJECT
public:
    TJapaneseForm(const ConverterHost &host, QWidget *owner);
    ~TJapaneseForm() override;

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr; // Converter
    QWidget *TabSheet2 = nullptr; // Dates in this series
    QLabel *Image2 = nullptr;       // the era name
    QLabel *Label3 = nullptr;       // the era name and its span
    QPushButton *BitBtn3 = nullptr; // Back: the older period
    QPushButton *BitBtn2 = nullptr; // Next: the newer period
    QListWidget *YearBox = nullptr;
    QLabel *EmperorImage = nullptr;
    QLabel *Label2 = nullptr;       // the ruler's personal name
    QLabel *Image1 = nullptr;       // the year's inscription
    QLabel *Label4 = nullptr;       // its reading direction
    QTableView *DrawGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // OK

    int EmperorIndex = 0;
    QList<int> DateList;

    // The handlers, by their events.
    void BitBtn2Click(PeriodMove move);
    void YearBoxClick();
    void FormActivate() override;
    void CollectSeriesYears();
    void ShowReadingDirection(int p, int k);
    void DrawGlyphSequence(const EraSequence &sequence);

    // The era year the list has selected.
    int selectedYear() const;
    // What the pictures show, at their drawn size.
    const QImage &sequencePicture() const { return m_sequence; }
    const QImage &namePicture() const { return m_name; }
    const QImage &periodPicture() const { return m_period; }

private:
    void createWidgets();
    void FormCreate();
    void showSelectedYear();

    ConverterDatesModel *m_datesModel = nullptr;
    QImage m_sequence;
    QImage m_name;
    QImage m_period;
};
