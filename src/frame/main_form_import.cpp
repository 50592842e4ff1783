// Coin import: the Open command hands an import file here. The file is read whole first, so a
// file that cannot be read is reported before any dialog; the import dialog then lists what
// the lines give, and its OK runs the core's acceptance and the steps below in one go, without
// a question or the event loop between them.
#include "frame/main_form.h"

#include "catalogue/coin_import.h"
#include "catalogue/ui/coin_import_form.h"
#include "catalogue/ui/series_tree_model.h"
#include "collection/coin_import_file.h"
#include "foundation/day_number.h"

#include <QCheckBox>
#include <QLabel>
#include <QScopeGuard>

void TMainForm::importCoins(const QString &fileName)
{
    QString text;
    QString error;
    if (!readImportFile(fileName, text, error)) {
        showNotice(error);
        return;
    }
    // An auto-save waits until the dialog is closed.
    m_fileOperationRunning = true;
    const auto done = qScopeGuard([this] { m_fileOperationRunning = false; });

    TImportForm::Options options;
    options.ReuseItems = m_settings.ReuseItems;
    options.Autobin = m_settings.Autobin;
    options.today = todayDayNumber();
    TImportForm form(m_data, std::move(text), options, double(Scale1) / Scale2,
                     [this](const ImportAcceptance &accepted) { coinsImported(accepted); }, this);
    form.QVIfilename = fileName;
    QLabel room;
    room.setFont(form.Label1->font());
    room.resize(form.pathRoom(), form.Label1->height());
    form.setFileLabel(ShortenPathForLabel(fileName, &room, false));
    form.exec();
}

void TMainForm::coinsImported(const ImportAcceptance &done)
{
    // A view box ticked for each count an imported coin has.
    const std::pair<QCheckBox *, bool> boxes[] = {
        {HaveCheck, done.showHave}, {NeedCheck, done.showNeed}, {SellCheck, done.showSell}, {SoldCheck, done.showSold}};
    for (const auto &[box, tick] : boxes) {
        if (box && tick)
            box->setChecked(true);
    }
    if (HaveCheck) {
        m_settings.showHave = HaveCheck->isChecked();
        m_settings.showNeed = NeedCheck->isChecked();
        m_settings.showSell = SellCheck->isChecked();
        m_settings.showSold = SoldCheck->isChecked();
    }
    if (m_seriesModel) {
        for (const SeriesNode *series : done.countedSeries)
            m_seriesModel->nodeChanged(series);
    }
    if (m_settings.Autobin)
        updateBinDisplay();
    leaveEnlargedNotes();
    setPageVisible(TabSheet7, true);
    SetHelpPos();
    m_data.DataModified = true;
    SortCoins();
    SetMainCaption();
    statisticsDataChanged();
}
