// Editing the three user grade scales without widgets: the dialog's own copy of every title, the
// store of an edited title, and the commit of the user scales back into the collection.
#pragma once

#include "collection/main_data.h"

#include <QString>

// The grade-scales grid: column 0 the built-in titles, columns 1 to 3 the user scales; row 0
// the headings, rows 1 to 34 grades 0 to 33.
constexpr int kGradeGridColumns = 4;
constexpr int kGradeGridRows = kGradeCount + 1;

class GradeScalesCopy
{
public:
    explicit GradeScalesCopy(const GradeTitleTable &titles);

    // The title of a grade (0 to 33) in a kind (0 coins, 1 paper money) and scale (0 to 3).
    QString title(int kind, int scale, int grade) const;
    // A title as the editor leaves it: in the code page (a character it cannot hold becomes
    // "?") and cut to 10 characters. Only the user scales take edits. Returns the title kept.
    QString store(int kind, int scale, int grade, const QString &text);
    const GradeTitleTable &titles() const { return m_titles; }

private:
    GradeTitleTable m_titles;
};

// Copies the user scales 1 to 3, grades 0 to 33 of both kinds, into the collection's titles;
// the built-in scale and the no-grade entry stay as they are. A change marks the collection
// modified; returns whether any title changed.
bool commitUserGradeTitles(MainData &data, const GradeScalesCopy &copy);

// Only the cells of a user scale and a grade can be edited.
bool isUserGradeCell(int column, int row);
// Each of the four columns shares the grid's client width, less 4 for the lines.
int gradeColumnWidth(int gridClientWidth);
// The heading of a column: none over the built-in titles, then "User scale 1" to "User scale 3".
QString gradeColumnHeading(int column);
// The text a cell of the grid shows for a kind: the heading row, the built-in titles in column
// 0 (from the program's own table) and the copy's titles in the user columns.
QString gradeCellText(const GradeScalesCopy &copy, int kind, int column, int row);
