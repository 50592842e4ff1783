// Shortcut codes as the settings key stores them (a virtual-key code in the low byte, plus
// 8192 for Shift, 16384 for Ctrl and 32768 for Alt; 0 is none) and Qt's key sequences.
#pragma once

#include <QKeySequence>

#include <span>
#include <vector>

// An empty sequence for 0 and for any code that names no key.
QKeySequence shortcutToKeySequence(int code);
// 0 for an empty sequence and for one that no code can hold (Meta, several keys, a key of no
// virtual-key code).
int keySequenceToShortcut(const QKeySequence &sequence);

// The sequences of a table of codes, in its order. A combination an earlier entry already holds
// is left off the later ones: Qt fires neither of two actions sharing a key, so the first keeps it.
std::vector<QKeySequence> shortcutsToApply(std::span<const int> codes);
