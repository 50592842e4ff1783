// User-defined fields on the main window: the designer, the fields' controls in the coin
// editor with their show and store steps, the history lists, the phone formatting, the
// attachment and coin-facts buttons, and the enlarged notes layout.
#include "frame/main_form.h"

#include "catalogue/user_fields.h"
#include "catalogue/ui/coin_editor_panel.h"
#include "catalogue/ui/udf_form.h"
#include "collection/comma_text.h"
#include "foundation/day_number.h"
#include "platform/registry.h"
#include "platform/widgets/file_dialog_seam.h"
#include "platform/widgets/launcher_seam.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>

namespace {

constexpr int kCellHeight = 58;
const char kCoinFactsSetting[] = "CoinFacts site";

UserFieldState stateOf(QWidget *control)
{
    UserFieldState state;
    if (auto *box = qobject_cast<QComboBox *>(control)) {
        state.text = box->currentText();
        state.choice = box->currentIndex();
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        state.checked = check->isChecked();
    } else if (auto *date = qobject_cast<QDateEdit *>(control)) {
        state.day = dayNumberFromDate(date->date());
    } else if (auto *spin = qobject_cast<QSpinBox *>(control)) {
        state.text = QString::number(spin->value());
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        state.text = edit->text();
    }
    return state;
}

int textLimit(const tUDFfield &field, const QString &text)
{
    int limit = field.Length > 0 ? field.Length : 32767;
    if (field.FieldType == UserFieldType::DollarAmount)
        limit = kMoneyFieldLength;
    else if (field.FieldType == UserFieldType::Phone)
        limit = kPhoneFieldLength;
    // A limit never cuts what a coin already holds.
    return std::max<int>(limit, int(text.size()));
}

void showState(const tUDFfield &field, QWidget *control, const UserFieldShown &shown)
{
    const QSignalBlocker quiet(control);
    if (auto *box = qobject_cast<QComboBox *>(control)) {
        if (box->isEditable()) {
            box->setCurrentIndex(-1);
            box->lineEdit()->setMaxLength(textLimit(field, shown.text));
            box->setEditText(shown.text);
            box->lineEdit()->setCursorPosition(0); // a long text shows from its start
        } else {
            box->setCurrentIndex(shown.choice);
        }
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        check->setChecked(shown.checked);
    } else if (auto *date = qobject_cast<QDateEdit *>(control)) {
        const QDate day = dateFromDayNumber(shown.day);
        date->setDate(day.isValid() && day >= date->minimumDate() ? day : date->minimumDate());
    } else if (auto *spin = qobject_cast<QSpinBox *>(control)) {
        const int value = readUserNumber(shown.text);
        int top = 1;
        for (int i = 0; i < field.Length && i < kNumberUpDownLength; ++i)
            top *= 10;
        spin->setRange(std::min(0, value), std::max(top - 1, value));
        spin->setValue(value);
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setMaxLength(textLimit(field, shown.text));
        edit->setText(shown.text);
        edit->setCursorPosition(0);
    }
}

// A history list gains a text it does not hold yet, letter case aside; a sorted list keeps
// its order.
void addHistoryItem(QComboBox *box, const QString &text, bool sorted)
{
    for (int i = 0; i < box->count(); ++i) {
        if (QLocale().toLower(box->itemText(i)) == QLocale().toLower(text))
            return;
    }
    const QString shown = box->currentText();
    const QSignalBlocker quiet(box);
    int at = box->count();
    if (sorted) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        at = 0;
        while (at < box->count() && collator.compare(box->itemText(at), text) <= 0)
            ++at;
    }
    box->insertItem(at, text);
    box->setCurrentIndex(-1);
    box->setEditText(shown);
}

CoinEditorPanel::TranslateText translatorOf(const TMainForm &form)
{
    return [&form](const char *section, const char *key, const char *english) {
        return form.Translate(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(english));
    };
}

} // namespace

void TMainForm::MA_UDFExecute(QObject *Sender)
{
    CoinEditorPanel *editor = coinEditor();
    if (NoteMaxed) {
        NoteMaxed = false;
        editor->setNotesMaxed(false, double(Scale1) / Scale2);
    }
    // The field being edited is left, and so stored, first.
    if (QWidget *focus = QApplication::focusWidget(); focus && editor->isAncestorOf(focus))
        PageControl1->setFocus(Qt::OtherFocusReason);
    freeUDFobjects();
    if (Sender != qApp) {
        TUDFform form(m_data, translatorOf(*this), double(Scale1) / Scale2, this);
        if (form.exec() == QDialog::Accepted)
            SetMainCaption();
    }
    CreateUDFobjects();
    FindUDFhistory();
    if (PageControl1->currentWidget() == CoinsSheet && !m_data.CurrCoinList.isEmpty())
        CoinGridClick();
}

