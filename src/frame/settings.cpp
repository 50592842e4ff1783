#include "frame/settings.h"

#include "platform/registry.h"

#include <QLoggingCategory>
#include <QSet>

namespace {

Q_LOGGING_CATEGORY(lcSettings, "orrindel.frame.settings")

constexpr int kEditorPanelMinimumHeight = 212; // before scaling
// Widths beyond this come only from a damaged or hand-edited key.
constexpr int kMaxColumnWidth = 10000;
constexpr int kNoSortKey = -1;

int scaled(int designed, int Scale1, int Scale2)
{
    Q_ASSERT(Scale2 > 0);
    return static_cast<int>(static_cast<qint64>(designed) * Scale1 / Scale2);
}

// Every position must be present and the set must be a permutation of the data columns with
// usable widths; a stored set that is not is dropped whole.
std::vector<tColOrderInfo> readColumnOrder(const Registry &registry)
{
    std::vector<tColOrderInfo> order;
    QSet<int> shown;
    for (int i = 0; i < kColumnCount; ++i) {
        const QString indexName = colIndexName(i);
        const QString widthName = colWidthName(i);
        if (!registry.hasValue(indexName) || !registry.hasValue(widthName))
            return {};
        const int column = registry.readInteger(indexName, -1);
        const int width = registry.readInteger(widthName, -1);
        if (column < 0 || column >= kColumnCount || shown.contains(column))
            return {};
        if (width < 1 || width > kMaxColumnWidth)
            return {};
        shown.insert(column);
        order.push_back(tColOrderInfo{column, width});
    }
    return order;
}

} // namespace

QString colIndexName(int position)
{
    return QStringLiteral("ColIndex%1").arg(position);
}

QString colWidthName(int position)
{
    return QStringLiteral("ColWidth%1").arg(position);
}

QString sortKeyName(int key)
{
    return QStringLiteral("Sort %1").arg(key);
}

const std::array<ShortcutSetting, kShortcutCount> &ShortcutSettings()
{
    static const std::array<ShortcutSetting, kShortcutCount> table{{
        {"A1", "MA_New", 0},
        {"A2", "MA_Open", 0},
        {"A3", "MA_SaveCoins", 0},
        {"A4", "MA_SavePrice", 0},
        {"A5", "MA_SaveEbooks", 0},
        {"B1", "MA_SaveAll", 0},
        {"B2", "MA_ExpandAll", 0},
        {"B3", "MA_CollapseAll", 0},
        {"B4", "MA_webpage", 0},
        {"B5", "MA_EmailHollowfen", 0},
        {"C2", "MA_Tips", 0},
        {"C3", "MA_About", 0},
        {"C4", "MA_Bullion", 0},
        {"C5", "MA_FindText", 0},
        {"D1", "SearchText", 114},        // F3
        {"D2", "MA_FindCoin", 0},
        {"D3", "MA_FilterSearch", 0},
        {"D4", "MA_FindTracked", 16468},  // Ctrl+T
        {"D5", "MA_TrackAll", 0},
        {"E4", "MA_UntrackAll", 0},
        {"E5", "MA_TrackToBin", 0},
        {"F1", "MA_TrackToClip", 0},
        {"F2", "MA_Hebrew", 0},
        {"F3", "MA_Roman", 0},
        {"F4", "MA_Arab", 0},
        {"F5", "MA_Burma", 0},
        {"G1", "MA_Thai", 0},
        {"G2", "MA_Bengali", 0},
        {"G3", "MA_Nepal", 0},
        {"G4", "MA_Japan", 0},
        {"G5", "MA_Taiwan", 0},
        {"H1", "MA_LEnglish", 49221},     // Ctrl+Alt+E
        {"H2", "MA_Lspanish", 49235},     // Ctrl+Alt+S
        {"H3", "MA_Lfrench", 49222},      // Ctrl+Alt+F
        {"H4", "MA_Lgerman", 49223},      // Ctrl+Alt+G
        {"H5", "MA_Litalian", 49225},     // Ctrl+Alt+I
        {"I1", "MA_Lportuguese", 49232},  // Ctrl+Alt+P
        {"I2", "MA_Lnorwegian", 49230},   // Ctrl+Alt+N
        {"I3", "MA_Ldutch", 49220},       // Ctrl+Alt+D
    }};
    return table;
}

const std::array<int, kColumnCount> &DefaultColumnWidths()
{
    static const std::array<int, kColumnCount> widths{
        31, 31, 40, 58, 98, 40, 48, 40, 40, 40, 40, 64, 88, 64, 64, 64, 98, 40, 40, 80, 40, 64};
    return widths;
}

std::vector<tColOrderInfo> defaultColumnOrder(int Scale1, int Scale2)
{
    std::vector<tColOrderInfo> order;
    order.reserve(kColumnCount);
    for (int i = 0; i < kColumnCount; ++i)
        order.push_back(tColOrderInfo{i, scaled(DefaultColumnWidths()[i], Scale1, Scale2)});
    return order;
}

