// The coin editor below the coin grid: showing the coin of the current row, storing each edited
// value into it and into the other selected coins when a control is left, the year-and-mint and
// modifier lists, the price boxes and the item number with its swap question.
#include "frame/main_form.h"

#include "catalogue/coin_editor.h"
#include "catalogue/coin_list.h"
#include "catalogue/ui/coin_editor_panel.h"
#include "catalogue/ui/coin_list_model.h"
#include "foundation/day_number.h"
#include "catalogue/ui/pricing_page.h"
#include "collection/series_pictures.h"
#include "frame/event_hook.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QTextEdit>

namespace {

// Floor for the editor panel's minimum height. The height handler below always returns at least
// this much, even when keeping it takes room from the coin grid.
constexpr int kEditorLeastHeight = 212;   // designed, before the screen factor
// Room kept for the coin grid when the editor grows. It is taken off the splitter's height to cap
// the editor, but kEditorLeastHeight still wins if the two clash.
constexpr int kCoinGridLeastHeight = 120; // the grid's titles and a few rows

// A limit never cuts what a coin already holds: a longer text or a larger count is shown whole,
// so leaving the control does not change the coin.
void showText(QLineEdit *edit, const QString &text, int limit)
{
    // The limit grows to the text's length when the text is longer. For example, a 40-character
    // text with limit 30 gets a max length of 40, so setText does not cut it.
    edit->setMaxLength(std::max<int>(limit, int(text.size())));
    edit->setText(text);
    // A text longer than the box shows from its start, as it reads.
    edit->setCursorPosition(0);
}

void showEditText(QComboBox *box, const QString &text, int limit)
{
    // Index -1 first, so no list item stays chosen while the coin's own text goes into the edit
    // part. The box must be editable, since lineEdit() is used.
    box->setCurrentIndex(-1);
    showText(box->lineEdit(), text, limit);
}

void showCount(QSpinBox *count, qint32 value)
{
    // The range is widened to hold the value before it is set, so setValue never clamps. For
    // example, value -3 gives the range -3 to kMaxCount, and a value above kMaxCount raises the
    // maximum to it.
    count->setRange(std::min(0, value), std::max(CoinEditorPanel::kMaxCount, value));
    count->setValue(value);
}

CoinEditorPanel::TranslateText translatorOf(const TMainForm &form)
{
    // The lambda holds the form by reference, so it must not outlive the form. Each call converts
    // the Latin-1 section and key and the UTF-8 English text before asking Translate.
    return [&form](const char *section, const char *key, const char *english) {
        return form.Translate(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(english));
    };
}

bool isPaperMoney(const SeriesNode *series)
{
    // A null series counts as not paper money.
    return series && series->info.CoinShape == SeriesCodes::PaperMoneyShape;
}

// The texts not yet in the box join it at its end, in one insertion.
void addNewItems(QComboBox *box, const QStringList &texts)
{
    QStringList present;
    present.reserve(box->count());
    for (int i = 0; i < box->count(); ++i)
        present.append(box->itemText(i));
    // The box's items are read back as texts and compared with the candidates. addItems runs only
    // when something is left over, so an unchanged box gets no insertion.
    const QStringList added = newBoxItems(present, texts);
    if (!added.isEmpty())
        box->addItems(added);
}

} // namespace

CoinEditorPanel *TMainForm::coinEditor()
{
    // The panel is created on first use, so any handler may call this before it exists.
    if (!m_coinEditor)
        createCoinEditor();
    return m_coinEditor;
}

