#include "frame/epic_message.h"

#include "platform/image/picture.h"
#include "platform/widgets/window_placement.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace {

// Design sizes, before screen scaling.
constexpr int kClientWidth = 330;
constexpr int kClientHeight = 255;
constexpr int kPictureColumnWidth = 100;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 22;
constexpr int kMinimumLabelHeight = 64;
constexpr qreal kFontPoints = 8;
// Spacing of the layout, in pixels as they are.
constexpr int kTextBorder = 8;
constexpr int kRowGap = 4;
constexpr int kMargin = 8;
constexpr int kPairGap = 4;
constexpr int kTripleGap = 10;
constexpr int kBorder = 1;         // the dialog border drawn around the window
constexpr int kCaptionPadding = 3; // above and below the title

// Messages separate their lines with a carriage return; the label breaks lines at "\n".
QString displayText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void makeWhite(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

TEpicMessage::TEpicMessage(int Scale1, int Scale2, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_scale1(Scale1)
    , m_scale2(Scale2 > 0 ? Scale2 : 1)
{
    setWindowTitle(QStringLiteral("Orrindel"));
    setModal(true);

    QFont textFont(QStringLiteral("Arial"));
    textFont.setPointSizeF(kFontPoints * m_scale1 / m_scale2);
    QFont buttonFont = textFont;
    buttonFont.setBold(true);

    CaptionBar = new QLabel(windowTitle(), this);
    CaptionBar->setObjectName(QStringLiteral("CaptionBar"));
    QFont captionFont = textFont;
    captionFont.setBold(true);
    CaptionBar->setFont(captionFont);
    CaptionBar->setAlignment(Qt::AlignCenter);
    CaptionBar->setAutoFillBackground(true);
    QPalette captionColours = CaptionBar->palette();
    captionColours.setColor(QPalette::Window, captionColours.color(QPalette::Active, QPalette::Highlight));
    captionColours.setColor(QPalette::WindowText, captionColours.color(QPalette::Active, QPalette::HighlightedText));
    CaptionBar->setPalette(captionColours);
    CaptionBar->installEventFilter(this);
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    makeWhite(ClientArea);
    placeClientArea(scaled(kClientWidth), scaled(kClientHeight));

    Panel1 = new QWidget(ClientArea);
    Panel1->setGeometry(0, 0, scaled(kPictureColumnWidth), ClientArea->height());
    makeWhite(Panel1);
    ImageScrollBox1 = new QLabel(Panel1);
    ImageScrollBox1->setAlignment(Qt::AlignCenter);
    makeWhite(ImageScrollBox1);
    Panel3 = new QWidget(Panel1);
    makeWhite(Panel3);

    Panel2 = new QWidget(ClientArea);
    makeWhite(Panel2);
    Label1 = new QLabel(Panel2);
    Label1->setFont(textFont);
    Label1->setTextFormat(Qt::PlainText); // ampersands and angle brackets show as they are
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QPalette textPalette = Label1->palette();
    textPalette.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(textPalette);

    const auto makeButton = [&](const QString &caption, int result) {
        auto *button = new QPushButton(caption, ClientArea);
        button->setFont(buttonFont);
        button->resize(scaled(kButtonWidth), scaled(kButtonHeight));
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        return button;
    };
    Button1 = makeButton(QString(), EpicButton1);
    Button2 = makeButton(QString(), EpicButton2);
    Button3 = makeButton(QString(), EpicButton3);
    CancelBtn = makeButton(QStringLiteral("Cancel"), EpicCancel);

    AskBox2 = new QCheckBox(QStringLiteral("Don't ask me to confirm this each time"), ClientArea);
    AskBox2->setFont(textFont);
}

int TEpicMessage::execute(const EpicMessageRequest &request, const QString &askCaption,
                          const QString &picturePath)
{
    prepare(request, askCaption, picturePath);
    raise();
    activateWindow();
    return exec();
}

void TEpicMessage::prepare(const EpicMessageRequest &request, const QString &askCaption,
                           const QString &picturePath)
{
    Panel1->resize(scaled(kClientWidth) / 4, Panel1->height());

    Label1->setText(displayText(request.Messagetext));
    CancelBtn->setHidden(!request.ShowCancel);
    AskBox2->setHidden(!request.ShowAsk);
    AskBox2->setChecked(false);
    AskBox2->setText(askCaption);

    const std::pair<QPushButton *, const QString *> buttons[] = {
        {Button1, &request.button1}, {Button2, &request.button2}, {Button3, &request.button3}};
    for (const auto &[button, caption] : buttons) {
        button->setText(*caption);
        button->setHidden(!EpicMessageRequest::isShownCaption(*caption));
    }

    m_picture = QImage();
    ImageScrollBox1->clear();
    // The same reader as the series pictures: what they show, the message shows.
    Picture loaded;
    QString error;
    if (!picturePath.trimmed().isEmpty() && loadPicture(picturePath, loaded, error))
        m_picture = loaded.image;
    Showimage = !m_picture.isNull();
}

void TEpicMessage::FormShow()
{
    const int clientWidth = scaled(kClientWidth);
    const int columnWidth = Panel1->width();
    const int buttonWidth = scaled(kButtonWidth);
    const int buttonHeight = scaled(kButtonHeight);
    Panel1->setHidden(!Showimage);

    // The text panel takes what the picture column leaves.
    const int panelLeft = Showimage ? columnWidth : 0;
    const int panelWidth = clientWidth - panelLeft;
    const int labelWidth = panelWidth - 2 * kTextBorder;
    const int labelHeight = std::max(scaled(kMinimumLabelHeight), Label1->heightForWidth(labelWidth));
    Label1->setGeometry(kTextBorder, kTextBorder, labelWidth, labelHeight);

    // The picture takes a square as wide as its column.
    int rowTop = kTextBorder + labelHeight + kRowGap;
    if (Showimage)
        rowTop = std::max(rowTop, columnWidth + kRowGap);

    QList<QPushButton *> shown;
    for (QPushButton *button : {Button1, Button2, Button3}) {
        if (!button->isHidden())
            shown.append(button);
    }
    const int middle = clientWidth / 2;
    if (shown.size() == 1) {
        shown[0]->move(panelLeft + (panelWidth - buttonWidth) / 2, rowTop);
    } else if (shown.size() == 2) {
        shown[0]->move(middle - kPairGap - buttonWidth, rowTop);
        shown[1]->move(middle + kPairGap, rowTop);
    } else if (shown.size() == 3) {
        const int centreLeft = middle - buttonWidth / 2 - 2;
        shown[0]->move(centreLeft - kTripleGap - buttonWidth, rowTop);
        shown[1]->move(centreLeft, rowTop);
        shown[2]->move(centreLeft + buttonWidth + kTripleGap, rowTop);
    }

    // Cancel and the check box go below the button row; no caller asks for both, but should
    // one do so they stack rather than overlap.
    int bottom = rowTop + buttonHeight + kMargin;
    if (!CancelBtn->isHidden()) {
        CancelBtn->move((clientWidth - buttonWidth) / 2, bottom);
        bottom += buttonHeight + kMargin;
    }
    if (!AskBox2->isHidden()) {
        AskBox2->adjustSize();
        AskBox2->move((clientWidth - AskBox2->width()) / 2, bottom);
        bottom += AskBox2->height() + kMargin;
    }
    placeClientArea(clientWidth, bottom);

    Panel1->setGeometry(0, 0, columnWidth, bottom);
    const int fillerHeight = std::max(0, bottom - columnWidth - kMargin);
    Panel3->setGeometry(0, bottom - fillerHeight, columnWidth, fillerHeight);
    ImageScrollBox1->setGeometry(0, 0, columnWidth, bottom - fillerHeight);
    if (Showimage) {
        ImageScrollBox1->setPixmap(QPixmap::fromImage(
            m_picture.scaledToWidth(columnWidth, Qt::SmoothTransformation)));
    }
    Panel2->setGeometry(panelLeft, 0, panelWidth, bottom);
    for (QWidget *widget : {static_cast<QWidget *>(Button1), static_cast<QWidget *>(Button2),
                            static_cast<QWidget *>(Button3), static_cast<QWidget *>(CancelBtn),
                            static_cast<QWidget *>(AskBox2)})
        widget->raise();

    // Centred on the main window, where the user is looking, and kept on its screen.
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *shownOn = owner && owner->isVisible() ? owner->screen() : screen();
    if (shownOn) {
        QRect placed(QPoint(0, 0), frameGeometry().size());
        placed.moveCenter(owner && owner->isVisible() ? owner->frameGeometry().center()
                                                       : shownOn->availableGeometry().center());
        placed = keepOnScreen(placed, shownOn->availableGeometry());
        move(placed.topLeft());
    }
}

void TEpicMessage::reject()
{
    if (!CancelBtn->isHidden())
        done(EpicCancel);
}

void TEpicMessage::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TEpicMessage::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    const QScreen *shownOn = screen();
    if (!isVisible() || !shownOn)
        return;
    const QRect frame = frameGeometry();
    const QRect kept = keepOnScreen(frame, shownOn->geometry());
    if (kept != frame)
        move(kept.topLeft());
}

void TEpicMessage::placeClientArea(int clientWidth, int clientHeight)
{
    const int captionHeight = CaptionBar->sizeHint().height() + 2 * kCaptionPadding;
    CaptionBar->setGeometry(kBorder, kBorder, clientWidth, captionHeight);
    ClientArea->setGeometry(kBorder, kBorder + captionHeight, clientWidth, clientHeight);
    setFixedSize(clientWidth + 2 * kBorder, captionHeight + clientHeight + 2 * kBorder);
}

void TEpicMessage::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // The dialog border around title bar and client area.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TEpicMessage::eventFilter(QObject *watched, QEvent *event)
{
    // The window is moved by its title bar, as a framed window is.
    if (watched == CaptionBar) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *press = static_cast<QMouseEvent *>(event);
            if (press->button() == Qt::LeftButton) {
                m_dragging = true;
                m_dragOffset = press->globalPosition().toPoint() - frameGeometry().topLeft();
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (m_dragging) {
                move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_dragOffset);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int TEpicMessage::scaled(int designed) const
{
    return static_cast<int>(static_cast<qint64>(designed) * m_scale1 / m_scale2);
}
