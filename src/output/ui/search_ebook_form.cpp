/*
 * Builds the eBook search dialog and reads its three answers back after it closes. The constructor
 * lays out an editable text box seeded with the given history, a Forward or Backwards choice and a
 * case check, and wires OK and Cancel to accept and reject. text, backwards and caseSensitive read
 * the widgets directly, so they can only be asked while the dialog object still exists.
 */
#include "output/ui/search_ebook_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TSearchEbookForm::TSearchEbookForm(const QStringList &history, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SearchEbookForm"));
    setWindowTitle(QStringLiteral("Search eBook"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Text to find:"), this));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // The box itself never adds typed text to its list; the entries are only those passed in as
    // history.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(history);
    // Index -1 with an empty edit text opens the box blank even when the history holds entries,
    // instead of showing the first one.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    ComboBox1->setMinimumWidth(260);
    column->addWidget(ComboBox1);

    auto *options = new QHBoxLayout;
    auto *direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto *directions = new QVBoxLayout(direction);
    ForwardButton = new QRadioButton(QStringLiteral("Forward"), direction);
    BackwardsButton = new QRadioButton(QStringLiteral("Backwards"), direction);
    // Forward is checked from the start, so backwards() is false unless the user picks Backwards;
    // both buttons share the group box as parent, so checking one unchecks the other.
    ForwardButton->setChecked(true);
    directions->addWidget(ForwardButton);
    directions->addWidget(BackwardsButton);
    options->addWidget(direction);
    CaseCheck = new QCheckBox(QStringLiteral("Case sensitive"), this);
    CaseCheck->setObjectName(QStringLiteral("CaseCheck"));
    options->addWidget(CaseCheck, 0, Qt::AlignTop);
    column->addLayout(options);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    ComboBox1->setFocus();
}

QString TSearchEbookForm::text() const
{
    // For an editable box this is the edited text, whether it was typed or picked from the
    // history.
    return ComboBox1->currentText();
}

bool TSearchEbookForm::backwards() const
{
    return BackwardsButton->isChecked();
}

bool TSearchEbookForm::caseSensitive() const
{
    return CaseCheck->isChecked();
}
