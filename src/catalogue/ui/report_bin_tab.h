// The reports page's "Report bin" tab: the bin's coins in order with their pictures, reordered
// by dragging, removed, emptied, and the jump to a coin; and the choice whether reports take the
// bin's coins or the selected series'.
#pragma once

#include "catalogue/coin_list.h" // Translator

#include <QImage>
#include <QWidget>

#include <functional>

class BinGridModel;
class BinGridView;
class MainData;
class QLabel;
class QPushButton;
class QRadioButton;
struct tCoinInfo;

// What the tab asks of the main window.
struct ReportBinTabHost {
    MainData *data = nullptr;
    Translator translate;
    std::function<void()> binChanged;          // the window's bin display update
    std::function<void(tCoinInfo *)> goToCoin; // the coins page with this coin current
    std::function<void()> aimTimer1;           // the shared timer at BinScrollTimer, 250 ms
    std::function<void()> stopTimer1;
};

class ReportBinTab : public QWidget
{
    Q_OBJECT
public:
    ReportBinTab(ReportBinTabHost host, QWidget *parent = nullptr);

    void applyTexts();
    void setScreenFactor(int Scale1, int Scale2);

    BinGridView *BinGrid = nullptr;
    BinGridModel *binModel = nullptr;
    QLabel *BinCountLabel = nullptr;
    QWidget *Panel15 = nullptr;
    QPushButton *BitBtn7 = nullptr; // Empty bin
    QPushButton *BitBtn8 = nullptr; // Remove from bin
    QPushButton *BitBtn9 = nullptr; // Go to this coin
    QWidget *BinImagePanel = nullptr;
    QLabel *BinImage = nullptr;
    QLabel *NoImagePanel = nullptr; // "No image attached"
    QRadioButton *RadioButton1 = nullptr; // the bin's coins in reports
    QRadioButton *RadioButton2 = nullptr; // the selected series' coins in reports
    int BinGridDragRow = -1;

    // Whether reports take only the bin's coins.
    bool reportOnBin() const;
    // The reports page opens with coins in the bin: the picture panel square, the first row
    // current and its picture shown.
    void showBin();
    // The picture shown, or a null image for the empty panel.
    QImage shownPicture() const { return m_picture; }

    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void BinGridClick();
    void BinGridMouseDown(int row);
    bool BinGridDragOver(QObject *source, int row) const;
    void BinGridDragDrop(int row);
    void BinGridEndDrag();
    void BinScrollTimer();
    void Panel15Resize();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setCurrentRow(int row);
    int currentRow() const;
    void showPicture(const QString &storedPath);
    void fitPicture();
    void makeImagePanelSquare();

    ReportBinTabHost m_host;
    QImage m_picture;
};
