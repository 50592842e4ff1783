// The main window: its widgets, the screen factor and the hints of the status bar.
#include "frame/main_form.h"

#include "catalogue/ui/coin_editor_panel.h"
#include "catalogue/ui/coin_grid_view.h"
#include "frame/event_hook.h"
#include "frame/live_spell.h"
#include "frame/screen_factor.h"
#include "output/report_pipelines.h"
#include "platform/widgets/work_in_turns.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The window as it was laid out for an 800 by 600 screen.
constexpr int kDesignClientWidth = 621;
constexpr int kDesignClientHeight = 493;
constexpr qreal kDesignFontPoints = 8;
} // namespace

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    m_data.addCollectionListener(this);
    createWidgets();
    FormCreate();
}

TMainForm::~TMainForm()
{
    // Nothing calls the window back once it goes: the application's events stop passing through
    // it, and the grid and the editor stop reporting to it before their widgets are freed.
    delete m_applicationHook;
    if (CoinGrid) {
        CoinGrid->disconnect(this);
        CoinGrid->selectionModel()->disconnect(this);
    }
    if (m_coinEditor)
        m_coinEditor->disconnect(this);
    m_data.removeCollectionListener(this);
    // The pages, with the models and views over the collection, go while the collection still
    // exists: the members are destroyed before the base class frees the child widgets.
    delete takeCentralWidget();
    // The pipelines listen to the collection, which goes before them.
    m_reportPipelines.reset();
}

void TMainForm::createWidgets()
{
    setWindowTitle(QStringLiteral("Orrindel"));
    resize(kDesignClientWidth, kDesignClientHeight);
    m_liveSpell = new LiveSpell(this);

    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createMenuBar(client);
    createPages();
    layout->addWidget(PageControl1, 1);
    setCentralWidget(client);

    // The status bar shares the row of the page tabs, so it is placed by hand (SetHelpPos).
    HelpBar = new QStatusBar(client);
    HelpBar->setSizeGripEnabled(false);
    HelpBar->setObjectName(QStringLiteral("HelpBar"));
    m_statusText = new QLabel(HelpBar);
    HelpBar->addWidget(m_statusText, 1);

    createFileMenu();
    createDisplayMenu();
    createToolsMenu();
    createEditMenus();

    m_applicationHook = installEventHook(
        qApp, [this](QObject *receiver, QEvent *event) { return ApplicationEvents1Message(receiver, event); }, this);
    // A menu's hint shows while the menu is open only.
    for (QMenu *menu : findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        connect(menu, &QMenu::aboutToHide, HelpBar, &QStatusBar::clearMessage);
    // Texts made from the language elsewhere (the caption, the hint shown) follow it too.
    language().addClient(this, [this] {
        applyFrameTexts();
        SetMainCaption();
        HelpBar->clearMessage();
    });
    applyFrameTexts();
    updateSaveMenuPictures();
    m_widgetsCreated = true;
}

int TMainForm::scaled(int designed) const
{
    return scaledBy(designed, Scale1, Scale2);
}

void TMainForm::ScaleToScreen()
{
    const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize size = shown ? shown->size() : QSize();
    const ScreenFactor factor = screenFactor(size.width(), size.height(), m_settings.NoResize);
    Scale1 = factor.Scale1;
    Scale2 = factor.Scale2;

    // The design type times the factor becomes the program's type: menus, the file dialogs and
    // every dialog made later are separate windows that do not take the main window's font.
    QFont scaledFont = font();
    scaledFont.setPointSizeF(kDesignFontPoints * factor.value());
    QApplication::setFont(scaledFont);
    setFont(scaledFont);
    VarietyPanel->setFixedWidth(scaled(250));
    EditorPanel->setMinimumHeight(scaled(212));
    Panel4->setFixedHeight(scaled(36));

    resize(scaled(kDesignClientWidth), scaled(kDesignClientHeight));
    OrgFormWidth = width();
    OrgFormHeight = height();
    setMinimumSize(OrgFormWidth, OrgFormHeight);
}

bool TMainForm::event(QEvent *event)
{
    // Hints of the control or menu item under the mouse go to the status bar.
    if (event->type() == QEvent::StatusTip) {
        if (HelpBar) {
            const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
            if (tip.isEmpty())
                HelpBar->clearMessage();
            else
                HelpBar->showMessage(tip);
        }
        return true;
    }
    return QMainWindow::event(event);
}

bool TMainForm::runInTurns(const std::function<bool(const QDeadlineTimer &)> &turn, const std::function<int()> &percent,
                           const QString &caption)
{
    const QString before = m_statusText->text();
    bool shown = false;
    const bool ended = WorkInTurns::run(turn, [&] {
        setStatusText(caption + u' ' + QString::number(percent()) + u'%');
        shown = true;
    });
    if (shown)
        setStatusText(before);
    return ended;
}

bool TMainForm::runOverRecordsInTurns(const std::function<bool(const QDeadlineTimer &)> &turn,
                                      const std::function<int()> &percent, const QString &caption)
{
    const quint64 started = m_recordsLeaving;
    bool leaving = false;
    const bool ended = runInTurns(
        [&](const QDeadlineTimer &deadline) {
            if (m_recordsLeaving != started) {
                leaving = true;
                return true; // the work ends here, unfinished
            }
            return turn(deadline);
        },
        percent, caption);
    return ended && !leaving;
}

void TMainForm::setStatusText(const QString &text)
{
    HelpBar->clearMessage();
    m_statusText->setText(text);
    // Long operations show their progress here before the event loop runs again; clearing the
    // text at a step's end waits for the next ordinary paint.
    if (!text.isEmpty())
        m_statusText->repaint();
}
