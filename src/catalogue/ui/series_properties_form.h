// The series-properties dialog: made once at start-up and kept for the run, so the face value
// and the placement buttons keep their state from one use to the next. It edits the values the
// caller hands it and hands them back; the caller changes the tree.
#pragma once

#include "catalogue/series_properties.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TNewFolder_Form : public QDialog
{
    Q_OBJECT
public:
    using TranslateText = std::function<QString(const char *section, const char *key, const char *english)>;

    // `factor` scales the designed sizes.
    TNewFolder_Form(double factor, QWidget *owner = nullptr);

    // 0 editing, 1 adding, 2 adding below a node without a parent (always inside it).
    int Tag = 0;

    QLabel *Label8 = nullptr; // heading
    QLineEdit *Edit1 = nullptr; // name
    QComboBox *ComboBox2 = nullptr; // shape
    QLabel *MeasureLabel1 = nullptr;
    QLineEdit *Edit2 = nullptr; // first measure
    QLabel *MeasureLabel2 = nullptr;
    QLineEdit *Edit4 = nullptr; // second measure
    QComboBox *ComboBox3 = nullptr; // sides or bumps
    QComboBox *ComboBox1 = nullptr; // face value
    QComboBox *ComboBox4 = nullptr; // grade scale
    QPushButton *RzBitBtn1 = nullptr; // inside the current series
    QPushButton *RzBitBtn2 = nullptr; // below the current series
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // OK and Cancel in the user's language; the other texts are English.
    void applyTexts(const TranslateText &translate);

    // Fills the controls for editing a series (Tag 0) or adding one (Tag 1 or 2). Adding leaves
    // the face value as last chosen.
    void prepareEdit(const SeriesProperties &properties);
    void prepareAdd(bool belowRoot);
    // The values as the controls hold them, the name trimmed.
    SeriesProperties properties() const;
    bool insideChosen() const;

    void FormShow();
    void Edit1Change();
    void ComboBox2Change();
    void Edit2Exit(QLineEdit *box);

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    QWidget *m_placement = nullptr; // the panel of the two placement buttons
    QWidget *m_fields = nullptr;
    int m_narrowWidth = 0;
    int m_wideWidth = 0;
};
