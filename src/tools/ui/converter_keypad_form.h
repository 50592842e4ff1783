// The keypad converters: Burmese, Thai, Bengali and Nepali years typed on a keypad of the
// script's digits or into the year edits, converted between the era and A.D., and the years of
// the selected series in the script. One window, set up from the converter's table row.
#pragma once

#include "tools/converters.h"
#include "tools/ui/converter_window.h"

#include <QImage>
#include <QList>

#include <array>

class ConverterDatesModel;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

class TKeypadConverterForm : public TConverterWindow
{
    Q_OBJECT
public:
    TKeypadConverterForm(KeypadScript script, const ConverterHost &host, QWidget *owner);
    ~TKeypadConverterForm() override;

    const KeypadConverter &converter() const { return m_converter; }

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr; // Converter
    QWidget *TabSheet2 = nullptr; // Dates in this series
    QFrame *Panel1 = nullptr;     // the keypad
    std::array<QToolButton *, 10> Keypad{}; // BitBtn2 to BitBtn11, digit = index
    QFrame *Panel2 = nullptr;
    QLabel *Image1 = nullptr;     // the composed number in the script
    QLabel *Label2 = nullptr;     // ... in western digits; not in the Bengali window
    QLabel *Label4 = nullptr;     // the era's legend; not in the Bengali window
    QLineEdit *LabeledEdit1 = nullptr; // the era year; Bengali: the only edit, A.D.
    QLineEdit *LabeledEdit2 = nullptr; // A.D.; not in the Bengali window
    QLabel *LabeledEdit1Label = nullptr;
    QLabel *LabeledEdit2Label = nullptr;
    QTableView *DrawGrid1 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // Nepali only: the alternate styles
    QPushButton *BitBtn1 = nullptr; // OK

    tCharnums KeyList = kEmptyKeys;
    QList<int> DateList;

    // The handlers, by their events.
    void BitBtn2Click(int digit);
    void Image1Click();
    void LabeledEdit1Change(QLineEdit *edit);
    void CheckBox1Click();
    void FormActivate() override;
    void CollectSeriesYears();
    void DrawKeypadGlyphs();
    void DrawKeypadDigits();

    // What the picture and the keys show, at their drawn size.
    const QImage &keypadPicture() const { return m_picture; }
    QImage keyGlyph(int digit) const;
    // The Nepali alternate styles; a window with a script option of its own answers for it.
    virtual bool alternateStyles() const;
    ConverterDatesModel *datesModel() const { return m_datesModel; }

protected:
    // For a window that opens in its own order: the widgets only.
    struct OpenLater {};
    TKeypadConverterForm(KeypadScript script, const ConverterHost &host, QWidget *owner, OpenLater);

    // The era conversions; a window with an era chooser converts by the chosen era.
    virtual int eraToWestern(int native) const;
    virtual int westernToEra(int western) const;
    virtual bool countsAsEra(int number) const;

    // The pages' designed width (the keypad window's own is 340); the dates columns follow.
    void layoutPages(int pageWidth);
    void setDatesColumnWidths();
    QLineEdit *nativeEdit() const { return LabeledEdit1; }
    QLineEdit *westernEdit() const { return m_converter.hasEra ? LabeledEdit2 : LabeledEdit1; }
    // Where the designed layout's year edits stand, for the widgets a window adds below them.
    static constexpr int kEditTop = 300;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createWidgets();
    void FormCreate();

    const KeypadConverter &m_converter;
    ConverterDatesModel *m_datesModel = nullptr;
    QImage m_picture;
};

class TBurmeseForm : public TKeypadConverterForm
{
    Q_OBJECT
public:
    TBurmeseForm(const ConverterHost &host, QWidget *owner);
};

class TThailandForm : public TKeypadConverterForm
{
    Q_OBJECT
public:
    TThailandForm(const ConverterHost &host, QWidget *owner);
};

class TBengaliForm : public TKeypadConverterForm
{
    Q_OBJECT
public:
    TBengaliForm(const ConverterHost &host, QWidget *owner);
};

class TNepalForm : public TKeypadConverterForm
{
    Q_OBJECT
public:
    TNepalForm(const ConverterHost &host, QWidget *owner);
};
