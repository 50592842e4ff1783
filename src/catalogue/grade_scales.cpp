#include "catalogue/grade_scales.h"

namespace {

bool inRange(int kind, int scale, int grade)
{
    return kind >= 0 && kind < 2 && scale >= 0 && scale < 4 && grade >= 0 && grade < kGradeCount;
}

std::size_t at(int value)
{
    return static_cast<std::size_t>(value);
}

} // namespace

GradeScalesCopy::GradeScalesCopy(const GradeTitleTable &titles)
    : m_titles(titles)
{
}

QString GradeScalesCopy::title(int kind, int scale, int grade) const
{
    if (!inRange(kind, scale, grade))
        return {};
    return m_titles[at(kind)][at(scale)][at(grade + 1)];
}

QString GradeScalesCopy::store(int kind, int scale, int grade, const QString &text)
{
    if (!inRange(kind, scale, grade) || scale == 0)
        return {};
    QString &kept = m_titles[at(kind)][at(scale)][at(grade + 1)];
    kept = cutGradeTitle(text);
    return kept;
}

bool commitUserGradeTitles(MainData &data, const GradeScalesCopy &copy)
{
    bool changed = false;
    for (int kind = 0; kind < 2; ++kind) {
        for (int scale = 1; scale < 4; ++scale) {
            for (int grade = 0; grade < kGradeCount; ++grade) {
                QString &title = data.GradeTitles3D[at(kind)][at(scale)][at(grade + 1)];
                const QString edited = copy.title(kind, scale, grade);
                if (title != edited) {
                    title = edited;
                    changed = true;
                }
            }
        }
    }
    if (changed)
        data.DataModified = true;
    return changed;
}

bool isUserGradeCell(int column, int row)
{
    return column > 0 && column < kGradeGridColumns && row > 0 && row < kGradeGridRows;
}

int gradeColumnWidth(int gridClientWidth)
{
    return (gridClientWidth - 4) / kGradeGridColumns;
}

QString gradeColumnHeading(int column)
{
    if (column < 1 || column >= kGradeGridColumns)
        return {};
    return QStringLiteral("User scale %1").arg(column);
}

QString gradeCellText(const GradeScalesCopy &copy, int kind, int column, int row)
{
    if (row == 0)
        return gradeColumnHeading(column);
    const int grade = row - 1;
    if (column == 0)
        return kind >= 0 && kind < 2 && grade >= 0 && grade < kGradeCount ? DefaultGradeTitles()[at(kind)][at(row)]
                                                                           : QString();
    return copy.title(kind, column, grade);
}
