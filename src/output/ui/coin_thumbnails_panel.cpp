/*
 * Builds the thumbnail panel's toggle button, two text panels and two image views once, then
 * places them all from a ThumbnailLayout computed elsewhere. The constructor applies a first
 * layout straight away, and each later applyLayout sets the frame's width, the button's text and
 * height, and the four child rectangles in one pass. An empty obverse rectangle counts as closed:
 * the text panels are hidden, and so are both views.
 */
#include "output/ui/coin_thumbnails_panel.h"

#include "platform/image/ui/mouse_image.h"

#include <QLabel>
#include <QPushButton>

namespace {

QLabel *textPanel(QWidget *parent, const char *name)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAlignment(Qt::AlignCenter);
    panel->setWordWrap(true);
    panel->setFrameShape(QFrame::StyledPanel);
    return panel;
}

TMouseImage *view(QWidget *parent, const char *name)
{
    // Views start hidden, and applyLayout never shows them.
    auto *made = new TMouseImage(parent);
    made->setObjectName(QString::fromLatin1(name));
    made->hide();
    return made;
}

} // namespace

CoinThumbnailPanel::CoinThumbnailPanel(int buttonWidth, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("ThumbnailPanel"));
    setContentsMargins(0, 0, 0, 0);
    ThumNailExpBtn = new QPushButton(QStringLiteral("<"), this);
    ThumNailExpBtn->setObjectName(QStringLiteral("ThumNailExpBtn"));
    ThumNailExpBtn->setFixedWidth(buttonWidth);
    ThumNailExpBtn->setFocusPolicy(Qt::NoFocus);
    ThumNailExpBtn->setStyleSheet(QStringLiteral("padding: 0px;"));
    Panel22 = textPanel(this, "Panel22");
    Panel23 = textPanel(this, "Panel23");
    ImageScrollBox2 = view(this, "ImageScrollBox2");
    ImageScrollBox3 = view(this, "ImageScrollBox3");
    applyLayout(layoutThumbnails(false, 0, buttonWidth));
}

int CoinThumbnailPanel::buttonWidth() const
{
    return ThumNailExpBtn->width();
}

int CoinThumbnailPanel::clientHeight() const
{
    return contentsRect().height();
}

void CoinThumbnailPanel::applyLayout(const ThumbnailLayout &layout)
{
    const QMargins frame = contentsMargins();
    // Layout rectangles are in client coordinates, so the frame's margins are added to the width
    // and used as the offset of every child.
    setFixedWidth(layout.clientWidth + frame.left() + frame.right());
    ThumNailExpBtn->setText(layout.buttonText);
    ThumNailExpBtn->setGeometry(frame.left(), frame.top(), buttonWidth(), clientHeight());
    const bool open = !layout.obverse.isEmpty();
    const QPoint origin(frame.left(), frame.top());
    Panel22->setGeometry(layout.obverse.translated(origin));
    Panel23->setGeometry(layout.reverse.translated(origin));
    ImageScrollBox2->setGeometry(layout.obverse.translated(origin));
    ImageScrollBox3->setGeometry(layout.reverse.translated(origin));
    Panel22->setVisible(open);
    Panel23->setVisible(open);
    // An open layout leaves each view shown or hidden as it was, over its text panel; only closing
    // hides the views.
    if (!open) {
        ImageScrollBox2->hide();
        ImageScrollBox3->hide();
    }
}
