// The Roman numeral converter: numbers typed as Roman numerals or western digits, each converted
// into the other with a message on what a numeral breaks or how it is properly written, and the
// years of the selected series as Roman numerals.
#pragma once

#include "catalogue/coin_list.h"
#include "tools/ui/converter_window.h"

#include <QList>

class ConverterDatesModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

class TRomanForm : public TConverterWindow
{
    Q_OBJECT
public:
    TRomanForm(const ConverterHost &host, QWidget *owner);
    ~TRomanForm() override;

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr; // Converter
    QWidget *TabSheet2 = nullptr; // Dates in this series
    QLineEdit *LabeledEdit1 = nullptr; // the Roman numeral
    QLineEdit *LabeledEdit2 = nullptr; // the western number
    QLabel *LabeledEdit1Label = nullptr;
    QLabel *LabeledEdit2Label = nullptr;
    QLabel *DescLabel = nullptr; // the message
    QTableView *DrawGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // OK

    QList<int> DateList;

    // The handlers, by their events.
    void LabeledEdit1Change();
    void LabeledEdit2Change();
    void FormActivate() override;
    void CollectSeriesYears();

    ConverterDatesModel *datesModel() const { return m_datesModel; }

private:
    void createWidgets();
    void FormCreate();
    void showMessage(const QString &message);
    Translator windowTranslator() const;

    ConverterDatesModel *m_datesModel = nullptr;
};