void TMainForm::createCoinEditor()
{
    // m_coinEditor is set before anything else. The setup calls below go through coinEditor(),
    // find it already set and do not start a second creation.
    m_coinEditor = new CoinEditorPanel(NotesMemo, EditorPanel);
    CoinEditorPanel *editor = m_coinEditor;
    // The frame keeps the editor's place with a stretch and the notes; the panel takes it whole.
    if (QLayout *place = EditorPanel->layout()) {
        // Each layout item is taken out and deleted. Deleting a layout item does not delete a
        // widget it held; only the entries leave the layout.
        while (QLayoutItem *item = place->takeAt(0))
            delete item;
        place->addWidget(editor);
    }

    // Leaving any editor control leads to coinEditorControlLeft, where every store from the editor
    // starts.
    connect(editor, &CoinEditorPanel::controlLeft, this, &TMainForm::coinEditorControlLeft);
    // The splitter gives the editor the room its first user field needs, as far as the coin
    // grid keeps its titles and a few rows; further fields are reached by scrolling the editor.
    connect(editor, &CoinEditorPanel::neededHeightChanged, this, [this, editor](int needed) {
        // Worked example at scale 1: needed 500, frame 10, splitter 700, handle 5. Then most =
        // 700-5-120 = 575, min(510, 575) = 510 and max(212, 510) = 510. With needed 100 the result
        // is the floor, 212.
        const int least = scaled(kEditorLeastHeight);
        // Frame is the space the panel adds around the editor, so the needed height becomes a
        // panel height.
        const int frame = EditorPanel->height() - editor->height();
        const int most = Splitter1->height() - Splitter1->handleWidth() - scaled(kCoinGridLeastHeight);
        EditorPanel->setMinimumHeight(std::max(least, std::min(needed + frame, most)));
    });
    // Entering a price box or the item number records its text. The matching exit handlers compare
    // against that text.
    connect(editor, &CoinEditorPanel::controlEntered, this, [this, editor](QWidget *control) {
        if (control == editor->PriceEdit || control == editor->SellPriceEdit)
            PriceEditEnter(control);
        else if (control == editor->ItemNoEdit)
            ItemNoEditEnter();
    });
    // activated fires only on a user's choice, not on setCurrentIndex from code. Filling and
    // positioning the boxes while showing a coin therefore does not run DateMintBoxChange.
    connect(editor->DateMintBox, &QComboBox::activated, this, [this] { DateMintBoxChange(m_coinEditor->DateMintBox); });
    connect(editor->GMBox, &QComboBox::activated, this, [this] { DateMintBoxChange(m_coinEditor->GMBox); });
    connect(editor->GradeBox, &QComboBox::activated, this, [this] { GradeBoxChange(); });
    // clicked fires only on user clicks. The setChecked calls in showCoinFields and BuyBoxClick
    // therefore do not re-enter this handler.
    connect(editor->BuyBox, &QCheckBox::clicked, this, [this] { BuyBoxClick(m_coinEditor->BuyBox); });
    connect(editor->SellBox, &QCheckBox::clicked, this, [this] { BuyBoxClick(m_coinEditor->SellBox); });
    connect(editor->NoteMaxedBtn, &QPushButton::clicked, this, [this] { NoteMaxedBtnClick(true); });

    // Delete or Backspace takes the grade away; leaving the box then stores nothing.
    installEventHook(
        editor->GradeBox,
        [editor](QObject *, QEvent *event) {
            // Only key presses are looked at; every other event passes on untouched.
            if (event->type() != QEvent::KeyPress)
                return false;
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Delete && key != Qt::Key_Backspace)
                return false;
            editor->GradeBox->setCurrentIndex(-1);
            // Returning true consumes the key, so the combo box's own handling of Delete or
            // Backspace does not run.
            return true;
        },
        editor);
    // Escape brings back the number the box held when it was entered.
    installEventHook(
        editor->ItemNoEdit,
        [this](QObject *, QEvent *event) {
            if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
                return false;
            // HoldEdit is the text recorded by ItemNoEditEnter. The key is consumed so nothing
            // else acts on Escape.
            m_coinEditor->ItemNoEdit->setText(HoldEdit);
            return true;
        },
        editor);

    // The edit part of a combo box receives its right clicks.
    for (QLineEdit *field : {editor->GradedByBox->lineEdit(), editor->StoredBox->lineEdit(), editor->PriceEdit,
                             editor->SellPriceEdit, editor->CommentEdit, editor->ItemNoEdit})
        usePlainEditMenu(field);

    // The lists are filled before applyCoinEditorTexts renames their default items.
    // showCoin(nullptr) comes last and leaves the panel disabled and cleared until a coin is
    // shown.
    SetupStorageList();
    SetupGradedByList();
    // Registered so applyCoinEditorTexts runs again on a change of language; the call below
    // applies the current one.
    language().addClient(editor, [this] { applyCoinEditorTexts(); });
    applyCoinEditorTexts();
    createBinSymbol();
    showCoin(nullptr);
}

void TMainForm::applyCoinEditorTexts()
{
    m_coinEditor->applyTexts(translatorOf(*this), isPaperMoney(m_selectedSeries));
    // The default storage places lead the list; places added while editing follow them and
    // keep their text, and so does the text shown.
    QComboBox *box = m_coinEditor->StoredBox;
    // Signals are blocked while items are renamed. Index and edit text are put back afterwards,
    // because renaming the current item would change the shown text.
    const QSignalBlocker quiet(box);
    const QString shown = box->currentText();
    const int chosen = box->currentIndex();
    const auto &defaults = StorageDefaults();
    // Only the first min(defaults, count) items are renamed. For example, with 5 defaults and 8
    // items, items 0 to 4 get new texts and 5 to 7 keep theirs.
    for (int i = 0; i < int(defaults.size()) && i < box->count(); ++i)
        box->setItemText(i, Translate(QStringLiteral("Storage"), QString::fromLatin1(defaults[std::size_t(i)].key),
                                      QString::fromLatin1(defaults[std::size_t(i)].english)));
    box->setCurrentIndex(chosen);
    box->setEditText(shown);
}