void readFirstPassSettings(Registry &registry, FrameSettings &settings)
{
    settings.LastReportViewed = registry.readString(SettingName::LastReportViewed);
    settings.windowWidth = registry.readInteger(SettingName::WindowWidth, 0);
    settings.windowHeight = registry.readInteger(SettingName::WindowHeight, 0);
    settings.windowLeft = registry.readInteger(SettingName::WindowLeft, 0);
    settings.windowTop = registry.readInteger(SettingName::WindowTop, 0);
    if (!registry.writeInteger(SettingName::WindowWidth, 0))
        qCWarning(lcSettings, "could not mark the window placement as unsaved");
    settings.NoResize = registry.readBool(SettingName::NoResize, false);

    settings.MetalValues[1] = Currency::fromRaw(registry.readRawInt64(SettingName::GoldPrice, 0));
    settings.MetalValues[2] = Currency::fromRaw(registry.readRawInt64(SettingName::PalladiumPrice, 0));
    settings.MetalValues[0] = Currency::fromRaw(registry.readRawInt64(SettingName::SilverPrice, 0));
    settings.MetalValues[3] = Currency::fromRaw(registry.readRawInt64(SettingName::PlatinumPrice, 0));
    settings.MetalValuesDate = registry.readRawDouble(SettingName::MetalDate, 0);

    for (int i = 0; i < kShortcutCount; ++i) {
        const ShortcutSetting &shortcut = ShortcutSettings()[i];
        settings.shortcuts[i] = registry.readInteger(shortcut.name, shortcut.defaultKey);
    }
}

void readSecondPassSettings(Registry &registry, FrameSettings &settings, int Scale1, int Scale2)
{
    settings.Currentlanguage = registry.readInteger(SettingName::Language, LanguageEnglish);
    settings.SizeScale = registry.readInteger(SettingName::SizeScale, 1);
    settings.autoExpand = registry.readBool(SettingName::AutoExpand, true);
    settings.ReuseItems = registry.readBool(SettingName::ReuseItems, false);
    settings.Alternate = registry.readBool(SettingName::AltSet, true);
    settings.AutoSave = registry.readBool(SettingName::AutoSave, false);
    settings.EditVarieties = registry.readBool(SettingName::EditVarieties, false);
    settings.liveSpell = registry.readBool(SettingName::LiveSpell, false);
    settings.AutoAdd = registry.readBool(SettingName::AutoAdd, true);
    settings.showBoxes = registry.readBool(SettingName::ShowBoxes, false);
    settings.Autobin = registry.readBool(SettingName::Autobin, false);
    settings.colorPrinting = registry.readBool(SettingName::ColorPrinting, true);

    settings.ColOrderList = readColumnOrder(registry);
    if (settings.ColOrderList.empty())
        settings.ColOrderList = defaultColumnOrder(Scale1, Scale2);

    settings.LastFileName = registry.readString(SettingName::LastFile);
    settings.showHave = registry.readBool(SettingName::ShowHave, true);
    settings.ThumbNailsOut = registry.readBool(SettingName::Thumbnails, false);
    settings.showNeed = registry.readBool(SettingName::ShowNeed, true);
    settings.showSell = registry.readBool(SettingName::ShowSell, true);
    settings.showSold = registry.readBool(SettingName::ShowSold, true);
    settings.TipIndex = registry.readInteger(SettingName::TipIndex, 0);
    settings.UseTips = registry.readBool(SettingName::ShowTips, true);

    // A sort key indexes the data columns; one outside them would be used as an index later.
    const std::array<int, 3> defaultSort{2, 3, 4};
    for (int k = 0; k < 3; ++k) {
        const int key = registry.readInteger(sortKeyName(k + 1), defaultSort[k]);
        settings.CoinSortOrder[k] = key >= kNoSortKey && key < kColumnCount ? key : defaultSort[k];
    }

    const int editorHeight = scaled(kEditorPanelMinimumHeight, Scale1, Scale2);
    settings.NormalSplit = registry.readInteger(SettingName::NormalSplit, editorHeight);
    settings.MaximizedSplit = registry.readInteger(SettingName::MaximizedSplit, editorHeight);
}

bool writeCloseSettings(Registry &registry, const FrameSettings &settings, bool maximized)
{
    bool ok = true;
    if (maximized) {
        ok &= registry.writeInteger(SettingName::WindowWidth, -1);
    } else {
        ok &= registry.writeInteger(SettingName::WindowWidth, settings.windowWidth);
        ok &= registry.writeInteger(SettingName::WindowHeight, settings.windowHeight);
        ok &= registry.writeInteger(SettingName::WindowLeft, settings.windowLeft);
        ok &= registry.writeInteger(SettingName::WindowTop, settings.windowTop);
    }
    ok &= registry.writeString(SettingName::LastReportViewed, settings.LastReportViewed);
    ok &= registry.writeInteger(SettingName::Language, settings.Currentlanguage);
    ok &= registry.writeInteger(SettingName::SizeScale, settings.SizeScale);
    Q_ASSERT(settings.ColOrderList.size() == kColumnCount);
    for (int i = 0; i < kColumnCount && i < int(settings.ColOrderList.size()); ++i) {
        ok &= registry.writeInteger(colIndexName(i), settings.ColOrderList[i].ColIndex);
        ok &= registry.writeInteger(colWidthName(i), settings.ColOrderList[i].Width);
    }
    ok &= registry.writeBool(SettingName::ShowHave, settings.showHave);
    ok &= registry.writeBool(SettingName::ShowNeed, settings.showNeed);
    ok &= registry.writeBool(SettingName::ShowSell, settings.showSell);
    ok &= registry.writeBool(SettingName::ShowSold, settings.showSold);
    ok &= registry.writeBool(SettingName::Thumbnails, settings.ThumbNailsOut);
    for (int k = 0; k < 3; ++k)
        ok &= registry.writeInteger(sortKeyName(k + 1), settings.CoinSortOrder[k]);
    ok &= registry.writeInteger(SettingName::NormalSplit, settings.NormalSplit);
    ok &= registry.writeInteger(SettingName::MaximizedSplit, settings.MaximizedSplit);
    return ok;
}
