// The keypad converters' image lists (compiled in from the glyph strips) and the pictures of
// numbers drawn from them.
#pragma once

#include "tools/converters.h"

#include <QImage>

// Glyph `index` of the script's image list; a null image for an index outside it.
QImage converterGlyph(KeypadScript script, int index);

// The four keys' glyphs side by side, glyph k at x = glyph width * k, on white: the keypad's
// picture and a dates row's script year.
QImage composedDigitsPicture(const KeypadConverter &converter, const tCharnums &keys, bool alternateStyles);