void TMainForm::SetupStorageList()
{
    QComboBox *box = coinEditor()->StoredBox;
    // The typed text is read before clear() and put back afterwards with no item chosen, so
    // rebuilding the list keeps what the box shows.
    const QString text = box->currentText();
    QStringList places;
    for (const StorageDefault &place : StorageDefaults())
        places.append(Translate(QStringLiteral("Storage"), QString::fromLatin1(place.key), QString::fromLatin1(place.english)));
    box->clear();
    box->addItems(places);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

void TMainForm::SetupGradedByList()
{
    QComboBox *box = coinEditor()->GradedByBox;
    // Same rebuild as the storage list: the shown text survives and no default item is chosen.
    const QString text = box->currentText();
    box->clear();
    box->addItems(gradedByDefaults());
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

void TMainForm::addEditorBoxItems(const QStringList &stored, const QStringList &gradedBy)
{
    // Each box gets only the texts it does not already hold.
    addNewItems(coinEditor()->StoredBox, stored);
    addNewItems(coinEditor()->GradedByBox, gradedBy);
}

void TMainForm::ResetUDFControls(bool Enable)
{
    CoinEditorPanel *editor = coinEditor();
    // Every field control is enabled or disabled and emptied. Combo boxes lose their choice and,
    // when editable, their text; check boxes are cleared; dates go to today.
    for (QWidget *control : editor->fieldControls()) {
        control->setEnabled(Enable);
        if (auto *box = qobject_cast<QComboBox *>(control)) {
            box->setCurrentIndex(-1);
            if (box->isEditable())
                box->setEditText(QString());
        } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            edit->clear();
        } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
            check->setChecked(false);
        } else if (auto *date = qobject_cast<QDateEdit *>(control)) {
            // Today shows only until showCoinFields puts in the coin's date, or clearCoinEditor
            // puts in the minimum date.
            date->setDate(dateFromDayNumber(todayDayNumber()));
        }
    }
    for (QWidget *label : {editor->DateMintLabel, editor->GradeLabel, editor->GMLabel, editor->HaveLabel,
                           editor->NeedLabel, editor->SellLabel, editor->SoldLabel, editor->GradedByLabel,
                           editor->StoredLabel, editor->DateLabel, editor->CommentLabel, editor->ItemNoLabel,
                           editor->NotesLabel})
        label->setEnabled(Enable);
    // The user field controls follow the same enabled state.
    resetUserFieldControls(Enable);
}

void TMainForm::clearCoinEditor()
{
    CoinEditorPanel *editor = coinEditor();
    editor->GMBox->clear();
    // With no coin shown, Have shows 1 and the other three counts show 0.
    showCount(editor->HaveEdit, 1);
    for (QSpinBox *count : {editor->NeedEdit, editor->SellEdit, editor->SoldEdit})
        showCount(count, 0);
    editor->NotesMemo->clear();
    // The picker's minimum date stands for no date, as it does in showCoinFields.
    editor->DatePicker->setDate(editor->DatePicker->minimumDate());
    for (QLineEdit *price : {editor->PriceEdit, editor->SellPriceEdit})
        price->setText(QStringLiteral("$0.00"));
}

// --- Showing a coin

void TMainForm::CoinGridClick()
{
    // The editor shows the grid's current coin, and the thumbnails load after it.
    showCoin(currentCoin());
    LoadCoinThumbnails();
}

void TMainForm::showCoin(tCoinInfo *coin)
{
    CoinEditorPanel *editor = coinEditor();
    // m_shownCoin is set first, because showGradeModifiers further down may store into it.
    m_shownCoin = coin;
    fillGradeBox();
    // The year-and-mint list is rebuilt only when it was built from a price list other than the
    // current one. Otherwise only its owned marks are refreshed.
    if (m_dateMintSource != m_data.CurrPriceList)
        BuildDateMintBoxList(false);
    else
        refreshDateMintMarks(); // counts or the visible coins may have changed since
    editor->setCommentTitle(translatorOf(*this), isPaperMoney(m_selectedSeries));

    // Controls are enabled only for a real coin and are emptied either way before the coin's
    // fields fill them.
    ResetUDFControls(coin != nullptr);
    if (!coin) {
        clearCoinEditor();
        return;
    }
    showCoinFields(*coin);
}

