// The screen factor by which the main window, every dialog and the default column widths are
// scaled: the screen compared with the 800 by 600 screen the windows were laid out on.
#pragma once

struct ScreenFactor {
    int Scale1 = 1; // the factor is Scale1 / Scale2
    int Scale2 = 1;
    double value() const { return double(Scale1) / Scale2; }
};

// The smaller of height / 600 and width / 800, kept as that fraction; 1 with no-resize on, and
// for a screen that reports no size.
ScreenFactor screenFactor(int width, int height, bool noResize);

// A designed size times the factor, truncated.
int scaledBy(int designed, int Scale1, int Scale2);

// Default column width of the price grids for a grid of `clientWidth`: as many columns of at
// least 100 scaled pixels as fit, sharing the width, less one for the grid line. A grid narrower
// than one column still gets one, so the division never sees zero columns.
int priceColumnWidth(int clientWidth, int Scale1, int Scale2);
