/*
 * Builds two modal find dialogs on a shared base: one finds a coin by item number and the other
 * finds text in series names or coin descriptions. Each constructor lays out a bold caption, a
 * wrapped instruction, an edit and Cancel/OK, then calls placeOnScreen last, which fixes the size
 * and centres the dialog. OK is enabled only while the trimmed edit text is non-empty. It passes
 * the input to the caller's callback and closes the dialog only when that callback returns true,
 * so a failed search leaves it open.
 */
#include "catalogue/ui/find_forms.h"

#include "platform/widgets/tool_window.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Nine digits is the most that always fits a qint32: 999,999,999 is below 2,147,483,647. The
// validator allows the same nine.
constexpr int kNumberLength = 9;
constexpr int kFindTextLength = 30;

// The language files write a line break as a carriage return.
QString withLineBreaks(QString text)
{
    // Pairs go first, so "\r\n" becomes one break and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QLabel *makeCaption(QWidget *parent, double factor)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    // Half again the default size, times the factor, and never below 1 point.
    font.setPointSizeF(std::max(1.0, font.pointSizeF() * 1.5 * factor));
    label->setFont(font);
    return label;
}

QLabel *makeInstruction(QWidget *parent, int width)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Label2"));
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // A fixed width also sets the minimum width that placeOnScreen reads to compute the wrapped
    // height.
    label->setFixedWidth(width);
    return label;
}

// Cancel and OK, OK the default button and disabled until there is something to search for.
QHBoxLayout *makeButtons(QDialog *dialog, QPushButton *&cancel, QPushButton *&ok, int width,
                         const FindDialogBase::TranslateText &translate)
{
    cancel = new QPushButton(translate("Quote", "Cancel", "Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("BitBtn1"));
    cancel->setAutoDefault(false);
    ok = new QPushButton(translate("Form", "OK", "OK"), dialog);
    ok->setObjectName(QStringLiteral("BitBtn2"));
    ok->setDefault(true);
    ok->setEnabled(false);
    for (QPushButton *button : {cancel, ok})
        button->setMinimumWidth(width);
    // Only Cancel is wired here. Each form connects OK to its own handler.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(ok);
    row->addStretch(1);
    return row;
}

} // namespace

// --- Shared

FindDialogBase::FindDialogBase(double factor, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_factor(factor > 0 ? factor : 1.0)
{
    setModal(true);
}

void FindDialogBase::placeOnScreen()
{
    // A wrapped text's height follows from its fixed width; the layout alone would give it
    // room for fewer lines than it takes.
    for (QLabel *label : findChildren<QLabel *>())
        if (label->wordWrap())
            label->setMinimumHeight(label->heightForWidth(label->minimumWidth()));
    // The size is frozen at the layout's hint, so this must run after every widget is in place.
    setFixedSize(sizeHint());
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // Without a screen, or where window positions are not known, placement is left to the window
    // system.
    if (!screen || !windowPositionsKnown())
        return;
    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(screen->geometry().center());
    move(placed.topLeft());
}

void FindDialogBase::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // Applies to every move, the centring above included.
    keepToolWindowOnScreen(*this);
}

// --- Find a coin by its item number

TFindForm::TFindForm(const TranslateText &translate, double factor, std::function<bool(qint32 number)> find,
                     QWidget *owner)
    : FindDialogBase(factor, owner)
    , m_find(std::move(find))
{
    setObjectName(QStringLiteral("FindForm"));
    setWindowTitle(QStringLiteral("Find a coin"));
    Label1 = makeCaption(this, m_factor);
    Label1->setText(withLineBreaks(translate("Item", "Caption", "Find a coin by\ritem number")));
    Label2 = makeInstruction(this, scaled(240));
    Label2->setText(withLineBreaks(
        translate("Item", "Instruct", "Please enter the item number of the coin you wish to locate")));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(kNumberLength);
    // Digits only, typed or pasted.
    Edit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), Edit1));
    Edit1->setFixedWidth(scaled(120));
    Edit1->setAlignment(Qt::AlignCenter);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(scaled(16), scaled(12), scaled(16), scaled(12));
    column->setSpacing(scaled(10));
    column->addWidget(Label1);
    column->addWidget(Label2, 0, Qt::AlignHCenter);
    column->addWidget(Edit1, 0, Qt::AlignHCenter);
    column->addLayout(makeButtons(this, BitBtn1, BitBtn2, scaled(80), translate));

    connect(Edit1, &QLineEdit::textChanged, this, &TFindForm::Edit1Change);
    connect(BitBtn2, &QPushButton::clicked, this, &TFindForm::BitBtn2Click);
    Edit1->setFocus();
    placeOnScreen();
}

