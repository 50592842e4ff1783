// The Minguo converter: a list of the Minguo years 1 to 99, each with its numeral glyphs, its
// western year and the issuing state; the chosen year drawn large between the year sign and
// the state's name, as the coins write it.
#pragma once

#include "tools/ui/converter_window.h"

#include <QImage>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

class TTaiwanForm : public TConverterWindow
{
    Q_OBJECT
public:
    TTaiwanForm(const ConverterHost &host, QWidget *owner);
    ~TTaiwanForm() override;

    QFrame *Panel3 = nullptr; // the year sign, left
    QLabel *Image3 = nullptr;
    QFrame *Panel2 = nullptr; // the chosen year
    QLabel *Image1 = nullptr;
    QFrame *Panel1 = nullptr; // the state's name, right
    QLabel *Image2 = nullptr;
    QListWidget *YearBox = nullptr;
    QPushButton *BitBtn1 = nullptr; // OK

    void YearBoxClick();
    void DrawMinguoYear(int m);

    // The pictures as drawn, at their images' sizes.
    const QImage &yearPicture() const { return m_image1; }
    const QImage &headingPicture() const { return m_image2; }
    const QImage &signPicture() const { return m_image3; }

private:
    void createWidgets();
    void FormCreate();

    QImage m_image1;
    QImage m_image2;
    QImage m_image3;
};
