// The two find dialogs: a coin by its item number, and a text among the series names or the
// coins' descriptions. Each hands its search to the window and closes only when it found.
#pragma once

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Modal dialogs of fixed size, scaled by the screen factor, centred on the screen when opened and
// held on it while moved.
class FindDialogBase : public QDialog
{
    Q_OBJECT
public:
    using TranslateText = std::function<QString(const char *section, const char *key, const char *english)>;

protected:
    FindDialogBase(double factor, QWidget *owner);
    int scaled(int designed) const { return int(designed * m_factor); }
    // Fixes the size and stands the dialog in the middle of its screen.
    void placeOnScreen();
    void moveEvent(QMoveEvent *event) override;

    double m_factor;
};

class TFindForm : public FindDialogBase
{
    Q_OBJECT
public:
    // `find` looks for the coin with the number; true when the dialog is done (the coin was
    // found and shown, or the command ended), false to let the user try another number.
    TFindForm(const TranslateText &translate, double factor, std::function<bool(qint32 number)> find,
              QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit1 = nullptr; // up to nine digits, nothing else
    QPushButton *BitBtn1 = nullptr; // Cancel
    QPushButton *BitBtn2 = nullptr; // OK

    void BitBtn2Click();

private:
    void Edit1Change();
    std::function<bool(qint32)> m_find;
};

class TFindTextForm : public FindDialogBase
{
    Q_OBJECT
public:
    // `search` stores the text and type and searches from the selection; true when something
    // was found and selected.
    TFindTextForm(const TranslateText &translate, double factor, const QString &DefaultFindText, int DefaultFindType,
                  std::function<bool(const QString &text, int type)> search, QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit1 = nullptr; // up to 30 characters
    QGroupBox *RadioGroup1 = nullptr;
    QRadioButton *SeriesNamesButton = nullptr;
    QRadioButton *DescriptionsButton = nullptr;
    QPushButton *BitBtn1 = nullptr; // Cancel
    QPushButton *BitBtn2 = nullptr; // OK

    int searchType() const;
    void BitBtn2Click();

private:
    void Edit1Change();
    std::function<bool(const QString &, int)> m_search;
};
