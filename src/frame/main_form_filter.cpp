// The Search & Track dialog opened from the tracking menu.
#include "frame/main_form.h"

#include "catalogue/ui/coin_editor_panel.h"
#include "catalogue/ui/search_filter_form.h"

#include <QCheckBox>
#include <QSignalBlocker>

// Nothing happens without a selected series. Each time the dialog reports a change, the caption is
// refreshed at once. The coin rows are refreshed only once, after the dialog closes, and only if
// something changed.
void TMainForm::MA_FilterSearchExecute()
{
    SeriesNode *series = selectedSeries();
    if (!series)
        return;
    const auto translate = [this](const char *section, const char *key, const char *english) {
        return Translate(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(english));
    };
    bool changed = false;
    TSortForm form(m_data, *series, translate, double(Scale1) / Scale2, [this, &changed] {
        changed = true;
        SetMainCaption();
    }, this);
    form.exec();
    if (changed)
        tracksChanged();
}

void TMainForm::tracksChanged()
{
    for (tCoinInfo *coin : m_data.CurrCoinList)
        refreshCoin(coin);
    if (m_shownCoin && m_coinEditor) {
        // The blocker keeps the checkbox update from firing its own change handler, as a user
        // click would.
        const QSignalBlocker quiet(m_coinEditor->User1Box);
        m_coinEditor->User1Box->setChecked(m_shownCoin->User1);
    }
}
