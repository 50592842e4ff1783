// The program's one message box: a picture column, the message, up to three answer buttons,
// an optional Cancel button and an optional "don't ask again" check box. It is made once and
// shown again for every message; callers go through TMainForm::ShowEpicMessage.
#pragma once

#include "frame/epic_message_seam.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QLabel;
class QPushButton;

class TEpicMessage : public QDialog
{
    Q_OBJECT
public:
    // Sizes and fonts are scaled by the main window's screen factor Scale1 / Scale2.
    TEpicMessage(int Scale1, int Scale2, QWidget *parent = nullptr);

    // Shows the message modally and returns the result of the button pressed (128 to 131).
    int execute(const EpicMessageRequest &request, const QString &askCaption, const QString &picturePath);

    // Puts the message, captions and picture in place; an empty or unreadable picture path
    // leaves the picture column out.
    void prepare(const EpicMessageRequest &request, const QString &askCaption, const QString &picturePath);
    // Lays the prepared message out and centres the window on its screen; runs on every show.
    void FormShow();

    // The window draws its own title bar: window managers that keep a close box on every framed
    // window would otherwise offer one, and the box has none. ClientArea holds everything below.
    QLabel *CaptionBar = nullptr;
    QWidget *ClientArea = nullptr;
    QWidget *Panel1 = nullptr;          // picture column
    QLabel *ImageScrollBox1 = nullptr;  // the picture
    QWidget *Panel3 = nullptr;          // filler below the picture
    QWidget *Panel2 = nullptr;          // text panel
    QLabel *Label1 = nullptr;           // the message
    QPushButton *Button1 = nullptr;     // 129
    QPushButton *Button2 = nullptr;     // 130
    QPushButton *Button3 = nullptr;     // 131
    QPushButton *CancelBtn = nullptr;   // 128
    QCheckBox *AskBox2 = nullptr;
    bool Showimage = false;

public slots:
    // Escape and a close request of the window manager both mean Cancel, and only while the
    // Cancel button is shown; otherwise the window stays, so every answer is one of its buttons.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int scaled(int designed) const;
    // The client area takes the given size; the title bar and the border go around it.
    void placeClientArea(int clientWidth, int clientHeight);

    int m_scale1;
    int m_scale2;
    QImage m_picture;
    QPoint m_dragOffset; // where the title bar was grabbed, from the window's corner
    bool m_dragging = false;
};
