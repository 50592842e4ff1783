// The Arabic and Persian converter: the keypad window with an era chooser (A.H., S.H., M.S.) and
// a choice of the Arab or the Persian digits; its dates page writes each series year in all
// three eras.
#pragma once

#include "tools/arabic_converter.h"
#include "tools/ui/converter_keypad_form.h"

class QComboBox;
class QRadioButton;

// The era and script chosen, kept by the main window for the run.
struct ArabicState {
    int &ArabEra;
    int &ArabScript;
};

// A dates cell's picture: the number's glyphs in four places of a 700 x 170 picture.
QImage arabicCellPicture(int number, bool persian);

class TArabicForm : public TKeypadConverterForm
{
    Q_OBJECT
public:
    TArabicForm(const ConverterHost &host, ArabicState state, QWidget *owner);

    QComboBox *ArabMode = nullptr;
    QRadioButton *RadioButton1 = nullptr; // View Arab Script, Tag 0
    QRadioButton *RadioButton2 = nullptr; // View Persian Script, Tag 1

    void ArabModeChange();
    void RadioButton1Click(QRadioButton *button);

    ArabEra era() const;
    bool alternateStyles() const override; // the Persian script

protected:
    int eraToWestern(int native) const override;
    int westernToEra(int western) const override;
    bool countsAsEra(int number) const override;

private:
    void FormCreate();

    ArabicState m_state;
};
