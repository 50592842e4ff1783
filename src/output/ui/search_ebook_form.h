// The eBook search dialog: the text (with this run's earlier searches), the direction and
// the letter case.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;

class TSearchEbookForm : public QDialog
{
    Q_OBJECT
public:
    TSearchEbookForm(const QStringList &history, QWidget *parent = nullptr);

    QString text() const;
    bool backwards() const;
    bool caseSensitive() const;

    QComboBox *ComboBox1 = nullptr;
    QRadioButton *ForwardButton = nullptr;
    QRadioButton *BackwardsButton = nullptr;
    QCheckBox *CaseCheck = nullptr;
};