void TMainForm::showCoinFields(tCoinInfo &coin)
{
    CoinEditorPanel *editor = m_coinEditor;
    editor->DateMintBox->setCurrentIndex(dateMintIndexOf(m_dateMintItems, coin));
    showCount(editor->HaveEdit, coin.Have);
    showCount(editor->NeedEdit, coin.Need);
    showCount(editor->SellEdit, coin.Sell);
    showCount(editor->SoldEdit, coin.Sold);
    // findData gives -1 when no item carries the coin's grade, which leaves the box empty. An
    // empty grade box stores nothing when left.
    editor->GradeBox->setCurrentIndex(editor->GradeBox->findData(coin.Grade, CoinEditorPanel::GradeRole));
    showText(editor->ItemNoEdit, QString::number(coin.Inventory), CoinEditorPanel::kItemNoLength);
    showEditText(editor->GradedByBox, coin.Gradedby, CoinEditorPanel::kGradedByLength);
    showEditText(editor->StoredBox, coin.Stored, CoinEditorPanel::kStoredLength);

    // A day without a date in the picker's range shows empty, and stays as it is unless a date
    // is picked.
    const QDate purchased = dateFromDayNumber(coin.Purchased);
    // An invalid day, or one before the picker's minimum, shows the minimum date instead.
    const bool inRange = purchased.isValid() && purchased >= editor->DatePicker->minimumDate();
    editor->DatePicker->setDate(inRange ? purchased : editor->DatePicker->minimumDate());
    // The day number actually shown is kept, so storeCoin can tell when the picker was left
    // untouched and keep the coin's own day.
    m_shownPurchase = dayNumberFromDate(editor->DatePicker->date());

    // The shown price texts are kept for PriceEditExit. It puts them back when a box is left as it
    // was entered.
    m_shownPrice[0] = priceText(coin.PurchasePrice);
    m_shownPrice[1] = priceText(coin.SellPrice);
    showText(editor->PriceEdit, m_shownPrice[0], CoinEditorPanel::kPriceLength);
    showText(editor->SellPriceEdit, m_shownPrice[1], CoinEditorPanel::kPriceLength);
    showText(editor->CommentEdit, coin.Comment, CoinEditorPanel::kCommentLength);
    editor->BuyBox->setChecked(coin.BuyLock);
    editor->SellBox->setChecked(coin.SellLock);
    editor->ErrorBox->setChecked(coin.MintError);
    editor->User1Box->setChecked(coin.User1);

    // The user fields show the coin before anything is stored into it.
    showUserFields(coin);
    // This comes after the user fields are shown, because it may store into the coin.
    showGradeModifiers(coin);
    editor->NotesMemo->setPlainText(coin.Notes);
}

void TMainForm::showGradeModifiers(tCoinInfo &coin)
{
    CoinEditorPanel *editor = m_coinEditor;
    editor->GMBox->clear();
    // Without a chosen year-and-mint entry the modifier box stays empty.
    const tPriceInfo *item = chosenDateMintEntry();
    if (!item)
        return;
    for (const QString &gm : gradeModifiers(m_data.CurrPriceList, *item))
        editor->addModifier(gm);
    if (editor->GMBox->count() == 0)
        return;
    int index = -1;
    // The first item whose ModifierRole data matches coin.GM, ignoring case, is chosen. For
    // example, a stored "ms" matches an item "MS".
    for (int i = 0; i < editor->GMBox->count() && index < 0; ++i) {
        if (editor->GMBox->itemData(i, CoinEditorPanel::ModifierRole).toString().compare(coin.GM, Qt::CaseInsensitive) == 0)
            index = i;
    }
    if (index >= 0) {
        editor->GMBox->setCurrentIndex(index);
        return;
    }
    // A modifier the entries do not carry gives way to their first one, in this coin only.
    editor->GMBox->setCurrentIndex(0);
    // Only this coin is a target, and followCoin is false, so showing a coin never moves the grid
    // row or ticks view boxes.
    storeCoin(coin, editor->GMBox, {&coin}, false);
}

