// The main window's pictures, drawn in code so they stay sharp at any size and pixel density:
// the main image list (series icons, tree buttons, check marks, save marks, menu pictures) and
// the language list (one flag per program language).
#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

// Indexes of the main image list. The tree, the bin and the menus address pictures by index.
namespace Picture {
enum : int {
    SeriesLeaf = 0,
    SeriesOpen = 1,
    SeriesRoot = 2,
    OpenFile = 3,
    NewFile = 4,
    Exit = 5,
    Find = 6,
    Tips = 7,
    About = 8,
    WebPage = 9,
    SeriesClosed = 10,
    Bullion = 11,
    Saved = 12,
    ExpandAll = 13,
    UserLeaf = 14,
    UserOpen = 15,
    UserClosed = 16,
    BinFull = 17,
    BinEmpty = 18,
    CollapseAll = 19,
    Mail = 20,
    Track = 21,
    Unsaved = 22,
    Sort = 23,
    UserFields = 24,
    Countries = 25,
    ButtonCollapsed = 26,
    ButtonExpanded = 27,
    AltRoot = 28,
    AltOpen = 29,
    AltClosed = 30,
    AltLeaf = 31,
    AltUserLeaf = 32,
    Options = 33,
    Contents = 34,
    Language = 35,
    GradeScales = 36,
    Shortcuts = 37,
    QuarterImage = 38,
    DollarImage = 39,
    RepeatSearch = 40,
    FindCoin = 41,
    Clipboard = 42,
    TrackToBin = 43,
    NationalBank = 44,
    RomanNumerals = 45,
    DateConverter = 46,
    Filter = 47,
    Untrack = 48,
    CheckOn = 49,
    EbookNotIndexed = 50,
    EbookIndexed = 51,
    SaveAll = 52,
    CheckOff = 53,
    SaveEbooks = 54,
    BankNote = 55,
};
} // namespace Picture

constexpr int kMainPictureCount = 56;
constexpr int kLanguagePictureCount = 8; // language codes 1 to 8 at 0 to 7

// Draws picture `index` into `rect`; an index outside the list draws nothing.
void paintMainPicture(QPainter &painter, const QRectF &rect, int index);
void paintLanguagePicture(QPainter &painter, const QRectF &rect, int index);

// Icons that draw themselves at whatever size and pixel ratio they are asked for.
QIcon mainPicture(int index);     // ImageList1
QIcon languagePicture(int index); // ImageList2
