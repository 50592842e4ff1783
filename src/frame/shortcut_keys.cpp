/*
 * Converts between the stored shortcut codes and Qt key sequences through one table that pairs
 * virtual-key codes with Qt keys and a keypad flag. shortcutToKeySequence finds the table row for
 * the code's low byte and adds the modifiers. keySequenceToShortcut finds the row matching both
 * the Qt key and the keypad flag, then adds the modifier bits. shortcutsToApply runs both
 * directions to drop repeated combinations. The table is built once, on first use, as a
 * function-local static.
 */
#include "frame/shortcut_keys.h"

#include <QSet>

#include <vector>

namespace {

constexpr int kShiftBit = 0x2000;
constexpr int kCtrlBit = 0x4000;
constexpr int kAltBit = 0x8000;
constexpr int kVirtualKeyMask = 0xFF;
// Any bit outside these makes a code invalid; 0x1000, for example, is refused.
constexpr int kCodeBits = kVirtualKeyMask | kShiftBit | kCtrlBit | kAltBit;

struct KeyPair {
    int virtualKey;
    Qt::Key key;
    bool keypad; // the numeric keypad's key, told apart from the main keyboard's by Qt's modifier
};

// The one table both directions read: each virtual key with a Qt key, and no Qt key twice.
const std::vector<KeyPair> &keyTable()
{
    static const std::vector<KeyPair> table = [] {
        std::vector<KeyPair> pairs{
            {0x08, Qt::Key_Backspace, false}, {0x09, Qt::Key_Tab, false},
            {0x0D, Qt::Key_Return, false},    {0x13, Qt::Key_Pause, false},
            {0x14, Qt::Key_CapsLock, false},  {0x1B, Qt::Key_Escape, false},
            {0x20, Qt::Key_Space, false},     {0x21, Qt::Key_PageUp, false},
            {0x22, Qt::Key_PageDown, false},  {0x23, Qt::Key_End, false},
            {0x24, Qt::Key_Home, false},      {0x25, Qt::Key_Left, false},
            {0x26, Qt::Key_Up, false},        {0x27, Qt::Key_Right, false},
            {0x28, Qt::Key_Down, false},      {0x2C, Qt::Key_Print, false},
            {0x2D, Qt::Key_Insert, false},    {0x2E, Qt::Key_Delete, false},
            {0x6A, Qt::Key_Asterisk, true},   {0x6B, Qt::Key_Plus, true},
            {0x6D, Qt::Key_Minus, true},      {0x6E, Qt::Key_Period, true},
            {0x6F, Qt::Key_Slash, true},      {0x90, Qt::Key_NumLock, false},
            {0x91, Qt::Key_ScrollLock, false},
            // The punctuation keys of a US keyboard.
            {0xBA, Qt::Key_Semicolon, false}, {0xBB, Qt::Key_Equal, false},
            {0xBC, Qt::Key_Comma, false},     {0xBD, Qt::Key_Minus, false},
            {0xBE, Qt::Key_Period, false},    {0xBF, Qt::Key_Slash, false},
            {0xC0, Qt::Key_QuoteLeft, false}, {0xDB, Qt::Key_BracketLeft, false},
            {0xDC, Qt::Key_Backslash, false}, {0xDD, Qt::Key_BracketRight, false},
            {0xDE, Qt::Key_Apostrophe, false},
        };
        // Digits appear twice, for the main row (0x30 and up) and the keypad (0x60 and up). They
        // share a Qt key, and only the keypad flag tells them apart.
        for (int i = 0; i <= 9; ++i) {
            pairs.push_back({0x30 + i, Qt::Key(Qt::Key_0 + i), false});
            pairs.push_back({0x60 + i, Qt::Key(Qt::Key_0 + i), true});
        }
        for (int i = 0; i < 26; ++i)
            pairs.push_back({0x41 + i, Qt::Key(Qt::Key_A + i), false});
        // F1 to F24 are virtual keys 0x70 to 0x87.
        for (int i = 0; i < 24; ++i)
            pairs.push_back({0x70 + i, Qt::Key(Qt::Key_F1 + i), false});
        return pairs;
    }();
    return table;
}

} // namespace

QKeySequence shortcutToKeySequence(int code)
{
    // Zero, negative values and codes with stray bits give an empty sequence. 0x4078 passes and
    // becomes Ctrl+F9.
    if (code <= 0 || (code & ~kCodeBits) != 0)
        return {};
    const int virtualKey = code & kVirtualKeyMask;
    // The first row with this virtual key wins.
    for (const KeyPair &pair : keyTable()) {
        if (pair.virtualKey != virtualKey)
            continue;
        Qt::KeyboardModifiers modifiers;
        if (code & kShiftBit)
            modifiers |= Qt::ShiftModifier;
        if (code & kCtrlBit)
            modifiers |= Qt::ControlModifier;
        if (code & kAltBit)
            modifiers |= Qt::AltModifier;
        if (pair.keypad)
            modifiers |= Qt::KeypadModifier;
        return QKeySequence(QKeyCombination(modifiers, pair.key));
    }
    return {};
}

int keySequenceToShortcut(const QKeySequence &sequence)
{
    // Sequences of several combinations are refused, as well as empty ones.
    if (sequence.count() != 1)
        return 0;
    const QKeyCombination combination = sequence[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    // Meta or any other modifier outside these four gives 0.
    if (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier))
        return 0;
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    for (const KeyPair &pair : keyTable()) {
        // Key_5 with the keypad modifier matches 0x65, not 0x35.
        if (pair.key != combination.key() || pair.keypad != keypad)
            continue;
        int code = pair.virtualKey;
        if (modifiers & Qt::ShiftModifier)
            code |= kShiftBit;
        if (modifiers & Qt::ControlModifier)
            code |= kCtrlBit;
        if (modifiers & Qt::AltModifier)
            code |= kAltBit;
        return code;
    }
    return 0;
}

// Entries are compared by the code their sequence converts back to, not by the raw value. A code
// naming no key gives an empty sequence and claims nothing.
std::vector<QKeySequence> shortcutsToApply(std::span<const int> codes)
{
    std::vector<QKeySequence> sequences;
    sequences.reserve(codes.size());
    QSet<int> taken; // by code, so the keypad's keys stay apart from the main keyboard's
    for (int code : codes) {
        QKeySequence sequence = shortcutToKeySequence(code);
        if (!sequence.isEmpty()) {
            const int held = keySequenceToShortcut(sequence);
            // Given {0x4046, 0x4046}, the second entry comes out empty.
            if (taken.contains(held))
                sequence = QKeySequence();
            else
                taken.insert(held);
        }
        sequences.push_back(sequence);
    }
    return sequences;
}