void TMainForm::fillGradeBox()
{
    QComboBox *box = coinEditor()->GradeBox;
    const auto same = [](const QList<GradeItem> &a, const QList<GradeItem> &b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const GradeItem &x, const GradeItem &y) {
            return x.grade == y.grade && x.title == y.title;
        });
    };
    // The box is refilled only when its count differs from the cached source, or the current grade
    // list differs in any grade or title.
    if (box->count() == m_gradeBoxSource.size() && same(m_gradeBoxSource, m_data.CurrGradeList))
        return;
    m_gradeBoxSource = m_data.CurrGradeList;
    box->clear();
    for (const GradeItem &item : std::as_const(m_data.CurrGradeList)) {
        box->addItem(item.title);
        // Each item's grade number goes in GradeRole. Grades are looked up and stored by this
        // number, not by title.
        box->setItemData(box->count() - 1, item.grade, CoinEditorPanel::GradeRole);
    }
}

void TMainForm::BuildDateMintBoxList(bool KeepPos)
{
    QComboBox *box = coinEditor()->DateMintBox;
    const int chosen = box->currentIndex();
    // Recording the source is what lets chosenDateMintEntry and showCoin treat these items as
    // current.
    m_dateMintSource = m_data.CurrPriceList;
    m_dateMintItems = dateMintEntries(m_data.CurrPriceList);
    box->clear();
    for (const tPriceInfo *entry : std::as_const(m_dateMintItems))
        box->addItem(CompoundVariety(entry->Year, entry->Mint, UnpackVariety(entry->Variety)));
    refreshDateMintMarks();
    // The old index is kept only with KeepPos and while it still fits the new list. For example,
    // index 7 with 5 items becomes -1.
    box->setCurrentIndex(KeepPos && chosen < box->count() ? chosen : -1);
}

void TMainForm::refreshDateMintMarks()
{
    // One owned flag per item, applied to the box by the same index.
    const QList<bool> owned = ownedDateMintItems(m_dateMintItems, m_data.CurrCoinList);
    for (qsizetype i = 0; i < owned.size(); ++i)
        m_coinEditor->setOwnedMark(int(i), owned.at(i));
}

tPriceInfo *TMainForm::chosenDateMintEntry() const
{
    // Null when no editor exists yet or when the items were built from another price list.
    if (!m_coinEditor || m_dateMintSource != m_data.CurrPriceList)
        return nullptr;
    const int index = m_coinEditor->DateMintBox->currentIndex();
    // An empty box (-1) or an index past the items also gives null.
    return index >= 0 && index < m_dateMintItems.size() ? m_dateMintItems.at(index) : nullptr;
}

// --- Storing

tCoinInfo *TMainForm::storableCoin() const
{
    // A shown coin is storable only while it is still in the current coin list; otherwise nothing
    // is written.
    return m_shownCoin && m_data.CurrCoinList.contains(m_shownCoin) ? m_shownCoin : nullptr;
}

void TMainForm::coinEditorControlLeft(QWidget *control)
{
    CoinEditorPanel *editor = m_coinEditor;
    // Price boxes and money user fields go through PriceEditExit, which reformats them before
    // storing. Grade, modifier, lock and count controls go through GradeBoxExit. Everything else
    // goes straight to StuffCoinInfo.
    if (control == editor->PriceEdit || control == editor->SellPriceEdit || isMoneyUserField(control))
        PriceEditExit(control);
    else if (control == editor->ItemNoEdit)
        ItemNoEditExit();
    else if (control == editor->GradeBox || control == editor->GMBox || control == editor->BuyBox ||
             control == editor->SellBox || qobject_cast<QSpinBox *>(control))
        GradeBoxExit(control);
    else
        StuffCoinInfo(control);
}

void TMainForm::StuffCoinInfo(QObject *Sender)
{
    tCoinInfo *shown = storableCoin();
    if (!shown)
        return;
    // storeTargets gets the shown coin and the grid selection, so one edit can reach every
    // selected coin it returns.
    storeCoin(*shown, Sender, storeTargets(*shown, selectedCoins()));
}

void TMainForm::GradeBoxExit(QObject *Sender)
{
    // The grid draws the selection totals again for each coin it is told changed.
    StuffCoinInfo(Sender);
}

