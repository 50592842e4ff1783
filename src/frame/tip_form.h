// The tip of the day: one tip at a time from the user's language, stepped forward and back;
// the place reached and the start-up choice are stored when it closes.
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

struct TipHost {
    int &TipIndex;  // the tip shown last, from 0
    bool &UseTips;  // show the dialog at start-up
    int Currentlanguage = 1;
    int Scale1 = 1; // the screen factor is Scale1 / Scale2
    int Scale2 = 1;
    std::function<QString(const char *section, const char *key, const char *english)> translate;
    std::function<void(const QString &cause)> settingsNotStored; // the tip settings could not be written
};

class TTipForm : public QDialog
{
    Q_OBJECT
public:
    TTipForm(const TipHost &host, QWidget *parent = nullptr);

    QLabel *TipText = nullptr;
    QCheckBox *ShowTipsBox = nullptr;
    QPushButton *PrevBtn = nullptr;
    QPushButton *NextBtn = nullptr;
    QPushButton *CloseBtn = nullptr;

    const QStringList &tips() const { return m_tips; }

public slots:
    void NextBtnClick();
    void PrevBtnClick();
    void ShowTipsBoxClick(bool checked);

protected:
    // Every way of closing passes here: the Close button, the close box and Escape.
    void done(int result) override;

private:
    int scaled(int designed) const;
    void showTip();

    TipHost m_host;
    QStringList m_tips;
    bool m_stored = false;
};
