/*
 * Builds the menu-shortcuts dialog: a row for each entry of the shortcut table, holding the
 * action's caption without accelerator marks and a ShortcutKeyEdit prefilled with its current
 * shortcut, grouped under bold menu headings in table order. ShortcutKeyEdit keeps each row to one
 * combination that a stored code can express, and restores the previous combination when a key
 * can't be stored. LineList is filled in the same order as the actions, so shortcutCodes() reads
 * the codes back by index. Once the rows are laid out, the dialog sizes itself against the
 * available screen and centres on the window that opened it.
 */
#include "frame/shortcut_form.h"

#include "frame/shortcut_keys.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The menus the lines are grouped under, with the number of lines each holds, in the order
// of the shortcut table.
struct Heading {
    const char *text;
    int lines;
};
// Consumed in order by a running index into the actions, so the counts must add up to the shortcut
// table's length, which the static_assert below checks.
constexpr Heading kHeadings[] = {
    {"File menu", 6},     {"Display menu", 2},    {"Help menu", 9},
    {"Coin tracking", 5}, {"Date converters", 9}, {"Program language", 8},
};
static_assert(6 + 2 + 9 + 5 + 9 + 8 == kShortcutCount);

// Design pixels at scale 1/1; every use goes through scaled().
constexpr int kDesignWidth = 460;
constexpr int kHotKeyWidth = 170;

} // namespace

ShortcutKeyEdit::ShortcutKeyEdit(QWidget *parent)
    : QKeySequenceEdit(parent)
{
    // The clear button lets the user blank a row, which shortcutCode() then reports as 0, meaning
    // none.
    setClearButtonEnabled(true);
}

int ShortcutKeyEdit::shortcutCode() const
{
    // 0 for an empty sequence or one that no code can hold, for example one using Meta.
    return keySequenceToShortcut(keySequence());
}

// Modifiers alone are swallowed. A real key is passed to QKeySequenceEdit, and the result is then
// cut to its first combination or refused. For example, Ctrl+F9 is kept as code 0x4078.
void ShortcutKeyEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_unknown:
        // A modifier alone would start a new recording and blank the combination held so far,
        // which a refused key then could not bring back.
        event->accept();
        return;
    default:
        break;
    }
    // Saved before the base class records, so that an empty or unstorable result can be undone.
    const QKeySequence before = keySequence();
    QKeySequenceEdit::keyPressEvent(event);
    const QKeySequence recorded = keySequence();
    if (recorded.isEmpty()) {
        setKeySequence(before);
        return;
    }
    // The stored code holds one combination, so the recording stops at the first; setting the
    // sequence ends it.
    const QKeySequence first(recorded[0]);
    setKeySequence(keySequenceToShortcut(first) != 0 ? first : before);
    // Signalled here so that listeners see the single combination as final at once.
    emit editingFinished();
}

// A single '&' is dropped and "&&" becomes one '&', so "&File && Save" shows "File & Save". A lone
// '&' at the end is dropped.
QString captionWithoutAccelerators(const QString &caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) {
            shown += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
            shown += QLatin1Char('&');
            ++i;
        }
    }
    return shown;
}