bool TMainForm::storeCoin(tCoinInfo &shown, QObject *Sender, const QList<tCoinInfo *> &targets, bool followCoin)
{
    CoinEditorPanel *editor = coinEditor();
    // For each coin the store changes, the callback passes that coin and Sender to PushCoinUndo.
    CoinStore store(shown, targets, [this, Sender](tCoinInfo &coin) { PushCoinUndo(m_data, coin, Sender); });

    // Member pointers let the four spin boxes share the single loop at the end of the chain.
    const std::pair<QSpinBox *, qint32 tCoinInfo::*> counts[] = {{editor->HaveEdit, &tCoinInfo::Have},
                                                                  {editor->NeedEdit, &tCoinInfo::Need},
                                                                  {editor->SellEdit, &tCoinInfo::Sell},
                                                                  {editor->SoldEdit, &tCoinInfo::Sold}};
    if (Sender == editor->DateMintBox) {
        // With no chosen entry nothing is stored.
        if (const tPriceInfo *entry = chosenDateMintEntry())
            store.yearMintVariety(entry->Year, entry->Mint, UnpackVariety(entry->Variety));
    } else if (Sender == editor->GradeBox) {
        // An empty grade box stores nothing.
        if (editor->GradeBox->currentIndex() >= 0)
            store.number(&tCoinInfo::Grade, editor->GradeBox->currentData(CoinEditorPanel::GradeRole).toInt());
    } else if (Sender == editor->GMBox) {
        // Nor does a modifier box without a choice: its list offers none for this year and mint.
        if (editor->GMBox->currentIndex() >= 0)
            store.text(&tCoinInfo::GM, editor->GMBox->currentData(CoinEditorPanel::ModifierRole).toString());
    } else if (Sender == editor->GradedByBox) {
        store.text(&tCoinInfo::Gradedby, editor->GradedByBox->currentText());
    } else if (Sender == editor->StoredBox) {
        store.text(&tCoinInfo::Stored, editor->StoredBox->currentText());
    } else if (Sender == editor->CommentEdit) {
        store.text(&tCoinInfo::Comment, editor->CommentEdit->text());
    } else if (Sender == editor->NotesMemo) {
        // editedNotes gets the coin's current notes as well as the memo's text.
        store.text(&tCoinInfo::Notes, editedNotes(editor->NotesMemo->toPlainText(), shown.Notes));
    } else if (Sender == editor->DatePicker) {
        const int day = dayNumberFromDate(editor->DatePicker->date());
        // An untouched picker stores the coin's own day back. A day the picker could not show is
        // therefore not overwritten by the minimum date it displayed.
        store.number(&tCoinInfo::Purchased, day == m_shownPurchase ? shown.Purchased : day);
    } else if (Sender == editor->PriceEdit) {
        store.price(&tCoinInfo::PurchasePrice, GetCurrencyValue(editor->PriceEdit->text()));
    } else if (Sender == editor->SellPriceEdit) {
        store.price(&tCoinInfo::SellPrice, GetCurrencyValue(editor->SellPriceEdit->text()));
    } else if (Sender == editor->BuyBox || Sender == editor->SellBox) {
        // Both locks are stored together, since BuyBoxClick may have unticked the other box.
        store.locks(editor->BuyBox->isChecked(), editor->SellBox->isChecked());
    } else if (Sender == editor->ErrorBox) {
        store.flag(&tCoinInfo::MintError, editor->ErrorBox->isChecked());
    } else if (Sender == editor->User1Box) {
        store.flag(&tCoinInfo::User1, editor->User1Box->isChecked());
    } else {
        // Any other Sender matching none of the spin boxes stores nothing here; only the user
        // fields below may still change.
        for (const auto &[count, field] : counts) {
            if (Sender == count)
                store.number(field, count->value());
        }
    }
    // Refreshes each changed coin and marks the data modified; an empty list does neither.
    coinsStored(store.changed());
    // The user fields are stored whatever control was left.
    const bool userStored = storeUserFields(shown, targets);
    // The result is true if either the field or any user field changed.
    const bool stored = !store.changed().isEmpty() || userStored;
    updateCoinUndoButton();

    // Skipped when followCoin is false, as when showing a coin. Example: a coin with Have 0 and
    // Need 2 ticks only NeedCheck and sets showNeed. No box is ever unticked here.
    if (stored && followCoin && CoinGrid) {
        // The edited coin stays in sight: each count it now has ticks its view box, and it moves
        // to its place in the sort order.
        const std::pair<QCheckBox *, bool *> views[] = {{HaveCheck, &m_settings.showHave},
                                                        {NeedCheck, &m_settings.showNeed},
                                                        {SellCheck, &m_settings.showSell},
                                                        {SoldCheck, &m_settings.showSold}};
        const qint32 held[] = {shown.Have, shown.Need, shown.Sell, shown.Sold};
        for (std::size_t i = 0; i < std::size(views); ++i) {
            if (held[i] > 0) {
                // The view box's signals are blocked, so its click handler does not run; the
                // setting is written by hand instead.
                const QSignalBlocker quiet(views[i].first);
                views[i].first->setChecked(true);
                *views[i].second = true;
            }
        }
        showSortedCoin(shown);
    }

    // A newly typed storage place or grader joins its list. A new year-and-mint choice rebuilds
    // that list, keeping the index, so the owned marks follow the change.
    if (Sender == editor->StoredBox)
        addNewItems(editor->StoredBox, {shown.Stored});
    else if (Sender == editor->GradedByBox)
        addNewItems(editor->GradedByBox, {shown.Gradedby});
    else if (Sender == editor->DateMintBox)
        BuildDateMintBoxList(true);
    // The caption is updated after every store attempt, changed or not.
    SetMainCaption();
    return stored;
}

