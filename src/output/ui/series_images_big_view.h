// The big picture panel of the series page: it takes the series tree's place to show a series
// picture large, or the size view with its stack picker and legend button.
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class TMouseImage;

class BigImagePanel : public QWidget
{
    Q_OBJECT
public:
    // What the panel shows.
    enum Shown : int { Nothing = 0, Obverse = 2, Reverse = 3, SizeView = 4 };

    explicit BigImagePanel(QWidget *parent = nullptr);

    // The picker's entries and the legend button's caption.
    void applyTexts(const QString &australia, const QString &euro, const QString &unitedStates,
                    const QString &legend);
    // The stack picker and legend button belong to the size view.
    void showSizeControls(bool shown);

    int Tag = Nothing;
    TMouseImage *BigImage = nullptr;
    QLabel *BigLabel = nullptr; // the picture's file, written upwards
    QComboBox *StackPickerBox = nullptr;
    QPushButton *ShowLegendButton = nullptr;

signals:
    void labelDoubleClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut();
};
