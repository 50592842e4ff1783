// Shortcut codes of the settings key and Qt's key sequences, converted both ways.
#include "frame/shortcut_keys.h"

#include <QtTest>

class TestShortcutKeys : public QObject
{
    Q_OBJECT

private slots:
    // Codes that stand for a key, and the sequence each one is.
    void bothWays_data()
    {
        // Each code puts modifiers in the top bits (0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt) over a
        // virtual-key value in the low byte. For example, 49221 is 0xC000 plus 0x45, which is
        // Ctrl+Alt+E.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("sequence"); // QKeySequence::PortableText

        QTest::newRow("F3 repeats the search") << 114 << "F3";
        QTest::newRow("Ctrl+T finds the tracked coin") << 16468 << "Ctrl+T";
        QTest::newRow("Ctrl+Alt+E English") << 49221 << "Ctrl+Alt+E";
        QTest::newRow("Ctrl+Alt+S Spanish") << 49235 << "Ctrl+Alt+S";
        QTest::newRow("Ctrl+Alt+D Dutch") << 49220 << "Ctrl+Alt+D";
        QTest::newRow("Ctrl+N") << 16462 << "Ctrl+N";
        QTest::newRow("plain letter") << 0x41 << "A";
        QTest::newRow("Shift+F5") << (0x2000 | 0x74) << "Shift+F5";
        QTest::newRow("Alt+F4") << (0x8000 | 0x73) << "Alt+F4";
        QTest::newRow("all three modifiers") << (0xE000 | 0x5A) << "Ctrl+Alt+Shift+Z";
        QTest::newRow("F1 first function key") << 0x70 << "F1";
        QTest::newRow("F24 last function key") << 0x87 << "F24";
        QTest::newRow("digit of the main keyboard") << (0x4000 | 0x37) << "Ctrl+7";
        // The keypad 7 (0x67) maps to a Num sequence, kept apart from the main keyboard's 0x37.
        QTest::newRow("digit of the keypad") << (0x4000 | 0x67) << "Ctrl+Num+7";
        // The keypad minus (0x6D) and the main keyboard's minus (0xBD) are likewise two different
        // keys.
        QTest::newRow("keypad minus") << 0x6D << "Num+-";
        QTest::newRow("main keyboard minus") << 0xBD << "-";
        QTest::newRow("Delete") << 0x2E << "Del";
        QTest::newRow("Insert") << (0x2000 | 0x2D) << "Shift+Ins";
        QTest::newRow("Escape") << 0x1B << "Esc";
        QTest::newRow("Return") << (0x4000 | 0x0D) << "Ctrl+Return";
        QTest::newRow("Page down") << 0x22 << "PgDown";
        QTest::newRow("left arrow") << (0x8000 | 0x25) << "Alt+Left";
        QTest::newRow("space") << (0x4000 | 0x20) << "Ctrl+Space";
        QTest::newRow("semicolon") << (0x4000 | 0xBA) << "Ctrl+;";
        QTest::newRow("apostrophe") << 0xDE << "'";
        QTest::newRow("backslash") << (0x4000 | 0xDC) << "Ctrl+\\";
    }

    void bothWays()
    {
        QFETCH(int, code);
        QFETCH(QString, sequence);
        // Conversion is checked both ways: from code to sequence, and from that sequence back to
        // the same code.
        const QKeySequence expected = QKeySequence::fromString(sequence, QKeySequence::PortableText);
        // An empty expected sequence would mean the row's text did not parse.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(shortcutToKeySequence(code), expected);
        QCOMPARE(keySequenceToShortcut(expected), code);
    }

    // Codes that name no key read as no shortcut.
    void codeWithoutKey_data()
    {
        QTest::addColumn<int>("code");
        // A code names no key when its low byte has no key, or when any bit other than the three
        // modifiers and the low byte is set. Modifiers alone are not a key.
        QTest::newRow("none") << 0;
        QTest::newRow("negative") << -1;
        QTest::newRow("modifier alone") << 0x4000;
        QTest::newRow("no key at that virtual-key code") << 0xFF;
        QTest::newRow("mouse button") << 0x01;
        QTest::newRow("bit beyond the modifiers") << (0x10000 | 0x41);
        QTest::newRow("unused bit between key and modifiers") << (0x100 | 0x41);
    }

    void codeWithoutKey()
    {
        QFETCH(int, code);
        QVERIFY(shortcutToKeySequence(code).isEmpty());
    }

    // Sequences the settings key cannot hold are stored as none.
    void sequenceWithoutCode_data()
    {
        QTest::addColumn<QKeySequence>("sequence");
        // Meta has no bit, a code holds one combination only, and keys with no virtual-key value,
        // such as a keypad A or the main keyboard's asterisk, all come back as 0, the code for no
        // shortcut.
        QTest::newRow("empty") << QKeySequence();
        QTest::newRow("Meta") << QKeySequence(Qt::META | Qt::Key_A);
        QTest::newRow("two keys in a row") << QKeySequence(Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_C);
        QTest::newRow("key of no virtual-key code") << QKeySequence(Qt::CTRL | Qt::Key_Exclam);
        QTest::newRow("keypad key only the keypad lacks") << QKeySequence(Qt::KeypadModifier | Qt::Key_A);
        QTest::newRow("asterisk of the main keyboard") << QKeySequence(Qt::Key_Asterisk);
    }

    void sequenceWithoutCode()
    {
        QFETCH(QKeySequence, sequence);
        QCOMPARE(keySequenceToShortcut(sequence), 0);
    }

    // Every code that names a key comes back unchanged, so the table holds no Qt key twice.
    void everyKeyRoundTrips()
    {
        int keys = 0;
        // Tries all 256 low-byte values with no modifier, with each single modifier and with all
        // three together; codes that name no key are skipped.
        for (int modifiers : {0, 0x2000, 0x4000, 0x8000, 0xE000}) {
            for (int virtualKey = 0; virtualKey <= 0xFF; ++virtualKey) {
                const int code = modifiers | virtualKey;
                const QKeySequence sequence = shortcutToKeySequence(code);
                if (sequence.isEmpty())
                    continue;
                ++keys;
                // Every code coming back as itself means no two codes share a sequence, since a
                // shared sequence could return only one of them.
                QCOMPARE(keySequenceToShortcut(sequence), code);
            }
        }
        // The total is 530 codes that name a key, written as 106 for each of the five modifier
        // sets.
        QCOMPARE(keys, 5 * 106);
    }
};

QTEST_GUILESS_MAIN(TestShortcutKeys)
#include "test_shortcut_keys.moc"
