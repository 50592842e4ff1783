// The New, Clone, Delete and Undo buttons of the coins page. Each handler reads the grid, hands
// the change to the core (catalogue/coin_edits) and brings the grid, the editor, the tree's
// counts and the caption up to date. Between the first change and the end nothing asks a
// question or runs the event loop, so an auto-save never sees half an operation.
#include "frame/main_form.h"

#include "catalogue/coin_edits.h"
#include "catalogue/coin_list.h"
#include "catalogue/ui/coin_editor_panel.h"
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/coin_list_model.h"
#include "catalogue/ui/series_tree_model.h"
#include "frame/epic_message_seam.h"

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextEdit>

void TMainForm::createCoinButtons(QBoxLayout *row)
{
    const auto button = [this, row](const char *name) {
        auto *made = new QPushButton(CoinGridPanel);
        made->setObjectName(QString::fromLatin1(name));
        made->setAutoDefault(false);
        row->addWidget(made);
        return made;
    };
    NewCoinBtn = button("NewCoinBtn");
    CloneCoinBtn = button("CloneCoinBtn");
    DeleteCoinBtn = button("DeleteCoinBtn");
    UndoCoinBtn = button("UndoCoinBtn");
    connect(NewCoinBtn, &QPushButton::clicked, this, [this] { NewCoinBtnClick(NewCoinBtn); });
    connect(CloneCoinBtn, &QPushButton::clicked, this, [this] { NewCoinBtnClick(CloneCoinBtn); });
    connect(DeleteCoinBtn, &QPushButton::clicked, this, &TMainForm::DeleteCoinBtnClick);
    connect(UndoCoinBtn, &QPushButton::clicked, this, &TMainForm::UndoCoinBtnClick);
    CloneCoinBtn->setEnabled(false);
    DeleteCoinBtn->setEnabled(false);
    updateCoinUndoButton();
}

void TMainForm::applyCoinButtonTexts()
{
    const auto form = [this](const char *key, const char *english) {
        return Translate(QStringLiteral("Form"), QString::fromLatin1(key), QString::fromLatin1(english));
    };
    NewCoinBtn->setText(form("New coin", "&New"));
    CloneCoinBtn->setText(form("Clone coin", "&Clone"));
    DeleteCoinBtn->setText(form("Delete coin", "Delete"));
    UndoCoinBtn->setText(form("Undo", "Undo"));
    const QString newHint = Translate(QStringLiteral("Hints"), QStringLiteral("New"),
                                      QStringLiteral("Add a coin to the selected series"));
    NewCoinBtn->setToolTip(newHint);
    CloneCoinBtn->setToolTip(newHint);
    DeleteCoinBtn->setToolTip(Translate(QStringLiteral("Hints"), QStringLiteral("Delete"),
                                        QStringLiteral("Remove the selected coins from your collection")));
}

void TMainForm::updateCoinUndoButton()
{
    if (UndoCoinBtn)
        UndoCoinBtn->setEnabled(!m_data.UndoCoinList.empty());
}

void TMainForm::showCoinListState(bool filled)
{
    ShowNoCoinsMessage();
    CoinGrid->setVisible(filled);
    WarningPanelCoins->setVisible(!filled);
    setPageVisible(TabSheet7, filled);
    DeleteCoinBtn->setEnabled(filled);
    CloneCoinBtn->setEnabled(filled);
    SetHelpPos();
}

void TMainForm::leaveEnlargedNotes()
{
    if (NoteMaxed) {
        NoteMaxed = false;
        NoteMaxedBtnClick(false);
    }
}

void TMainForm::seriesCountsChanged(const SeriesNode *series)
{
    if (!m_seriesModel)
        return;
    for (const SeriesNode *p = series; p; p = p->parent())
        m_seriesModel->nodeChanged(p);
    statisticsDataChanged();
}

// --- New and Clone

void TMainForm::NewCoinBtnClick(QObject *Sender)
{
    SeriesNode *series = selectedSeries();
    if (!series || !CoinGrid)
        return;
    if (m_data.CurrPriceList.isEmpty()) {
        ShowEpicMessage(QStringLiteral("There must be at least one entry in the price list for this series before "
                                       "coins of this type can be added"),
                        Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")), QString(),
                        QString(), false, false, 0);
        return;
    }
    const tCoinInfo *source = currentCoin();
    const bool clone = Sender == CloneCoinBtn;
    if (clone && !source)
        return;
    leaveEnlargedNotes();
    // The grid's click handling waits until the new coin is in place, also if this ends early.
    const QScopedValueRollback<bool> detached(m_coinRowMoving, true);

    std::unique_ptr<tCoinInfo> made = clone ? makeClonedCoin(m_data, *source, *series, m_settings.ReuseItems)
                                            : makeNewCoin(m_data, *series, m_settings.ReuseItems);
    // A new coin is had: it shows whatever the other boxes say.
    if (!HaveCheck->isChecked()) {
        HaveCheck->setChecked(true);
        HaveCheckClick();
    }

    tCoinInfo *rowCoin = currentCoin();
    m_coinModel->beginListChange();
    tCoinInfo *coin = addNewCoin(m_data, std::move(made), rowCoin, NewCoinBtn, m_settings.Autobin);
    m_coinModel->endListChange();
    updateCoinUndoButton();
    if (m_settings.Autobin)
        updateBinDisplay();

    setPageVisible(TabSheet7, true);
    SetHelpPos();
    sortCoinsKeepingRow(coin, false);
    moveCoinGridRow(m_coinModel->rowOf(coin));
    seriesCountsChanged(series);
    // The series' coins again in their sorted order through the view boxes; the new coin stays
    // current and the editor shows it.
    SortCoins();
    SetMainCaption();
}