void TFindForm::Edit1Change()
{
    BitBtn2->setEnabled(!Edit1->text().trimmed().isEmpty());
}

void TFindForm::BitBtn2Click()
{
    bool read = false;
    // A number is taken only if every character converts. Empty text, which the validator allows,
    // fails and changes nothing.
    const qint32 number = Edit1->text().trimmed().toInt(&read);
    if (!read)
        return;
    // A false result keeps the dialog open with the number still there to correct.
    if (m_find && m_find(number))
        accept();
}

// --- Find text

TFindTextForm::TFindTextForm(const TranslateText &translate, double factor, const QString &DefaultFindText,
                             int DefaultFindType, std::function<bool(const QString &text, int type)> search,
                             QWidget *owner)
    : FindDialogBase(factor, owner)
    , m_search(std::move(search))
{
    setObjectName(QStringLiteral("FindTextForm"));
    setWindowTitle(QStringLiteral("Find text"));
    Label1 = makeCaption(this, m_factor);
    Label1->setText(withLineBreaks(translate("Find", "Caption", "Find text")));
    Label2 = makeInstruction(this, scaled(260));
    Label2->setText(withLineBreaks(translate("Find", "Instruct", "Please enter the text to be found")));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(kFindTextLength);
    Edit1->setFixedWidth(scaled(220));

    RadioGroup1 = new QGroupBox(translate("Find", "Search type", "Select the search type..."), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    SeriesNamesButton = new QRadioButton(translate("Find", "Search 1", "Search series names"), RadioGroup1);
    SeriesNamesButton->setObjectName(QStringLiteral("SeriesNamesButton"));
    DescriptionsButton = new QRadioButton(translate("Find", "Search 2", "Search coin descriptions"), RadioGroup1);
    DescriptionsButton->setObjectName(QStringLiteral("DescriptionsButton"));
    auto *choices = new QVBoxLayout(RadioGroup1);
    choices->addWidget(SeriesNamesButton);
    choices->addWidget(DescriptionsButton);
    (DefaultFindType == 0 ? SeriesNamesButton : DescriptionsButton)->setChecked(true);
    RadioGroup1->setMinimumWidth(scaled(220));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(scaled(16), scaled(12), scaled(16), scaled(12));
    column->setSpacing(scaled(10));
    column->addWidget(Label1);
    column->addWidget(Label2, 0, Qt::AlignHCenter);
    column->addWidget(Edit1, 0, Qt::AlignHCenter);
    column->addWidget(RadioGroup1, 0, Qt::AlignHCenter);
    column->addLayout(makeButtons(this, BitBtn1, BitBtn2, scaled(80), translate));

    connect(Edit1, &QLineEdit::textChanged, this, &TFindTextForm::Edit1Change);
    connect(BitBtn2, &QPushButton::clicked, this, &TFindTextForm::BitBtn2Click);
    Edit1->setText(DefaultFindText);
    // setText emits textChanged only when the text differs, so the explicit call sets OK for an
    // empty default as well.
    Edit1Change();
    // Selected, so typing replaces the last search text.
    Edit1->selectAll();
    Edit1->setFocus();
    placeOnScreen();
}

int TFindTextForm::searchType() const
{
    return DescriptionsButton->isChecked() ? 1 : 0;
}

void TFindTextForm::Edit1Change()
{
    BitBtn2->setEnabled(!Edit1->text().trimmed().isEmpty());
}

void TFindTextForm::BitBtn2Click()
{
    if (Edit1->text().trimmed().isEmpty())
        return;
    // Tested trimmed, but passed as typed, blanks included.
    if (m_search && m_search(Edit1->text(), searchType()))
        accept();
}
