// The bullion calculator: the user's list of bullion items valued at the spot prices, weight
// conversions, and the spot prices themselves, which it hands back to the program when closed.
#pragma once

#include "tools/bullion_list.h"

#include <QWidget>

#include <array>
#include <functional>

class BullionGridModel;
class BullionTypingLimit;
class MainData;
class QComboBox;
class Registry;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

// What the calculator uses of the program.
struct BullionHost {
    MainData &data;       // MetalValues and MetalValuesDate
    bool &BullionInUse;   // raised while the window exists, lowered when it closes
    int Scale1 = 1;       // the screen factor is Scale1 / Scale2
    int Scale2 = 1;
    std::function<QString(const char *section, const char *key, const char *english)> translate;
    // The program's message box: the result of button 1 to 3 (129 to 131), or 128 for Cancel.
    std::function<int(const QString &text, const QString &button1, const QString &button2, const QString &button3,
                      bool showCancel)>
        message;
};

class TBullionForm : public QWidget
{
    Q_OBJECT
public:
    // A window of its own above `owner`, freed when it closes.
    TBullionForm(const BullionHost &host, QWidget *owner);
    ~TBullionForm() override;

    // The close question; false keeps the window (and the program, when it asked) open.
    bool FormCloseQuery(QObject *Sender);
    // Hands the working spot prices back to the program and stores them in `registry` when
    // they changed, as the window's close does; the main window's close calls it too, so that
    // prices typed here are kept when the program ends with the window open. False when they
    // changed and could not be written (registry.errorString() says why).
    bool handBackPrices(Registry &registry);

    // --- Content List page
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QTableView *Grid = nullptr;
    QLineEdit *Edit1 = nullptr;     // in-place editor of the Country, Coin and Weight cells
    QComboBox *ComboBox1 = nullptr; // in-place editor of the Metal cell
    // --- Conversions page: grains, pennyweights, grams, troy ounces, troy pounds,
    // avoirdupois ounces, avoirdupois pounds; then the troy-ounce weight's value per metal.
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QLineEdit *Edit7 = nullptr;
    QLineEdit *Edit8 = nullptr;
    QLabel *Label14 = nullptr;
    QLabel *Label15 = nullptr;
    QLabel *Label16 = nullptr;
    QLabel *Label17 = nullptr;
    // --- Bottom panel
    QWidget *Panel1 = nullptr;
    QLineEdit *SilverEdit = nullptr;
    QLineEdit *GoldEdit = nullptr;
    QLineEdit *PalladiumEdit = nullptr;
    QLineEdit *PlatinumEdit = nullptr;
    QLabel *Label5 = nullptr; // the price captions: silver, gold, palladium, platinum
    QLabel *Label4 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;      // "Spot price data available at"
    QLabel *RzURLLabel1 = nullptr; // the market-prices page
    QLabel *Label21 = nullptr;     // the last update
    QPushButton *BitBtn1 = nullptr; // OK
    QPushButton *BitBtn2 = nullptr; // Add a line
    QPushButton *BitBtn3 = nullptr; // Erase line

    BullionSortState sortState() const { return m_sort; }
    const ::BullionList &lines() const { return BullionList; }
    const SpotPrices &localMetalValues() const { return LocalMetalValues; }
    bool someDeleted() const { return SomeDeleted; }
    BullionGridModel *gridModel() const { return m_model; }

    // The handlers, by their events.
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void PageControl1Change();
    void GridClick();
    void GridMouseDown(int column, bool titleRow);
    void SortBullionList(int column);
    void ComputeMetalValues();

    static constexpr int kWidthFactors[5] = {95, 198, 60, 70, 70};
    static constexpr int kWidthBase = 495;
    static constexpr int kPriceLength = 7;
    static constexpr int kCountryLength = 25;
    static constexpr int kCoinLength = 50;
    static constexpr int kWeightLength = 10;
    static constexpr int kLargestPoints = 12;
    static constexpr int kSmallestPoints = 8;

    // The address behind the link to the market prices.
    static const char kMarketPricesUrl[];

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createWidgets();
    void FormCreate();
    void FormClose();
    void FormDeactivate();
    void GoldEditEnter(QLineEdit *edit);
    void GoldEditExit(QLineEdit *edit);
    bool GoldEditKeyPress(QLineEdit *edit, QChar key);
    void GoldEditChange();
    void GridDrawCell(QPainter &painter, int ACol, int ARow, const QRect &Rect, const QString &text);
    void Edit1Change();
    bool Edit1KeyPress(QChar key);
    void ComboBox1Change();
    void Edit2Change(QLineEdit *typed);
    bool Edit2KeyPress(QChar key);
    void UpdateBullionRows();
    void SetConversionHandlers(bool attach);
    void SetConversionText(QLineEdit *edit, const QString &text);
    void readPriceEdits();
    void layOutPanelLabels();
    void openEditorAt(int line);
    void hideEditors();
    int currentLine() const; // -1 when no line is current
    int scaled(int designed) const;
    QString translate(const char *section, const char *key, const char *english) const;

    BullionHost m_host;
    BullionGridModel *m_model = nullptr;
    BullionTypingLimit *m_typingLimit = nullptr;
    std::array<QLineEdit *, kBullionMetals> m_priceEdits{};
    std::array<QLineEdit *, 7> m_weightEdits{};

    BullionSortState m_sort;
    ::BullionList BullionList;
    std::array<QString, 6> headers;
    QString HoldEdit;
    bool SomeDeleted = false;
    SpotPrices LocalMetalValues{};

    bool m_opening = false;
    bool m_priceHandlersAttached = false;
    bool m_conversionHandlersAttached = true;
    bool m_edit1Attached = true;
    bool m_comboAttached = true;
};
