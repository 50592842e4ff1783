/*
 * Checks the comma-text helpers with Qt Test data tables: each *_data slot fills rows that Qt Test
 * feeds one at a time into the slot of the same name, which fetches the columns and compares.
 * Writing must quote items that hold blanks, commas or quotes and must double inner quotes.
 * Reading must split on commas and on unquoted blanks. fromCommaText also requires
 * forEachCommaItem to visit the same items as the built list, and roundTrip requires every list to
 * survive writing and then reading unchanged.
 */
#include "helpers_tests.h"

#include "collection/comma_text.h"

#include <QTest>

class CommaTextTest : public QObject
{
    Q_OBJECT

private slots:
    void toCommaText_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty list") << QStringList() << "";
        // A lone empty item is written as two quotes, because empty text reads back as an empty
        // list (see "empty text" below).
        QTest::newRow("one empty item") << QStringList{""} << "\"\"";
        QTest::newRow("one item") << QStringList{"a"} << "a";
        QTest::newRow("plain items") << QStringList{"a", "b"} << "a,b";
        QTest::newRow("blank quoted") << QStringList{"a b", "c"} << "\"a b\",c";
        QTest::newRow("comma quoted") << QStringList{"a,b"} << "\"a,b\"";
        QTest::newRow("quotes doubled") << QStringList{"say \"hi\""} << "\"say \"\"hi\"\"\"";
        QTest::newRow("lone quote") << QStringList{"\""} << "\"\"\"\"";
        QTest::newRow("tab quoted") << QStringList{"a\tb"} << "\"a\tb\"";
        QTest::newRow("space only quoted") << QStringList{" "} << "\" \"";
        // Next to other items an empty item writes nothing, so the commas alone keep the
        // positions: {"", "", "F"} becomes ",,F".
        QTest::newRow("empty items write nothing") << QStringList{"", "", "F"} << ",,F";
        QTest::newRow("empty last item") << QStringList{"a", ""} << "a,";
        // Letters outside ASCII are written bare; here blanks, commas and quotes are what force
        // quoting.
        QTest::newRow("accented letters plain") << QStringList{"Café", "ß"} << "Café,ß";
        QTest::newRow("pick list with blanks")
            << QStringList{"Silver", "Seaside", "Lemmon-lime", "Purple", "Flaming red", "Obverse image", "Reverse image"}
            << "Silver,Seaside,Lemmon-lime,Purple,\"Flaming red\",\"Obverse image\",\"Reverse image\"";
    }
    void toCommaText()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, expected);
        QCOMPARE(::toCommaText(items), expected);
    }

    void fromCommaText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty text") << "" << QStringList();
        // Blanks alone hold no item, so a string of spaces reads as an empty list, the same as
        // empty text.
        QTest::newRow("blank text") << "   " << QStringList();
        QTest::newRow("two quotes") << "\"\"" << QStringList{""};
        QTest::newRow("blank separates") << "a b,c" << QStringList{"a", "b", "c"};
        QTest::newRow("quoted blank") << "\"a b\",c" << QStringList{"a b", "c"};
        // A trailing comma adds an empty last item, but blanks after the last comma cancel it (see
        // "blank after last comma adds nothing").
        QTest::newRow("trailing comma") << "a," << QStringList{"a", ""};
        QTest::newRow("empty items") << ",,F" << QStringList{"", "", "F"};
        QTest::newRow("comma alone") << "," << QStringList{"", ""};
        QTest::newRow("leading blanks") << "  a" << QStringList{"a"};
        QTest::newRow("blanks around comma") << "a , b" << QStringList{"a", "b"};
        // A blank standing alone between two commas still counts as an empty item, unlike blanks
        // at the end of the text.
        QTest::newRow("blank between commas is an empty item") << "a, ,b" << QStringList{"a", "", "b"};
        QTest::newRow("tab and newline separate") << "a\tb\nc" << QStringList{"a", "b", "c"};
        QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\",x" << QStringList{"say \"hi\"", "x"};
        QTest::newRow("quoted comma") << "\"a,b\"" << QStringList{"a,b"};
        QTest::newRow("unclosed quote takes the rest") << "\"open, end" << QStringList{"open, end"};
        // A closing quote ends the item even without a comma, so text right after it starts a new
        // item: "\"a\"b" reads as a and b.
        QTest::newRow("text after closing quote") << "\"a\"b" << QStringList{"a", "b"};
        // A quote that is not the first character of an item is kept as plain text.
        QTest::newRow("quote inside plain item") << "a\"b" << QStringList{"a\"b"};
        QTest::newRow("blank after last comma adds nothing") << "a, " << QStringList{"a"};
        QTest::newRow("leading blanks, quoted, last comma") << "  \"x\"," << QStringList{"x", ""};
        // Inside quotes a doubled quote reads as one quote, and blanks after the closing quote are
        // skipped up to the comma.
        QTest::newRow("doubled quote, blank before comma") << "\"a\"\"b\" , c" << QStringList{"a\"b", "c"};
        // NUL is no separator: it stays in its item, and the items after it keep their places.
        const QString nul(QChar(0));
        QTest::newRow("NUL inside an item") << "a" + nul + "b,c" << QStringList{"a" + nul + "b", "c"};
        QTest::newRow("NUL at the start") << nul + "a,b" << QStringList{nul + "a", "b"};
        QTest::newRow("NUL after an item") << "a" + nul + " ,b" << QStringList{"a" + nul, "b"};
    }
    void fromCommaText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(::fromCommaText(text), expected);
        // The reader that makes no list reads the same items.
        QStringList visited;
        // QStringView does not own its characters, so each item is copied with toString before it
        // is kept.
        forEachCommaItem(text, -1, [&](QStringView item) { visited.append(item.toString()); });
        QCOMPARE(visited, expected);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::newRow("empty list") << QStringList();
        QTest::newRow("one empty item") << QStringList{""};
        QTest::newRow("two empty items") << QStringList{"", ""};
        QTest::newRow("empty first") << QStringList{"", "a"};
        QTest::newRow("empty last") << QStringList{"a", ""};
        // Leading and trailing blanks must come back, so the writer has to quote them; the reader
        // drops unquoted blanks.
        QTest::newRow("edge blanks") << QStringList{" lead", "trail ", " "};
        QTest::newRow("quotes and commas") << QStringList{"\"", ",", "\"\"", "a,\"b\""};
        // A line break separates items when unquoted, so CR and LF inside an item have to be
        // written quoted.
        QTest::newRow("line break") << QStringList{"x\r\ny"};
        QTest::newRow("NUL inside") << QStringList{QStringLiteral("a") + QChar(0) + QStringLiteral("b"), "c"};
        // An item that is itself comma text, with quotes and a blank, must come back as one item
        // with its quotes intact.
        QTest::newRow("nested entry") << QStringList{::toCommaText({"C:/My Pictures/a.jpg", "front"}), "b.jpg"};
    }
    void roundTrip()
    {
        QFETCH(QStringList, items);
        QCOMPARE(::fromCommaText(::toCommaText(items)), items);
    }
};

// Runs every slot of the class and returns what QTest::qExec returns, zero when all rows pass.
int runCommaTextTest(int argc, char **argv)
{
    CommaTextTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "comma_text_test.moc"
