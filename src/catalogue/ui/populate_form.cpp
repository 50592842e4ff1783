/*
 * The populate dialog lists entries as checkable items, each carrying its tPriceInfo pointer as an
 * untyped pointer in its data, beside a combo box of grade titles carrying grade numbers. The OK
 * button is enabled only while at least one item is ticked; after accept the caller reads
 * tickedEntries and chosenGrade. The dialog is centred on its owner's screen, or the primary
 * screen, and moveEvent keeps it on that screen.
 */
#include "catalogue/ui/populate_form.h"

#include "platform/widgets/tool_window.h"
#include "platform/widgets/window_placement.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Both roles are Qt::UserRole; they serve different widgets, list items and combo items, so they
// do not clash.
constexpr int kEntryRole = Qt::UserRole;
constexpr int kGradeRole = Qt::UserRole;

} // namespace

TPopulateForm::TPopulateForm(const QList<PopulateItem> &items, const QList<GradeItem> &grades, double factor,
                             QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint)
    , m_factor(factor > 0 ? factor : 1.0)
{
    setObjectName(QStringLiteral("PopulateForm"));
    setWindowTitle(QStringLiteral("Populate a series"));

    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setTextFormat(Qt::PlainText);
    Label4->setWordWrap(true);
    Label4->setText(QStringLiteral("This feature will create a coin entry for each variety of the selected series; "
                                   "these entries will each have zero coins.  You can then enter a large number of "
                                   "coins by simply increasing the quantity of specific entries."));

    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setMinimumHeight(scaled(220));

    auto *gradeLabel = new QLabel(QStringLiteral("Default grade"), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(scaled(110));
    gradeLabel->setBuddy(ComboBox1);

    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    BitBtn2 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    for (QPushButton *button : {CancelBtn, BitBtn2})
        button->setMinimumWidth(scaled(80));

    auto *gradeRow = new QHBoxLayout;
    gradeRow->addWidget(gradeLabel);
    gradeRow->addWidget(ComboBox1);
    gradeRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(scaled(10), scaled(10), scaled(10), scaled(10));
    layout->setSpacing(scaled(8));
    layout->addWidget(Label4);
    // The list takes any height the dialog gains.
    layout->addWidget(CheckListBox1, 1);
    layout->addLayout(gradeRow);
    layout->addLayout(buttons);
    // A starting size only: the layout leaves the dialog resizable.
    resize(scaled(360), scaled(420));

    // itemChanged comes for any change of an item, ticks included, so every change checks the OK
    // button again.
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this] { CheckListBox1ClickCheck(); });
    connect(BitBtn2, &QPushButton::clicked, this, &TPopulateForm::BitBtn2Click);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Filled before centring, while the frame size is still the resized one.
    FormCreate(items, grades);

    // Centred on the screen.
    const QScreen *shownOn = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (shownOn && windowPositionsKnown()) {
        QRect placed(QPoint(0, 0), frameGeometry().size());
        // Centred first, then kept on the screen if it is larger.
        placed.moveCenter(shownOn->geometry().center());
        move(keepOnScreen(placed, shownOn->geometry()).topLeft());
    }
}

int TPopulateForm::scaled(int designed) const
{
    return int(designed * m_factor);
}

void TPopulateForm::FormCreate(const QList<PopulateItem> &items, const QList<GradeItem> &grades)
{
    for (const GradeItem &grade : grades)
        ComboBox1->addItem(grade.title, grade.grade);
    // With no grades nothing is current, and chosenGrade gives -1.
    ComboBox1->setCurrentIndex(grades.isEmpty() ? -1 : 0);

    // Adding items would send itemChanged for each; the button is checked once after filling
    // instead.
    const QSignalBlocker quiet(CheckListBox1);
    for (const PopulateItem &entry : items) {
        auto *item = new QListWidgetItem(entry.caption, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.ticked ? Qt::Checked : Qt::Unchecked);
        // The pointer is stored untyped and cast back in tickedEntries; the dialog only holds it
        // and does not own the entry.
        item->setData(kEntryRole, QVariant::fromValue(static_cast<void *>(entry.entry)));
    }
    UpdateOKButton();
}

void TPopulateForm::CheckListBox1ClickCheck()
{
    UpdateOKButton();
}

void TPopulateForm::UpdateOKButton()
{
    bool any = false;
    // Stops at the first ticked item.
    for (int row = 0; row < CheckListBox1->count() && !any; ++row)
        any = CheckListBox1->item(row)->checkState() == Qt::Checked;
    BitBtn2->setEnabled(any);
}

void TPopulateForm::BitBtn2Click()
{
    // Accepts only with something ticked; otherwise the dialog stays open.
    if (!tickedEntries().isEmpty())
        accept();
}

QList<tPriceInfo *> TPopulateForm::tickedEntries() const
{
    QList<tPriceInfo *> entries;
    for (int row = 0; row < CheckListBox1->count(); ++row) {
        const QListWidgetItem *item = CheckListBox1->item(row);
        if (item->checkState() == Qt::Checked)
            entries.append(static_cast<tPriceInfo *>(item->data(kEntryRole).value<void *>()));
    }
    return entries;
}

qint32 TPopulateForm::chosenGrade() const
{
    // -1 when no grade is current, as after an empty grade list.
    return ComboBox1->currentIndex() >= 0 ? ComboBox1->currentData(kGradeRole).toInt() : -1;
}

void TPopulateForm::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    const QScreen *shownOn = screen();
    if (!isVisible() || !shownOn || !windowPositionsKnown())
        return;
    const QRect frame = frameGeometry();
    // Kept only on its screen; there is no window to keep it over.
    const QRect kept = keepOnScreen(frame, shownOn->geometry());
    if (kept != frame)
        move(kept.topLeft());
}
