// The report bin's symbol on the coin editor: the caption "Report Bin" centred over the bin
// picture and the count below it. All three take a coin dragged from the coin grid and a click.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;

class BinSymbolPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDesignPictureSize = 40;

    explicit BinSymbolPanel(QWidget *parent = nullptr);

    void setScreenFactor(int Scale1, int Scale2);
    int pictureSize() const { return m_pictureSize; }

    QLabel *Image4 = nullptr;   // the bin picture
    QLabel *BinLabel = nullptr; // the count
    QLabel *Label38 = nullptr;  // the caption, two lines

    struct Handlers {
        std::function<bool(QObject *source)> dragOver; // whether a drag may drop here
        std::function<void()> dropped;
        std::function<void()> clicked;
    };
    void setHandlers(Handlers handlers) { m_handlers = std::move(handlers); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Handlers m_handlers;
    int m_pictureSize = kDesignPictureSize;
};
