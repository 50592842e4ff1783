// The eBooks page in the window: made with the pages, filled for every series, turned to when
// its tab is chosen; the setup dialog from the tree's menu; saving the changed indexes.
#include "frame/main_form.h"

#include "catalogue/ui/series_tree_model.h"
#include "catalogue/ui/series_tree_view.h"
#include "collection/ebook_library.h"
#include "output/ui/ebooks_page.h"
#include "output/ui/setup_ebook_form.h"

#include <QVBoxLayout>

void TMainForm::createEbooksPage()
{
    EbooksPageHost host;
    host.showStatus = [this](const QString &text) { setStatusText(text); };
    host.showNotice = [this](const QString &text) {
        // Fixed English, with the button of every notice.
        ShowEpicMessage(text, Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")),
                        QString(), QString(), false, false, 0);
    };
    host.placeStatusBar = [this] { SetHelpPos(); };
    auto *layout = new QVBoxLayout(TabSheet13);
    layout->setContentsMargins(0, 0, 0, 0);
    m_ebooksPage = new EbooksPage(m_data, std::move(host), TabSheet13);
    layout->addWidget(m_ebooksPage);
}

void TMainForm::SetUpBookList(SeriesNode *node)
{
    m_ebooksPage->SetUpBookList(node);
}

void TMainForm::showEbooksPage(QWidget *page)
{
    if (page == TabSheet13)
        m_ebooksPage->pageShown();
}

bool TMainForm::saveEbookIndexes()
{
    const FileNotices notices = SaveBookLibrary(m_data);
    showNotices(notices);
    SetMainCaption();
    return notices.isEmpty();
}

void TMainForm::MA_SetupEbookExecute()
{
    SeriesNode *series = selectedSeries();
    if (!series)
        return;
    TSetupEbook_Form form(m_data, *series, Scale1, Scale2, this);
    form.move(geometry().center() - form.rect().center());
    const bool accepted = form.exec() == QDialog::Accepted;
    if (accepted && !form.changedBooks().isEmpty()) {
        SetMainCaption(); // the save pictures show the unsaved indexes
        SetUpBookList(series);
    }
    // The marks follow the indicated book, and its index when the dialog changed it.
    if (m_data.IndicateEBook != form.HoldIndicateEBook ||
        (accepted && form.changedBooks().contains(m_data.IndicateEBook))) {
        if (m_seriesModel)
            m_seriesModel->picturesChanged();
    }
    if (TreeView1)
        TreeView1->setFocus();
}
