// The values of the settings key that the main window reads while it is created and writes
// when it closes, with their names and defaults. No widgets: the window copies them in and out.
#pragma once

#include "foundation/currency.h"
#include "collection/main_data.h"
#include "frame/language.h"

#include <QString>

#include <array>
#include <vector>

class Registry;

constexpr int kShortcutCount = 39;

// Names of the values, for the commands and windows that write one of them on their own.
namespace SettingName {
inline constexpr char LastReportViewed[] = "LastReportViewed";
inline constexpr char WindowWidth[] = "WindowWidth";
inline constexpr char WindowHeight[] = "Windowheight";
inline constexpr char WindowLeft[] = "WindowLeft";
inline constexpr char WindowTop[] = "WindowTop";
inline constexpr char NoResize[] = "NoResize";
inline constexpr char GoldPrice[] = "Gold price";
inline constexpr char PalladiumPrice[] = "Palladium price";
inline constexpr char SilverPrice[] = "Silver price";
inline constexpr char PlatinumPrice[] = "Platinum price";
inline constexpr char MetalDate[] = "Metal date";
inline constexpr char Language[] = "Language";
inline constexpr char SizeScale[] = "SizeScale";
inline constexpr char AutoExpand[] = "AutoExpand";
inline constexpr char ReuseItems[] = "Reuse items";
inline constexpr char AltSet[] = "Alt Set";
inline constexpr char AutoSave[] = "Auto Save";
inline constexpr char EditVarieties[] = "Edit Varieties";
inline constexpr char LiveSpell[] = "Live Spell";
inline constexpr char AutoAdd[] = "AutoAdd";
inline constexpr char ShowBoxes[] = "ShowBoxes";
inline constexpr char Autobin[] = "Autobin";
inline constexpr char ColorPrinting[] = "Color printing";
inline constexpr char LastFile[] = "LastFile";
inline constexpr char ShowHave[] = "Show Have";
inline constexpr char Thumbnails[] = "Thumbnails";
inline constexpr char ShowNeed[] = "Show Need";
inline constexpr char ShowSell[] = "Show Sell";
inline constexpr char ShowSold[] = "Show Sold";
inline constexpr char TipIndex[] = "Tip Index";
inline constexpr char ShowTips[] = "Show Tips";
inline constexpr char NormalSplit[] = "NormalSplit";
inline constexpr char MaximizedSplit[] = "MaximizedSplit";
inline constexpr char HtmlPath[] = "HTML Path";
} // namespace SettingName

// "ColIndex" / "ColWidth" followed by the position, and "Sort " followed by 1 to 3.
QString colIndexName(int position);
QString colWidthName(int position);
QString sortKeyName(int key);

// A shortcut is a key code: the virtual key in the low byte, plus 8192 Shift, 16384 Ctrl and
// 32768 Alt; 0 is none.
struct ShortcutSetting {
    const char *name;
    const char *action;
    int defaultKey;
};
const std::array<ShortcutSetting, kShortcutCount> &ShortcutSettings();

// Widths of the coin grid positions before screen scaling.
const std::array<int, kColumnCount> &DefaultColumnWidths();
// Position i shows data column i at its default width times the screen factor, truncated.
std::vector<tColOrderInfo> defaultColumnOrder(int Scale1, int Scale2);

struct FrameSettings {
    // Read first, before the window is scaled.
    QString LastReportViewed;
    int windowWidth = 0; // -1 maximised; 100 or less leaves the designed placement
    int windowHeight = 0;
    int windowLeft = 0;
    int windowTop = 0;
    bool NoResize = false;
    std::array<Currency, 4> MetalValues{}; // silver, gold, palladium, platinum
    double MetalValuesDate = 0;
    std::array<int, kShortcutCount> shortcuts{}; // in the order of ShortcutSettings()

    // Read second, once the screen factor is known.
    int Currentlanguage = LanguageEnglish;
    int SizeScale = 1;
    bool autoExpand = true;
    bool ReuseItems = false;
    bool Alternate = true;
    bool AutoSave = false;
    bool EditVarieties = false;
    bool liveSpell = false;
    bool AutoAdd = true;
    bool showBoxes = false;
    bool Autobin = false;
    bool colorPrinting = true;
    std::vector<tColOrderInfo> ColOrderList = defaultColumnOrder(1, 1);
    QString LastFileName;
    bool showHave = true;
    bool ThumbNailsOut = false;
    bool showNeed = true;
    bool showSell = true;
    bool showSold = true;
    int TipIndex = 0;
    bool UseTips = true;
    std::array<int, 3> CoinSortOrder{2, 3, 4}; // data columns 0 to 21, -1 for none
    int NormalSplit = 212;
    int MaximizedSplit = 212;
};

// The first pass; right after the placement is read, "WindowWidth" is stored as 0, so that only
// an orderly close brings the placement back.
void readFirstPassSettings(Registry &registry, FrameSettings &settings);
void readSecondPassSettings(Registry &registry, FrameSettings &settings, int Scale1, int Scale2);

// At close. A maximised window stores only the width -1. False when a write failed.
bool writeCloseSettings(Registry &registry, const FrameSettings &settings, bool maximized);
