// The user grade-scales dialog opened from the File menu, and the lists that follow its titles.
#include "frame/main_form.h"

#include "catalogue/grade_scales.h"
#include "catalogue/ui/coin_list_model.h"
#include "catalogue/ui/grades_form.h"

void TMainForm::MA_UserGradesExecute()
{
    TGradesForm form(m_data.GradeTitles3D, double(Scale1) / Scale2, this);
    if (form.exec() != QDialog::Accepted)
        return;
    // The titles are saved with the collection: a change must not be lost at close unasked.
    if (!commitUserGradeTitles(m_data, form.copy()))
        return;
    SetMainCaption();
    gradeTitlesChanged();
}

void TMainForm::gradeTitlesChanged()
{
    SeriesNode *node = selectedSeries();
    if (!node)
        return;
    fillGradeList(node);
    setPriceGridRowCount(node);
    if (m_coinModel)
        m_coinModel->textsChanged();
    if (CoinGrid)
        CoinGridClick();
}