// --- Delete

void TMainForm::DeleteCoinBtnClick()
{
    if (!currentCoin())
        return;
    if (AskingCoin) {
        const int answer = ShowEpicMessage(
            Translate(QStringLiteral("Quote"), QStringLiteral("Delete coin"),
                      QStringLiteral("This will remove the selected coin(s) from your collection. Do you wish to "
                                     "proceed?")),
            Translate(QStringLiteral("Quote"), QStringLiteral("Yes"), QStringLiteral("Yes")),
            Translate(QStringLiteral("Quote"), QStringLiteral("No"), QStringLiteral("No")), QString(), false, true, 0);
        AskingCoin = !epicAskChecked();
        if (answer != EpicButton1)
            return;
    }
    // The question may have taken a while: the grid as it is now decides.
    tCoinInfo *current = currentCoin();
    if (!current)
        return;
    const QScopedValueRollback<bool> detached(m_coinRowMoving, true);
    const int row = CoinGrid->currentIndex().row();
    leaveEnlargedNotes();

    const QList<tCoinInfo *> removed = coinsToDelete(m_data.CurrCoinList, current);
    // The editor lets go of the shown coin: a deleted coin may be freed once the undo list is capped.
    m_shownCoin = nullptr;
    m_coinModel->beginListChange();
    RemoveCoin(m_data, removed, DeleteCoinBtn);
    m_coinModel->endListChange();
    seriesCountsChanged(selectedSeries());
    updateBinDisplay();

    if (m_data.CurrCoinList.isEmpty()) {
        showCoinListState(false);
        showCoin(nullptr);
    } else {
        moveCoinGridRow(std::min(row, int(m_data.CurrCoinList.size()) - 1));
        CoinGridClick();
        CoinGrid->viewport()->update();
    }
    BuildDateMintBoxList(true);
    SetMainCaption();
    ShowSelectionTotals();
    updateCoinUndoButton();
}

// --- Undo

void TMainForm::UndoCoinBtnClick()
{
    leaveEnlargedNotes();
    // Showing coins again may store into them (a modifier the entries lack): no record is
    // pushed meanwhile.
    const QScopedValueRollback<bool> undoing(m_data.UndoCoinInProgress, true);
    if (m_data.UndoCoinList.empty() || !CoinGrid)
        return;
    const tUndoCoinInfo &record = *m_data.UndoCoinList.back();
    const CoinUndoKind kind = coinUndoKind(record);
    SeriesNode *series = record.CoinInfo ? record.CoinInfo->Folder : nullptr;
    if (series && (!selectedSeries() || selectedSeries()->info.CoinType != record.CoinInfo->CoinType))
        selectTreeNode(series);

    const QScopedValueRollback<bool> detached(m_coinRowMoving, true);
    if (kind == CoinUndoKind::NewCoin) {
        // The coin is freed: the editor and the grid let go of it first.
        if (m_shownCoin == record.CoinInfo)
            m_shownCoin = nullptr;
        m_coinModel->beginListChange();
    }
    const std::optional<CoinUndoResult> undone = applyCoinUndo(m_data, m_settings.ReuseItems);
    if (kind == CoinUndoKind::NewCoin)
        m_coinModel->endListChange();
    if (!undone)
        return;

    tCoinInfo *rowCoin = undone->rowCoin;
    switch (undone->kind) {
    case CoinUndoKind::Delete:
        seriesCountsChanged(rowCoin ? rowCoin->Folder : series);
        SortCoins();
        sortCoinsKeepingRow(rowCoin, false);
        break;
    case CoinUndoKind::NewCoin:
        updateBinDisplay();
        seriesCountsChanged(series);
        SortCoins();
        sortCoinsKeepingRow(rowCoin, false);
        break;
    case CoinUndoKind::Edit:
        refreshCoin(rowCoin);
        break;
    }
    SetMainCaption();
    const int row = m_coinModel->rowOf(rowCoin);
    if (row >= 0)
        moveCoinGridRow(row);
    if (!m_data.CurrCoinList.isEmpty()) {
        CoinGridClick();
        CoinGrid->viewport()->update();
    }
    // A returned coin keeps its mark: the totals count it again.
    ShowSelectionTotals();
    focusChangedField(undone->ChangedField);
    updateCoinUndoButton();
}

void TMainForm::focusChangedField(QObject *ChangedField)
{
    // A record names its control only by address: it is used only when it is one of ours.
    QWidget *control = nullptr;
    for (QWidget *button : {static_cast<QWidget *>(NewCoinBtn), static_cast<QWidget *>(DeleteCoinBtn)}) {
        if (ChangedField == button)
            control = button;
    }
    if (!control && m_coinEditor) {
        for (QWidget *field : m_coinEditor->fieldControls()) {
            if (ChangedField == field)
                control = field;
        }
    }
    if (!control || !control->isEnabled() || !control->isVisibleTo(this))
        return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
    else if (auto *box = qobject_cast<QComboBox *>(control); box && box->lineEdit())
        box->lineEdit()->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
        spin->selectAll();
    else if (auto *text = qobject_cast<QTextEdit *>(control))
        text->selectAll();
}