void TMainForm::freeUDFobjects()
{
    for (const auto &field : m_data.UDFlist)
        field->Control = nullptr;
    coinEditor()->clearUserFields();
}

void TMainForm::CreateUDFobjects()
{
    CoinEditorPanel *editor = coinEditor();
    editor->createUserFields(m_data.UDFlist, scaled(kCellHeight));
    const QList<CoinEditorPanel::UserFieldWidgets> &made = editor->userFields();
    const bool enabled = !m_data.CurrCoinList.isEmpty();
    for (qsizetype i = 0; i < made.size() && i < qsizetype(m_data.UDFlist.size()); ++i) {
        m_data.UDFlist[std::size_t(i)]->Control = made.at(i).control;
        if (made.at(i).control)
            made.at(i).control->setEnabled(enabled);
        if (made.at(i).label)
            made.at(i).label->setEnabled(enabled);
    }
    wireUserFieldControls();
}

void TMainForm::wireUserFieldControls()
{
    for (const CoinEditorPanel::UserFieldWidgets &made : coinEditor()->userFields()) {
        QWidget *control = made.control;
        if (!control)
            continue;
        QLineEdit *edit = qobject_cast<QLineEdit *>(control);
        if (auto *box = qobject_cast<QComboBox *>(control); box && box->isEditable())
            edit = box->lineEdit();
        if (auto *spin = qobject_cast<QSpinBox *>(control))
            usePlainEditMenu(spin);
        if (!edit)
            continue;
        usePlainEditMenu(edit);
        if (made.FieldType == UserFieldType::Phone) {
            connect(edit, &QLineEdit::textEdited, this, [this, edit] { FormatPhoneField(edit); });
        } else if (made.FieldType == UserFieldType::Attachment || made.FieldType == UserFieldType::CoinFacts) {
            const bool facts = made.FieldType == UserFieldType::CoinFacts;
            for (QAction *button : edit->actions()) {
                connect(button, &QAction::triggered, this, [this, edit, facts] {
                    if (facts)
                        OpenCoinFactsPage(edit);
                    else
                        RzButtonEdit1ButtonClick(edit);
                });
            }
        }
    }
}

void TMainForm::FindUDFhistory()
{
    const QList<UserFieldHistory> lists = ::FindUDFhistory(m_data, QLocale());
    for (const UserFieldHistory &history : lists) {
        auto *box = qobject_cast<QComboBox *>(m_data.UDFlist[std::size_t(history.position)]->Control);
        if (!box)
            continue;
        const QSignalBlocker quiet(box);
        const QString shown = box->currentText();
        box->clear();
        box->addItems(history.items);
        box->setCurrentIndex(-1);
        box->setEditText(shown);
    }
}

void TMainForm::showUserFields(tCoinInfo &coin)
{
    const qsizetype count = qsizetype(m_data.UDFlist.size());
    if (count == 0)
        return;
    const QStringList items = fromCommaText(coin.UDFstring, count);
    QStringList values = items;
    while (values.size() < count)
        values.append(QString());
    const qint32 today = todayDayNumber();
    bool rewrite = false;
    for (qsizetype i = 0; i < count; ++i) {
        const tUDFfield &field = *m_data.UDFlist[std::size_t(i)];
        const std::optional<QString> item = i < items.size() ? std::optional<QString>(items.at(i)) : std::nullopt;
        const UserFieldShown shown = showUserValue(field, item, today);
        if (auto *control = qobject_cast<QWidget *>(field.Control))
            showState(field, control, shown);
        // What the control cannot hold as stored goes into this coin in its shown form.
        const QString stored = storeUserValue(field, {shown.text, shown.choice, shown.checked, shown.day});
        if (stored != values.at(i)) {
            values[i] = stored;
            rewrite = true;
        }
    }
    if (rewrite) {
        coin.UDFstring = toCommaText(values);
        coinsStored({&coin});
        SetMainCaption();
    }
}

