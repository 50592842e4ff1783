/*
 * Builds the clean-up dialog, lays it out from fixed design sizes scaled by the host's screen
 * factor, and previews the selected file. setFiles fills the check list with every file checked.
 * Selecting a row leads through RzCheckList1Click to ShowImage, which reads the file only when it
 * differs from CurrImage. execute runs the dialog modally, unless a CleanupFormScript is alive; in
 * that case it hands the filled dialog to the script. Scripts nest as a stack through g_script and
 * each one's m_previous.
 */
#include "output/ui/picture_cleanup_form.h"

#include "platform/image/picture.h"
#include "platform/image/ui/image_scroll_box.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kDesignWidth = 560; // laid out for an 800 by 600 screen
// Design sizes at the scale 1:1; each is multiplied by Scale1 and divided by Scale2. With Scale1 4
// and Scale2 3 the dialog is 746 by 480, the fraction dropped.
constexpr int kDesignHeight = 360;
constexpr int kDesignMargin = 8;
constexpr int kDesignButtonWidth = 90;
constexpr int kDesignButtonHeight = 28;

// The innermost living script, or null. Each script's constructor pushes itself here and its
// destructor puts back the one it replaced.
CleanupFormScript *g_script = nullptr;

} // namespace

TCleanup_Form::TCleanup_Form(CleanupFormHost host, QWidget *parent)
    : QDialog(parent)
    , m_host(std::move(host))
{
    setObjectName(QStringLiteral("Cleanup_Form"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    RzCheckList1 = new QListWidget(this);
    RzCheckList1->setObjectName(QStringLiteral("RzCheckList1"));
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    ImageScrollBox1 = new TImageScrollBox(Panel2);
    ImageScrollBox1->setObjectName(QStringLiteral("ImageScrollBox1"));
    ImageScrollBox1->setScrollBarsShown(false); // always the whole picture
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // OK is the default button, so Enter accepts the dialog.
    BitBtn2->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    // Both signals lead to the preview. currentRowChanged covers keys and setCurrentRow, and
    // itemClicked covers a click on the row already current. Because ShowImage skips the file
    // already shown, a click that fires both still reads the file once.
    connect(RzCheckList1, &QListWidget::currentRowChanged, this, [this] { RzCheckList1Click(); });
    connect(RzCheckList1, &QListWidget::itemClicked, this, [this] { RzCheckList1Click(); });
    FormCreate();
}

TCleanup_Form::~TCleanup_Form() = default;

void TCleanup_Form::FormCreate()
{
    const auto translate = [this](const char *section, const char *key, const QString &english) {
        return m_host.translate ? m_host.translate(QString::fromLatin1(section), QString::fromLatin1(key), english)
                                : english;
    };
    setWindowTitle(translate("Cleanup", "Caption", QStringLiteral("Drive cleanup")));
    Label1->setText(translate("Cleanup", "Instruct",
                         QStringLiteral("The following image files where attached to coins in this collection but "
                                        "are no longer used.  If you there are any files in this list that you "
                                        "don't want Orrindel to delete, then remove the checkmark beside the "
                                        "file.")));
    BitBtn1->setText(translate("Quote", "Cancel", QStringLiteral("Cancel")));
    BitBtn2->setText(translate("Form", "OK", QStringLiteral("OK")));

    // A zero or negative factor falls back to 1, so the division is never by zero.
    const int s1 = m_host.Scale1 > 0 ? m_host.Scale1 : 1;
    const int s2 = m_host.Scale2 > 0 ? m_host.Scale2 : 1;
    // Fixed size, so the user cannot resize it; layOut then fits the children to it before the
    // dialog is centred.
    setFixedSize(kDesignWidth * s1 / s2, kDesignHeight * s1 / s2);
    layOut();
    // Centres the dialog on the available area of the parent's screen, or of the primary screen
    // when there is no parent.
    if (const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        move(room.center() - QPoint(width() / 2, height() / 2));
    }
}

void TCleanup_Form::layOut()
{
    const int s1 = m_host.Scale1 > 0 ? m_host.Scale1 : 1;
    const int s2 = m_host.Scale2 > 0 ? m_host.Scale2 : 1;
    // At 1:1 in a 560 by 360 dialog the buttons are 90 by 28 at y 324, Cancel at x 462 and OK to
    // its left at x 364.
    const int margin = kDesignMargin * s1 / s2;
    const int buttonWidth = kDesignButtonWidth * s1 / s2;
    const int buttonHeight = kDesignButtonHeight * s1 / s2;
    const int inner = width() - 2 * margin;

    // The instruction wraps to its width and stands 12 pixels taller than its text.
    Label1->setGeometry(margin, margin, inner, Label1->heightForWidth(inner) + 12);

    const int buttonTop = height() - margin - buttonHeight;
    BitBtn1->setGeometry(width() - margin - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    BitBtn2->setGeometry(BitBtn1->x() - margin - buttonWidth, buttonTop, buttonWidth, buttonHeight);

    // bottom() is the label's last pixel row, hence the +1 before the margin.
    const int top = Label1->geometry().bottom() + 1 + margin;
    // The preview's side is the height between the label and the buttons. It is kept at least 1,
    // so a label taller than the room cannot give a negative size.
    const int side = std::max(buttonTop - margin - top, 1);
    // The preview panel is as wide as it is high.
    Panel2->setGeometry(width() - margin - side, top, side, side);
    ImageScrollBox1->setGeometry(Panel2->rect());
    // The list takes the width left of the preview, less a margin on each side.
    RzCheckList1->setGeometry(margin, top, std::max(Panel2->x() - 2 * margin, 1), side);
    // Rescales the shown picture to the panel's new size.
    ImageScrollBox1->zoomToFullPage();
}

void TCleanup_Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void TCleanup_Form::setFiles(const QStringList &files)
{
    // CurrImage is not reset here, so a first file equal to the one last shown is not read again.
    RzCheckList1->clear();
    for (const QString &file : files) {
        auto *item = new QListWidgetItem(file, RzCheckList1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // An empty list selects nothing and leaves the preview as it was.
    if (RzCheckList1->count() > 0)
        RzCheckList1->setCurrentRow(0); // selects and shows the first
}

QStringList TCleanup_Form::checkedFiles() const
{
    QStringList checked;
    for (int row = 0; row < RzCheckList1->count(); ++row) {
        const QListWidgetItem *item = RzCheckList1->item(row);
        if (item->checkState() == Qt::Checked)
            checked << item->text();
    }
    return checked;
}

void TCleanup_Form::RzCheckList1Click()
{
    ShowImage();
}

void TCleanup_Form::ShowImage()
{
    const QListWidgetItem *item = RzCheckList1->currentItem();
    if (!item || item->text() == CurrImage)
        return;
    CurrImage = item->text();
    // Counts every read attempt, failed ones included, as it comes before loadPicture.
    ++loads;
    Picture picture;
    QString error;
    if (loadPicture(CurrImage, picture, error)) {
        ImageScrollBox1->setPicture(picture.image);
        ImageScrollBox1->zoomToFullPage();
        return;
    }
    // On failure the preview empties, but CurrImage keeps the failed file, so selecting it again
    // does not retry the read.
    ImageScrollBox1->clear();
    if (m_host.showNotice) {
        const QString text = m_host.translate ? m_host.translate(QStringLiteral("Quote"), QStringLiteral("Image not read"),
                                                                 QStringLiteral("The picture could not be read."))
                                              : QStringLiteral("The picture could not be read.");
        // The notice joins the message, the file and the loader's error text with carriage
        // returns.
        m_host.showNotice(text + QLatin1Char('\r') + CurrImage + QLatin1Char('\r') + error);
    }
}

bool TCleanup_Form::execute()
{
    // While a script is active the dialog is never shown. The script's counters and list are
    // updated, and its answer is returned, or false when it has none.
    if (CleanupFormScript *script = CleanupFormScript::active()) {
        ++script->shown;
        script->offered.clear();
        for (int row = 0; row < RzCheckList1->count(); ++row)
            script->offered << RzCheckList1->item(row)->text();
        return script->m_answer ? script->m_answer(*this) : false;
    }
    return exec() == QDialog::Accepted;
}

CleanupFormScript::CleanupFormScript(std::function<bool(TCleanup_Form &)> answer)
    : m_answer(std::move(answer))
    , m_previous(g_script)
{
    g_script = this;
}

CleanupFormScript::~CleanupFormScript()
{
    g_script = m_previous;
}

CleanupFormScript *CleanupFormScript::active()
{
    return g_script;
}
