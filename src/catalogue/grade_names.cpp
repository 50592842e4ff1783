#include "catalogue/grade_names.h"

#include "collection/main_data.h"

QString ResolveGradeName(const MainData &data, bool isPaper, int grade, int scale)
{
    if (grade < 0 || grade >= kGradeCount)
        return {};
    const auto &kind = data.GradeTitles3D[isPaper ? 1 : 0];
    const std::size_t at = static_cast<std::size_t>(grade + 1);
    if (scale > 0 && scale < static_cast<int>(kind.size())) {
        const QString &title = kind[static_cast<std::size_t>(scale)][at];
        if (!title.trimmed().isEmpty())
            return title;
    }
    return kind[0][at];
}