bool TMainForm::storeUserFields(tCoinInfo &shown, const QList<tCoinInfo *> &targets)
{
    const qsizetype count = qsizetype(m_data.UDFlist.size());
    if (count == 0)
        return false;
    QStringList values = readUserValues(shown.UDFstring, count);
    QList<tCoinInfo *> changed;
    for (qsizetype i = 0; i < count; ++i) {
        const tUDFfield &field = *m_data.UDFlist[std::size_t(i)];
        auto *control = qobject_cast<QWidget *>(field.Control);
        if (!control)
            continue;
        const QString value = storeUserValue(field, stateOf(control));
        if (field.FieldType == UserFieldType::HistoryDropDown && !value.trimmed().isEmpty()) {
            if (auto *box = qobject_cast<QComboBox *>(control))
                addHistoryItem(box, value, (field.BitByte & 1) == 0);
        }
        if (value == values.at(i))
            continue;
        values[i] = value;
        for (tCoinInfo *target : targets) {
            QStringList list = readUserValues(target->UDFstring, count);
            list[i] = value;
            target->UDFstring = toCommaText(list);
            if (!changed.contains(target))
                changed.append(target);
        }
    }
    coinsStored(changed);
    return !changed.isEmpty();
}

void TMainForm::resetUserFieldControls(bool Enable)
{
    if (!m_coinEditor)
        return;
    for (const CoinEditorPanel::UserFieldWidgets &made : m_coinEditor->userFields()) {
        if (made.label)
            made.label->setEnabled(Enable);
        QWidget *control = made.control;
        if (!control)
            continue;
        const QSignalBlocker quiet(control);
        control->setEnabled(Enable);
        if (auto *box = qobject_cast<QComboBox *>(control)) {
            box->setCurrentIndex(-1);
            if (box->isEditable())
                box->setEditText(QString());
        } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
            check->setChecked(false);
        } else if (auto *date = qobject_cast<QDateEdit *>(control)) {
            date->setDate(dateFromDayNumber(todayDayNumber()));
        } else if (auto *edit = qobject_cast<QLineEdit *>(control); edit && edit->actions().isEmpty()) {
            edit->clear(); // button edits keep their text
        }
    }
}

void TMainForm::FormatPhoneField(QLineEdit *edit)
{
    const PhoneEdit formatted = ::FormatPhoneField(edit->text(), edit->cursorPosition());
    const QSignalBlocker quiet(edit);
    edit->setText(formatted.text);
    edit->setCursorPosition(formatted.caret);
}

void TMainForm::RzButtonEdit1ButtonClick(QLineEdit *Sender)
{
    const QString text = Sender->text();
    if (text.isEmpty()) {
        FileDialogRequest request;
        request.title = Translate(QStringLiteral("Quote"), QStringLiteral("Open dialog title"),
                                  QStringLiteral("Attach a file to this coin record"));
        request.filter = QStringLiteral("All files|*");
        QString chosen;
        if (askForFile(this, request, chosen))
            Sender->setText(QFileInfo(chosen).absoluteFilePath());
        return;
    }
    // A file that exists opens with its program; any other text is taken as a web address.
    const QUrl url = QFileInfo::exists(text) ? QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath())
                                             : QUrl::fromUserInput(text.trimmed());
    if (url.isValid())
        openWithDesktop(url);
}

QString TMainForm::coinFactsSite() const
{
    return Registry().readString(QLatin1String(kCoinFactsSetting), QString::fromLatin1(kCoinFactsSite));
}

void TMainForm::OpenCoinFactsPage(QLineEdit *Sender)
{
    const QString address = coinFactsAddress(coinFactsSite(), Sender->text());
    if (!address.isEmpty())
        openWithDesktop(QUrl(address));
}

void TMainForm::NoteMaxedBtnClick(bool toggle)
{
    if (toggle)
        NoteMaxed = !NoteMaxed;
    coinEditor()->setNotesMaxed(NoteMaxed, double(Scale1) / Scale2);
    if (!NoteMaxed)
        MA_UDFExecute(qApp);
}

bool TMainForm::isMoneyUserField(QObject *control) const
{
    if (!control)
        return false;
    for (const auto &field : m_data.UDFlist) {
        if (field->Control == control)
            return field->FieldType == UserFieldType::DollarAmount;
    }
    return false;
}

void TMainForm::restoreNotesEditor(QWidget *)
{
    leaveEnlargedNotes();
}
