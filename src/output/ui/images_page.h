// The Images page: the pictures of the coin on the coin grid's current row, with loading,
// saving, erasing, labelling, scanning, effects with one undo, zoom and printing.
#pragma once

#include "platform/image/picture.h"

#include <QWidget>

#include <functional>
#include <memory>

class MainData;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class ImageTabStrip;
class TImageScrollBox;
class TScanner;
struct ScanResult;
struct tCoinInfo;

// What the page needs of the main window.
struct ImagesPageHost {
    std::function<QString(const QString &section, const QString &key, const QString &defaultText)> translate;
    // The message box: the answer 129 to 131 for buttons 1 to 3, 128 for Cancel.
    std::function<int(const QString &text, const QString &button1, const QString &button2)> message;
    std::function<tCoinInfo *()> currentCoin;
    std::function<void()> setMainCaption;
    // A path shortened with "/..." to fit the label's length (its height: the label is vertical).
    std::function<QString(const QString &path, const QLabel *label)> shortenPath;
    // The main window is disabled while the scanner reads a picture.
    std::function<void(bool enabled)> setWindowEnabled;
    // "Select scanner": the chosen one of the listed scanners, empty when cancelled.
    std::function<QString(const QStringList &scanners, const QString &current)> chooseScanner;
};

class ImagesPage : public QWidget
{
    Q_OBJECT
public:
    ImagesPage(MainData &data, ImagesPageHost host, std::unique_ptr<TScanner> scanner, QWidget *parent = nullptr);
    ~ImagesPage() override;

    // The page became the active main page.
    void pageShown();
    void applyTexts();

    void BuildImageTabs();
    void ShowCoinImage();
    void TabControl1Change();
    bool TabControl1Changing();
    void BitBtn3Click();  // Load Image
    void BitBtn4Click();  // Save Image
    void BitBtn5Click();  // Erase image
    void BitBtn11Click(); // Print image
    void Edit1Change();
    void MA_PickScannerExecute();
    void MA_ScanImageExecute();
    void OnAcquire(const Picture &scanned);
    void EffectsBoxChange();
    void ApplyEffectBtnClick();
    void UndoEffectBtnClick();
    void MA_UndoExecute();
    void TransformProgress(int percent);
    void ZoomFitImageBtnClick();
    void ImageZoomButtonClick();
    // True when the key was swallowed.
    bool ImageZoomKeyPress(int key);
    void ZoomBarMouseUp();
    void ApplyImageZoom();
    void TabControl1Resize();
    void SetScanButtons();

    // The effects in the order of the list.
    enum Effect : int {
        MA_RotateLeft, MA_RotateRight, MA_FlipH, MA_FlipV, MA_BrightIncrease, MA_BrightDecrease,
        MA_ContrastIncrease, MA_ContrastDecrease, MA_Sharpen, MA_Smooth, MA_Crop, MA_Resize, MA_Edges,
        MA_Negative, MA_Gray, EffectCount
    };

    const Picture &shownPicture() const { return m_picture; }
    const Picture &undoPicture() const { return FUndoGraphic; }
    QString OpenPicturePath; // folder of the last picture loaded or saved
    TScanner &scanner() { return *FScanner; }

    ImageTabStrip *TabControl1 = nullptr;
    QWidget *ImagePanel = nullptr;
    TImageScrollBox *ImageScrollBox1 = nullptr;
    QLabel *ScanLabel = nullptr;
    QPushButton *SelectScannerBtn = nullptr;
    QPushButton *ScanImageBtn = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *BitBtn11 = nullptr;
    QGroupBox *EffectsGroup = nullptr;
    QComboBox *EffectsBox = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPushButton *ApplyEffectBtn = nullptr;
    QPushButton *UndoEffectBtn = nullptr;
    QGroupBox *ZoomGroup = nullptr;
    QSpinBox *ImageZoom = nullptr;
    QPushButton *ZoomFitImageBtn = nullptr;
    QSlider *ZoomBar = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createWidgets();
    int currentTag() const;
    QString currentPath() const;
    QString translate(const char *section, const char *key, const char *english) const;
    QString quote(const char *key, const char *english) const;
    bool askYesNo(const QString &text);
    void showError(const QString &text);
    // The picture into the view, zoomed to the full page, the zoom controls following.
    void showPicture(const Picture &picture);
    void clearPicture();
    void syncZoomControls();
    void showPathLabel(const QString &path);
    void showLabelGroup();
    void redrawPicture();
    void runEffect(int effect);
    void scanFinished(const ScanResult &result);
    void afterTabChange();
    void ScanLabelDblClick();

    MainData &m_data;
    ImagesPageHost m_host;
    std::unique_ptr<TScanner> FScanner;
    Picture m_picture;
    Picture FUndoGraphic;
    QString m_shownPath; // the file the shown picture came from, for the label's double-click
    int m_lastTab = 0;
    bool m_changingTabs = false;
};
