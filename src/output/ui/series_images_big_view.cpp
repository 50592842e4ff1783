/*
 * Lays out the big picture panel by hand instead of with a layout. The upward file label sits on
 * the left at its preferred width, the picture fills the rest, and the size view's picker and
 * legend button float in the top right corner. The constructor hides the label and those controls.
 * applyTexts and each resize place everything again, and the event filter turns a double click on
 * the label into the labelDoubleClicked signal.
 */
#include "output/ui/series_images_big_view.h"

#include "platform/image/ui/mouse_image.h"
#include "platform/image/ui/vertical_label.h"

#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
constexpr int kControlsMargin = 6;
}

BigImagePanel::BigImagePanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ImagePanel"));
    setAutoFillBackground(true);
    BigLabel = new VerticalLabel(this);
    BigLabel->setObjectName(QStringLiteral("BigLabel"));
    // The panel filters the label's events so that a double click on it reaches eventFilter.
    BigLabel->installEventFilter(this);
    BigLabel->hide();
    BigImage = new TMouseImage(this);
    BigImage->setObjectName(QStringLiteral("BigImage"));
    StackPickerBox = new QComboBox(this);
    StackPickerBox->setObjectName(QStringLiteral("StackPickerBox"));
    // Three blank entries are made here because applyTexts renames them by index 0 to 2 and needs
    // them to exist.
    StackPickerBox->addItems({QString(), QString(), QString()});
    ShowLegendButton = new QPushButton(this);
    ShowLegendButton->setObjectName(QStringLiteral("ShowLegendButton"));
    showSizeControls(false);
}

void BigImagePanel::applyTexts(const QString &australia, const QString &euro, const QString &unitedStates,
                               const QString &legend)
{
    // Renaming entries could make the picker emit its change signals; the blocker keeps it quiet
    // while the texts change.
    const QSignalBlocker quiet(StackPickerBox);
    StackPickerBox->setItemText(0, australia);
    StackPickerBox->setItemText(1, euro);
    StackPickerBox->setItemText(2, unitedStates);
    ShowLegendButton->setText(legend);
    // New captions change the controls' size hints, so everything is placed again.
    layOut();
}

void BigImagePanel::showSizeControls(bool shown)
{
    StackPickerBox->setVisible(shown);
    ShowLegendButton->setVisible(shown);
    if (shown) {
        // The controls are raised above the picture, which covers the same corner as a sibling
        // widget.
        StackPickerBox->raise();
        ShowLegendButton->raise();
    }
}

void BigImagePanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void BigImagePanel::layOut()
{
    const int labelWidth = BigLabel->sizeHint().width();
    BigLabel->setGeometry(0, 0, labelWidth, height());
    // The max with 0 keeps the picture's width from going negative when the panel is narrower than
    // the label.
    BigImage->setGeometry(labelWidth, 0, std::max(0, width() - labelWidth), height());
    // The size view's controls sit in the picture's top right corner.
    const QSize picker = StackPickerBox->sizeHint();
    const QSize legend = ShowLegendButton->sizeHint();
    const int right = width() - kControlsMargin;
    StackPickerBox->setGeometry(right - picker.width(), kControlsMargin, picker.width(), picker.height());
    // The legend button goes below the picker, one margin apart: with a margin of 6 and a picker
    // 24 high, its top is 6 * 2 + 24 = 36.
    ShowLegendButton->setGeometry(right - legend.width(), kControlsMargin * 2 + picker.height(), legend.width(),
                                  legend.height());
}

bool BigImagePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == BigLabel && event->type() == QEvent::MouseButtonDblClick) {
        emit labelDoubleClicked();
        // Returning true consumes the double click, so the label does not get it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
