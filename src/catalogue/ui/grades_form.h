// The user grade-scales dialog: a tab per kind (coins, paper money) over a grid of the built-in
// titles and the three user scales, edited in place. It works on its own copy of the titles;
// the caller commits the copy after OK.
#pragma once

#include "catalogue/grade_scales.h"

#include <QDialog>
#include <QPointer>

class QHeaderView;
class QLineEdit;
class QPainter;
class QPushButton;
class QTabBar;
class QTableWidget;

class TGradesForm : public QDialog
{
    Q_OBJECT
public:
    // `factor` scales the designed sizes; the dialog is placed centred over `mainWindow`.
    TGradesForm(const GradeTitleTable &titles, double factor, QWidget *mainWindow);

    const GradeScalesCopy &copy() const { return m_copy; }

    QTabBar *TabControl1 = nullptr; // tab 0 coin grades, tab 1 paper money grades
    QTableWidget *Grid = nullptr;   // the user cells; its headers are row 0 and column 0
    QLineEdit *Edit1 = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // The grid's current cell, row 0 and column 0 being the heading cells.
    int Col() const { return m_col; }
    int Row() const { return m_row; }
    // Makes a cell current as a click on it does (a heading cell only hides the editor).
    void setCurrentCell(int column, int row);
    // The screen rectangle of a cell of the grid, headings included.
    QRect cellRect(int column, int row) const;

    void FormCreate();
    void TabControl1Change();
    void GridClick();
    void Edit1Change();
    // Draws one cell: headings bold and raised on the button face, user cells plain.
    void GridDrawCell(QPainter &painter, const QRect &rect, int column, int row) const;

protected:
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int scaled(int designed) const;
    int kind() const;
    int gridClientWidth() const;
    void placeOver(QWidget *mainWindow);
    // The editor follows its cell when the grid scrolls.
    void placeEditor();

    GradeScalesCopy m_copy;
    double m_factor;
    QPointer<QWidget> m_mainWindow;
    QFont m_cellFont;
    int m_col = 1;
    int m_row = 1;
    bool m_moving = false; // the program moves the grid's current cell
};
