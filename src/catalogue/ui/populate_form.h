// The populate dialog: the series' varieties with a tick for each to get a coin, and the grade
// the coins start with. It hands back the ticked entries and the grade; the caller makes the coins.
#pragma once

#include "catalogue/populate.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class TPopulateForm : public QDialog
{
    Q_OBJECT
public:
    // `factor` scales the designed sizes; `grades` are the series' grade titles.
    TPopulateForm(const QList<PopulateItem> &items, const QList<GradeItem> &grades, double factor,
                  QWidget *owner = nullptr);

    QLabel *Label4 = nullptr;
    QListWidget *CheckListBox1 = nullptr; // checkable items, each carrying its price entry
    QComboBox *ComboBox1 = nullptr;       // grade titles, each carrying its grade index
    QPushButton *CancelBtn = nullptr;
    QPushButton *BitBtn2 = nullptr; // OK

    void FormCreate(const QList<PopulateItem> &items, const QList<GradeItem> &grades);
    void CheckListBox1ClickCheck();
    void UpdateOKButton();
    void BitBtn2Click();

    // The entries of the ticked items, in list order, and the chosen grade.
    QList<tPriceInfo *> tickedEntries() const;
    qint32 chosenGrade() const;

protected:
    void moveEvent(QMoveEvent *event) override;

private:
    int scaled(int designed) const;
    double m_factor;
};