TShortcutForm::TShortcutForm(const std::vector<QAction *> &actions, int Scale1, int Scale2, QWidget *parent)
    : QDialog(parent)
    , m_Scale1(Scale1)
    , m_Scale2(Scale2)
{
    Q_ASSERT(actions.size() == std::size_t(kShortcutCount));
    setObjectName(QStringLiteral("ShortcutForm"));
    setWindowTitle(QStringLiteral("Menu shortcuts"));

    Introduction = new QLabel(
        QStringLiteral("This feature enables you to review or change any of the shortcut keys used to access the "
                       "major menu options in Orrindel.  Select any of the options below and then press the key "
                       "combination you'd like to use as a keyboard shortcut to that menu item."),
        this);
    Introduction->setObjectName(QStringLiteral("Introduction"));
    Introduction->setWordWrap(true);

    // The row widget is handed to the scroll area further down, which takes it as its child.
    // Column 0 takes the spare width, and column 1 keeps room for the key editor.
    auto *lines = new QWidget;
    lines->setObjectName(QStringLiteral("Lines"));
    auto *grid = new QGridLayout(lines);
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(1, scaled(kHotKeyWidth));
    int row = 0;
    std::size_t next = 0;
    for (const Heading &heading : kHeadings) {
        auto *title = new QLabel(QString::fromLatin1(heading.text), lines);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        // A gap of 6 design pixels goes before every heading except the first.
        if (row > 0)
            grid->setRowMinimumHeight(row++, scaled(6));
        grid->addWidget(title, row++, 0, 1, 2);
        // The guard on `next` stops at the end of the actions even when the headings promise more
        // rows.
        for (int i = 0; i < heading.lines && next < actions.size(); ++i, ++next) {
            tlineitem line;
            line.LAction = actions[next];
            // A null action shows an empty caption and no shortcut. PlainText keeps a caption from
            // being read as rich text.
            line.LLabel = new QLabel(captionWithoutAccelerators(line.LAction ? line.LAction->text() : QString()), lines);
            line.LLabel->setTextFormat(Qt::PlainText);
            line.LHotKey = new ShortcutKeyEdit(lines);
            line.LHotKey->setObjectName(QStringLiteral("HotKey%1").arg(next));
            if (line.LAction)
                line.LHotKey->setKeySequence(line.LAction->shortcut());
            grid->addWidget(line.LLabel, row, 0);
            grid->addWidget(line.LHotKey, row, 1);
            ++row;
            LineList.push_back(line);
        }
    }

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("LinesArea"));
    scroll->setWidget(lines);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Introduction);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    fitToScreen(lines);
}

// The product is taken in 64 bits before dividing, then truncated: 170 at 3/2 gives 255.
int TShortcutForm::scaled(int designed) const
{
    return int(qint64(designed) * m_Scale1 / m_Scale2);
}

// As tall as the lines need, or as the screen allows, then the lines scroll; centred on the
// window that opened it.
void TShortcutForm::fitToScreen(QWidget *lines)
{
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    // A fixed 800 by 600 area is used when no screen can be found.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);

    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The width is the larger of the design width and the rows' own width plus a scroll bar and
    // both side margins.
    const int width = std::max(scaled(kDesignWidth), lines->sizeHint().width() + scrollBar + 2 * layout()->contentsMargins().left());
    // Fixing the introduction's width before activate() lets its word-wrapped height count in the
    // size hints read next.
    Introduction->setMinimumWidth(width - 2 * layout()->contentsMargins().left());
    layout()->activate();
    // The chrome is everything except the rows: the introduction, the buttons and the spacing,
    // taken as the dialog's hint minus the scroll area's hint.
    const int chrome = sizeHint().height() - findChild<QScrollArea *>()->sizeHint().height();
    // Room for the title bar and the frame the window manager adds.
    const int room = available.height() - scaled(60);
    const int height = std::min(chrome + lines->sizeHint().height() + 4, room);
    // The height never drops below the chrome plus 100 design pixels, so a few rows stay visible
    // on a short screen.
    resize(std::min(width, available.width()), std::max(height, chrome + scaled(100)));

    const QRect centreOn = owner ? owner->frameGeometry() : available;
    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(centreOn.center());
    // The std::max keeps clamp's upper bound at or above its lower bound when the dialog is taller
    // than the screen; it then sits at the top.
    placed.moveTop(std::clamp(placed.top(), available.top(), std::max(available.top(), available.bottom() - placed.height() - scaled(40))));
    placed.moveLeft(std::clamp(placed.left(), available.left(), std::max(available.left(), available.right() - placed.width())));
    move(placed.topLeft());
}

// Positions with no row stay 0, so the array always has the table's length.
std::array<int, kShortcutCount> TShortcutForm::shortcutCodes() const
{
    std::array<int, kShortcutCount> codes{};
    for (std::size_t i = 0; i < LineList.size() && i < codes.size(); ++i)
        codes[i] = LineList[i].LHotKey->shortcutCode();
    return codes;
}
