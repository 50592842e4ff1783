// The thumbnail panel right of the coin grid: a narrow toggle button, and while open the
// obverse and reverse of the current coin stacked beside it, each over a panel that says when
// there is no picture.
#pragma once

#include "output/coin_thumbnails.h"

#include <QFrame>

class QLabel;
class QPushButton;
class TMouseImage;

class CoinThumbnailPanel : public QFrame
{
    Q_OBJECT
public:
    explicit CoinThumbnailPanel(int buttonWidth, QWidget *parent = nullptr);

    // The panel's width and the views' places.
    void applyLayout(const ThumbnailLayout &layout);
    int buttonWidth() const;
    int clientHeight() const;

    QPushButton *ThumNailExpBtn = nullptr;
    TMouseImage *ImageScrollBox2 = nullptr; // obverse
    TMouseImage *ImageScrollBox3 = nullptr; // reverse
    QLabel *Panel22 = nullptr;
    QLabel *Panel23 = nullptr;
};
