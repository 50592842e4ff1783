// The themes box of the series page's information tab: a row per collection theme with its
// find button, its check box for the selected series and its name, renamed in place while the
// box is pinned.
#pragma once

#include "catalogue/coin_list.h" // Translator
#include "catalogue/themes.h"

#include <QIcon>
#include <QPointer>
#include <QScrollArea>

#include <functional>

class MainData;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class SeriesNode;

class ThemesBox : public QWidget
{
    Q_OBJECT
public:
    struct Hooks {
        std::function<SeriesNode *()> selectedSeries;
        std::function<void()> modified;                  // DataModified and the caption
        std::function<void(SeriesNode *)> showSeries;    // select and scroll into view
        std::function<void()> closeEnlargedPicture;
        Translator translate;
        QIcon findIcon;
    };
    ThemesBox(MainData &data, Hooks hooks, QWidget *parent = nullptr);

    void applyTexts();
    // Rebuilds the rows from the theme names; the box takes the rows' height, at most half the
    // information tab's.
    void BuildThemePanel();
    // The box's height: its rows', at most half the information tab's (run when the tab resizes).
    void fitHeight();
    // The check boxes show the selected series' themes.
    void RefreshThemeChecks();

    void CheckBox1Click(int tag);
    void SpeedButton2Click(int tag);
    void ThemeLabelClick(int tag);
    void ThemeEditExit();
    void ThemePinClick();

    QToolButton *ThemePin = nullptr;
    QLineEdit *ThemeEdit = nullptr;
    QWidget *HeaderPanel = nullptr;
    QList<QCheckBox *> checkBoxes() const;
    QList<QLabel *> themeLabels() const;
    // The label of a theme's row, or nullptr when it has none.
    QLabel *labelOf(int tag) const;
    QString HoldEdit;            // the name before the rename
    bool SearchingTypes = false; // a find is running

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clearRows();
    QString unusedText() const;

    MainData &m_data;
    Hooks m_hooks;
    QLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_rows = nullptr;   // the rows' panel inside the scroll area
    QList<QWidget *> m_rowControls;
    QPointer<QLabel> m_editedLabel;
    bool m_endingEdit = false;
    int m_fullHeight = 0;
};