void TMainForm::showSortedCoin(tCoinInfo &coin)
{
    if (!CoinGrid)
        return;
    // The grid is sorted again while keeping its row on this coin.
    sortCoinsKeepingRow(&coin, false);
    const int row = m_coinModel->rowOf(&coin);
    // rowOf gives -1 when the coin has no row in the grid, and then the current row is left as it
    // was.
    if (row >= 0)
        moveCoinGridRow(row);
}

void TMainForm::coinsStored(const QList<tCoinInfo *> &changed)
{
    // Nothing was changed, so the modified flag stays as it is.
    if (changed.isEmpty())
        return;
    m_data.DataModified = true;
    for (tCoinInfo *coin : changed)
        refreshCoin(coin);
}

// --- Handlers

void TMainForm::DateMintBoxChange(QObject *Sender)
{
    CoinEditorPanel *editor = coinEditor();
    tCoinInfo *shown = storableCoin();
    const tPriceInfo *item = chosenDateMintEntry();
    // DateMintBoxChange also runs for the modifier box. The modifier list is rebuilt only when the
    // year-and-mint box itself changed.
    if (Sender == editor->DateMintBox && item) {
        // The modifier list follows the year and mint; the shown modifier stays when it is
        // offered, else the first one is chosen and stored.
        const QString shownModifier = editor->GMBox->currentData(CoinEditorPanel::ModifierRole).toString();
        // The previous modifier is read before the clear; if it is offered again it is chosen
        // again.
        editor->GMBox->clear();
        for (const QString &gm : gradeModifiers(m_data.CurrPriceList, *item))
            editor->addModifier(gm);
        if (editor->GMBox->count() > 0) {
            const int same = editor->GMBox->findData(shownModifier, CoinEditorPanel::ModifierRole);
            // If the previous modifier is not offered, index 0 is chosen instead.
            editor->GMBox->setCurrentIndex(same >= 0 ? same : 0);
            // A modifier that changed is stored through GradeBoxExit. That path goes through
            // storableCoin, so nothing is written without a storable coin.
            if (editor->GMBox->currentData(CoinEditorPanel::ModifierRole).toString() != shownModifier)
                GradeBoxExit(editor->GMBox);
        }
    }
    // The pricing grid goes to the entry of the year, mint and modifier now shown, also when
    // the shown modifier gave way to the first one the year and mint offer.
    if (item && pricingPage) {
        const QString modifier = editor->GMBox->currentData(CoinEditorPanel::ModifierRole).toString();
        // The pricing grid follows the entry and the modifier now in the box.
        pricingPage->followEntryColumn(dateMintPriceColumn(m_data.CurrPriceList, *item, modifier));
    }
    // PriceGridClick runs whenever a pricing page exists and prices are present, even with no
    // chosen entry.
    if (pricingPage && !m_data.CurrPriceList.isEmpty())
        pricingPage->PriceGridClick();
    // Stores the choice of the box that changed: the year and mint, or the modifier.
    if (shown)
        StuffCoinInfo(Sender);
    // A special series' built-in pictures follow the design chosen with the year and mint.
    if (Sender == editor->DateMintBox && m_settings.ThumbNailsOut && m_selectedSeries
        && hasBuiltInThumbnails(m_selectedSeries->info.CoinType))
        LoadCoinThumbnails();
}

void TMainForm::GradeBoxChange()
{
    const QComboBox *box = coinEditor()->GradeBox;
    // Nothing happens without a pricing page, without prices, or with no grade chosen. The grade
    // itself is stored only when the box is left.
    if (!pricingPage || m_data.CurrPriceList.isEmpty() || box->currentIndex() < 0)
        return;
    pricingPage->followGradeRow(
        gradePriceRow(m_data.CurrGradeList, box->currentData(CoinEditorPanel::GradeRole).toInt()));
    pricingPage->PriceGridClick();
}

void TMainForm::BuyBoxClick(QObject *Sender)
{
    CoinEditorPanel *editor = coinEditor();
    // The buy and sell locks exclude each other: ticking one unticks the other, while unticking
    // changes only itself.
    if (Sender == editor->BuyBox && editor->BuyBox->isChecked())
        editor->SellBox->setChecked(false);
    else if (Sender == editor->SellBox && editor->SellBox->isChecked())
        editor->BuyBox->setChecked(false);
}

