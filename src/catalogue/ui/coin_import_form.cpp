/*
 * Runs a modal import: once the dialog is first shown, the decoded file text goes to a
 * CoinImportReader and is read in timer turns of at most kTurnMilliseconds each. Each turn lists
 * accepted lines in Memo1 and rejected ones in Memo2, and updates the counters from the reader's
 * own counts. Read coins collect in ImportList. OK is enabled only after the last line when
 * nothing was cancelled, and it passes the list to acceptImportedCoins and then to the caller's
 * AcceptedSteps. Cancel, Escape or the close box set CloseNow, stop the turns and empty the list.
 */
#include "catalogue/ui/coin_import_form.h"

#include "collection/coin_import_file.h"

#include <QBoxLayout>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kImporting = QStringLiteral("Importing ");

QString importedLabel(int count)
{
    return QStringLiteral("Coins imported: ") + QString::number(count);
}

QString rejectedLabel(int count)
{
    return QStringLiteral("Coins rejected:") + QString::number(count);
}

// Caps a listed line at kShownLineLength characters plus an ellipsis, so a 1500-character line
// shows as its first 1000 characters and "…", 1001 in all.
QString shownLine(const QString &text)
{
    if (text.size() <= TImportForm::kShownLineLength)
        return text;
    return text.left(TImportForm::kShownLineLength) + QChar(0x2026);
}

} // namespace

TImportForm::TImportForm(MainData &data, QString text, const Options &options, double factor,
                         AcceptedSteps accepted, QWidget *owner)
    : QDialog(owner)
    , m_data(data)
    , m_text(std::move(text))
    , m_options(options)
    , m_accepted(std::move(accepted))
{
    setObjectName(QStringLiteral("ImportForm"));
    setModal(true);
    // Truncates toward zero: with factor 1.5 the designed 75 becomes 112.
    const auto scaled = [factor](int designed) { return int(designed * factor); };

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(scaled(8), scaled(8), scaled(8), scaled(8));
    column->setSpacing(scaled(6));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    column->addWidget(Label1);

    const auto memo = [this](const char *name) {
        auto *made = new QPlainTextEdit(this);
        made->setObjectName(QString::fromLatin1(name));
        made->setReadOnly(true);
        made->setLineWrapMode(QPlainTextEdit::NoWrap);
        made->setUndoRedoEnabled(false);
        return made;
    };
    // The stretch factors below give the read list three parts of the spare height to the rejected
    // list's two.
    Memo1 = memo("Memo1");
    // Both counters start without the blank that the imported count takes once coins come.
    Label2 = new QLabel(QStringLiteral("Coins imported:0"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Memo2 = memo("Memo2");
    Label3 = new QLabel(rejectedLabel(0), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    column->addWidget(Memo1, 3);
    column->addWidget(Label2);
    column->addWidget(Memo2, 2);
    column->addWidget(Label3);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // OK stays disabled until finishReading. Cancel is not an auto-default, so Enter only ever
    // goes to OK.
    BitBtn2->setEnabled(false);
    BitBtn2->setDefault(true);
    BitBtn1->setAutoDefault(false);
    for (QPushButton *button : {BitBtn1, BitBtn2}) {
        button->setMinimumWidth(scaled(75));
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TImportForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TImportForm::BitBtn2Click);

    m_turns = new QTimer(this);
    // An interval of 0 runs the next turn as soon as the pending events are handled, so painting
    // and the Cancel click get in between turns.
    m_turns->setInterval(0);
    connect(m_turns, &QTimer::timeout, this, &TImportForm::readTurn);

    resize(scaled(600), scaled(440));
    setMinimumSize(scaled(360), scaled(260));
    // Laid out now, so Label1 has its width when the caller fits the path to it.
    column->activate();
}

TImportForm::~TImportForm() = default;

void TImportForm::setFileLabel(const QString &shortenedPath)
{
    // A shortened path starts with its own blank.
    const bool blank = shortenedPath.startsWith(u' ');
    // kImporting ends in a blank. If the path brings its own blank, that one is dropped, so "
    // C:\f.qvi" gives "Importing C:\f.qvi" with a single blank.
    Label1->setText(kImporting.chopped(blank ? 1 : 0) + shortenedPath);
    setWindowTitle(Label1->text());
}

int TImportForm::pathRoom() const
{
    // Width of Label1 less the width of "Importing " in Label1's bold font, never below 0.
    return std::max(0, Label1->width() - QFontMetrics(Label1->font()).horizontalAdvance(kImporting));
}

bool TImportForm::reading() const
{
    return m_turns->isActive();
}

void TImportForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later shows, for example after the dialog is hidden, never start the reading a second time.
    if (m_activated)
        return;
    m_activated = true;
    // Once shown and painted; the reading then runs in turns of the dialog's own loop.
    QTimer::singleShot(0, this, &TImportForm::FormActivate);
}

void TImportForm::FormActivate()
{
    // Paints at once, before the first turn takes the event loop's time.
    repaint();
    OpenImport();
}

void TImportForm::OpenImport()
{
    // A second call, or a call after Cancel, does nothing. The text is moved into the reader, and
    // the clear leaves m_text in a known empty state.
    if (m_reader || CloseNow)
        return;
    m_reader = std::make_unique<CoinImportReader>(m_data, std::move(m_text), m_options.today);
    m_text.clear();
    m_turns->start();
}

void TImportForm::readTurn()
{
    QElapsedTimer turn;
    turn.start();
    QStringList read;
    QStringList rejected;
    // Stops at the end of input, on Cancel, or once this turn has run 10 ms. Each new line is
    // appended to a local list, so a turn makes one append per memo however many lines it read.
    while (!m_reader->atEnd() && !CloseNow && turn.elapsed() < kTurnMilliseconds) {
        CoinImportReader::Line line = m_reader->readNextLine();
        if (line.coin) {
            read.append(shownLine(line.text));
            ImportList.push_back(std::move(line.coin));
        } else {
            rejected.append(shownLine(line.text));
        }
    }
    if (!read.isEmpty()) {
        Memo1->appendPlainText(read.join(u'\n'));
        Label2->setText(importedLabel(m_reader->importedCount()));
    }
    if (!rejected.isEmpty()) {
        Memo2->appendPlainText(rejected.join(u'\n'));
        Label3->setText(rejectedLabel(m_reader->rejectedCount()));
    }
    // Also runs on the turn that finds CloseNow set, so the timer never keeps firing after Cancel.
    if (m_reader->atEnd() || CloseNow)
        finishReading();
}

void TImportForm::finishReading()
{
    m_turns->stop();
    BitBtn1->setEnabled(true);
    // OK only when the reading ended on its own.
    BitBtn2->setEnabled(!CloseNow);
}

void TImportForm::BitBtn1Click()
{
    CloseNow = true;
    // Called from inside a turn, this stops the following turns. The reader keeps whatever it had
    // not read.
    m_turns->stop();
    BitBtn2->setEnabled(false);
    // Nothing read reaches the collection.
    ImportList.clear();
    // Calls the base reject, not the override below, which would call back into this method
    // without end.
    QDialog::reject();
}

void TImportForm::reject()
{
    BitBtn1Click();
}

void TImportForm::BitBtn2Click()
{
    // The guards and the disabling below make a second click, or a click while lines are still
    // read, do nothing.
    if (!BitBtn2->isEnabled() || reading() || CloseNow)
        return;
    BitBtn2->setEnabled(false);
    const ImportAcceptance done = acceptImportedCoins(m_data, ImportList, m_options.ReuseItems, m_options.Autobin);
    if (m_accepted)
        m_accepted(done);
    accept();
}