void TMainForm::PriceEditEnter(QObject *Sender)
{
    auto *box = qobject_cast<QLineEdit *>(Sender);
    if (!box)
        return;
    // The text is reduced by amountCharacters on entry, and that reduced text is what
    // m_priceOnEntry holds.
    box->setText(amountCharacters(box->text()));
    m_priceOnEntry = box->text();
}

void TMainForm::PriceEditExit(QObject *Sender)
{
    CoinEditorPanel *editor = coinEditor();
    auto *box = qobject_cast<QLineEdit *>(Sender);
    if (!box)
        return;
    // Any other line edit reaching here is a money user field.
    if (box != editor->PriceEdit && box != editor->SellPriceEdit) {
        // A money user field: its amount as digits, shown with two decimals, then stored.
        box->setText(priceText(GetCurrencyValue(box->text())));
        GradeBoxExit(box);
        return;
    }
    // A box left as it was entered keeps the coin's amount as shown, whatever its cents.
    const QString &shown = m_shownPrice[box == editor->PriceEdit ? 0 : 1];
    // Restores and stores nothing only if three things hold: a coin is shown, the box holds
    // exactly its entry text, and that text is the reduced form of the coin's shown price. The
    // coin's amount is then not rewritten through a parse and format round trip.
    if (m_shownCoin && box->text() == m_priceOnEntry && amountCharacters(shown) == m_priceOnEntry) {
        box->setText(shown);
        return;
    }
    // Otherwise the typed amount is parsed, shown again through priceText, and then stored.
    box->setText(priceText(GetCurrencyValue(box->text())));
    GradeBoxExit(box);
}

void TMainForm::ItemNoEditEnter()
{
    QLineEdit *box = coinEditor()->ItemNoEdit;
    QPalette entered = box->palette();
    // Entering paints the box base with the default palette's base colour.
    entered.setColor(QPalette::Base, QPalette().color(QPalette::Base));
    box->setPalette(entered);
    // The number on entry is kept for Escape to restore.
    HoldEdit = box->text();
}

void TMainForm::ItemNoEditExit()
{
    QLineEdit *box = coinEditor()->ItemNoEdit;
    QPalette left = box->palette();
    // Leaving paints the base with the palette's button colour, whatever happens next.
    left.setColor(QPalette::Base, left.color(QPalette::Button));
    box->setPalette(left);

    tCoinInfo *coin = storableCoin();
    if (!coin)
        return;
    const qint32 number = readItemNumber(box->text());
    // A number below 1 is refused: the box shows the coin's number again and nothing changes.
    if (number < 1) {
        box->setText(QString::number(coin->Inventory));
        return;
    }
    // Refreshes the coin's row, moves it to its sorted place, marks the data modified and updates
    // the caption.
    const auto ApplyItemNumber = [this](tCoinInfo *changed) {
        refreshCoin(changed);
        showSortedCoin(*changed);
        m_data.DataModified = true;
        SetMainCaption();
    };
    // Another holder is looked up only for a number different from the coin's own. With a null
    // result the number is simply taken.
    tCoinInfo *holder = number != coin->Inventory ? coinWithItemNumber(m_data, number, coin) : nullptr;
    if (!holder) {
        coin->Inventory = number;
        ApplyItemNumber(coin);
    } else {
        const QString series = holder->Folder ? holder->Folder->text : QString();
        const QString question = QStringLiteral("The item number ") + QString::number(number) +
                                 QStringLiteral(" is already assigned in the series ") + series +
                                 QStringLiteral(".  You can swap the item numbers of these two ") +
                                 QStringLiteral("coins, or cancel to retain this coin's origional item number.");
        // 129 is the answer that swaps; any other answer puts the coin's own number back in the
        // box.
        if (ShowEpicMessage(question, QStringLiteral("Swap"), QStringLiteral("Cancel"), QString(), false, false, 0) ==
            129) {
            // Example: the coin holds 12, another holds 30, and 30 is typed. The other coin
            // becomes 12 and this one 30. Both rows are refreshed, but only the edited coin is
            // moved.
            holder->Inventory = coin->Inventory;
            coin->Inventory = number;
            refreshCoin(holder);
            ApplyItemNumber(coin);
        } else {
            box->setText(QString::number(coin->Inventory));
        }
    }
    // Reached after an assignment, a swap or a cancel, but not after a refused number.
    m_data.MaxInventory = largestItemNumber(m_data);
}
