// User-defined fields without widgets: value lists, the show and store rules, the designer and
// its remap, the editor's cells, the history lists, phone formatting and the coin-facts page.
#include "catalogue/user_fields.h"
#include "collection/comma_text.h"
#include "collection/main_data.h"

#include <QTest>

namespace {

std::unique_ptr<tUDFfield> makeField(qint32 id, qint32 type, const QString &label = QString(), quint8 bits = 0)
{
    auto field = std::make_unique<tUDFfield>();
    field->ID = id;
    field->FieldType = type;
    field->FieldLabel = label;
    field->Length = 10;
    field->BitByte = bits;
    return field;
}

tCoinInfo *addCoin(MainData &data, const QString &values)
{
    auto coin = std::make_unique<tCoinInfo>();
    coin->UDFstring = values;
    data.CoinList.push_back(std::move(coin));
    return data.CoinList.back().get();
}

// Fields A, B, C of IDs 1 to 3.
void threeFields(MainData &data)
{
    data.UDFlist.push_back(makeField(1, UserFieldType::TextBox, QStringLiteral("A")));
    data.UDFlist.push_back(makeField(2, UserFieldType::TextBox, QStringLiteral("B")));
    data.UDFlist.push_back(makeField(3, UserFieldType::TextBox, QStringLiteral("C")));
}

} // namespace

class UserFieldsTest : public QObject
{
    Q_OBJECT

private slots:
    void typeTable()
    {
        // The designer's flags by type and the values a new coin starts with.
        const int flags[] = {1, 5, 2, 3, 0, 0, 0, 1, 0, 1, 0, 0};
        QStringList newValues;
        for (qint32 type = 0; type < UserFieldType::Count; ++type) {
            QCOMPARE(userFieldType(type).flags, flags[type]);
            newValues.append(QString::fromLatin1(userFieldType(type).newCoinValue));
        }
        QCOMPARE(newValues, (QStringList{"", "", "-1", "", "F", "$0.00", "0", "0", "", "", "", ""}));
        QCOMPARE(QString::fromUtf8(userFieldType(11).help),
                 QString::fromUtf8("PCGS CoinFacts\u2122: An box for entering a PCGS coin number, with a link to PCGS CoinFacts\u2122"));
        QCOMPARE(QString::fromLatin1(userFieldType(11).nameKey), QString());
        QCOMPARE(QString::fromLatin1(userFieldType(10).nameKey), QStringLiteral("FieldName11"));

        std::vector<std::unique_ptr<tUDFfield>> fields;
        fields.push_back(makeField(1, UserFieldType::TextBox));
        fields.push_back(makeField(2, UserFieldType::EmptySpace));
        fields.push_back(makeField(3, UserFieldType::CheckBox));
        QCOMPARE(newCoinUserValues(fields), QStringLiteral(",,F"));
        fields.resize(1);
        QCOMPARE(newCoinUserValues(fields), QStringLiteral("\"\""));
    }

    void valueLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fields");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("padded") << "a" << 3 << QStringList{"a", "", ""};
        QTest::newRow("cut") << "a,b,c,d" << 2 << QStringList{"a", "b"};
        QTest::newRow("empty text") << "" << 2 << QStringList{"", ""};
        QTest::newRow("no fields") << "a,b" << 0 << QStringList{};
        QTest::newRow("unclosed quote") << "\"a,b" << 2 << QStringList{"a,b", ""};
    }
    void valueLists()
    {
        QFETCH(QString, text);
        QFETCH(int, fields);
        QFETCH(QStringList, items);
        QCOMPARE(readUserValues(text, fields), items);
    }

    void limitedReader()
    {
        QCOMPARE(fromCommaText(QStringLiteral("a,\"b c\",d"), 2), (QStringList{"a", "b c"}));
        QCOMPARE(fromCommaText(QStringLiteral("a,"), 1), QStringList{"a"});
        QCOMPARE(fromCommaText(QStringLiteral("a,"), 2), (QStringList{"a", ""}));
        QCOMPARE(fromCommaText(QStringLiteral("a,b"), 0), QStringList{});
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << "42" << 42;
        QTest::newRow("leading blanks and sign") << "  -7" << -7;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("trailing letters") << "12abc" << 0;
        QTest::newRow("trailing blank") << "12 " << 0;
        QTest::newRow("decimal") << "1.5" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("sign only") << "-" << 0;
        QTest::newRow("past 32 bits") << "2147483648" << 0;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL);
        QTest::newRow("long digits") << "99999999999999999999999" << 0;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(readUserNumber(text), value);
    }

    // The value a control shows and the value it stores back, with no edit between: what
    // showing a coin writes into it.
    void showAndStore_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("stored");
        const QString colours = QStringLiteral("Red,\"Dark blue\"");
        QTest::newRow("text trimmed") << 0 << "" << true << " x " << "x";
        QTest::newRow("text missing") << 0 << "" << false << "" << "";
        QTest::newRow("history trimmed") << 1 << "" << true << "Dealer A " << "Dealer A";
        QTest::newRow("pick list other case") << 2 << colours << true << "dark BLUE" << "Dark blue";
        QTest::newRow("pick list new coin") << 2 << colours << true << "-1" << "";
        QTest::newRow("pick list missing") << 2 << colours << false << "" << "";
        QTest::newRow("pick list no options") << 2 << "" << true << "Red" << "";
        QTest::newRow("text and pick list keeps any text") << 3 << colours << true << "Green" << "Green";
        QTest::newRow("check ticked") << 4 << "" << true << " T " << "T";
        QTest::newRow("check lower case is not ticked") << 4 << "" << true << "t" << "F";
        QTest::newRow("check missing") << 4 << "" << false << "" << "F";
        QTest::newRow("money as typed") << 5 << "" << true << "$12.50" << "$12.50";
        QTest::newRow("date") << 6 << "" << true << "45000" << "45000";
        QTest::newRow("date missing is today") << 6 << "" << false << "" << "46000";
        QTest::newRow("date not a number") << 6 << "" << true << "soon" << "0";
        QTest::newRow("number integer reading") << 7 << "" << true << "007" << "7";
        QTest::newRow("number not a number") << 7 << "" << true << "12abc" << "0";
        QTest::newRow("number missing") << 7 << "" << false << "" << "0";
        QTest::newRow("phone") << 8 << "" << true << "(555)123-4567" << "(555)123-4567";
        QTest::newRow("attachment untrimmed") << 9 << "" << true << " /tmp/a b.jpg" << " /tmp/a b.jpg";
        QTest::newRow("empty space") << 10 << "" << true << "left over" << "";
        QTest::newRow("coin facts") << 11 << "" << true << "1234" << "1234";
        QTest::newRow("unknown type reads as text") << 99 << "" << true << " y" << "y";
    }
    void showAndStore()
    {
        QFETCH(int, type);
        QFETCH(QString, options);
        QFETCH(bool, present);
        QFETCH(QString, item);
        QFETCH(QString, stored);
        tUDFfield field;
        field.FieldType = type;
        field.Options = options;
        const std::optional<QString> value = present ? std::optional<QString>(item) : std::nullopt;
        QCOMPARE(shownAsStored(field, value, 46000), stored);
    }

    void showStates()
    {
        tUDFfield pick;
        pick.FieldType = UserFieldType::PickList;
        pick.Options = QStringLiteral("Red,\"Dark blue\"");
        QCOMPARE(showUserValue(pick, QStringLiteral("DARK blue"), 0).choice, 1);
        QCOMPARE(showUserValue(pick, QStringLiteral("-1"), 0).choice, -1);
        QCOMPARE(storeUserValue(pick, {QString(), 0, false, 0}), QStringLiteral("Red"));
        QCOMPARE(storeUserValue(pick, {QString(), 5, false, 0}), QString());

        tUDFfield date;
        date.FieldType = UserFieldType::Date;
        QCOMPARE(showUserValue(date, std::nullopt, 46000).day, 46000);
        QCOMPARE(showUserValue(date, QStringLiteral("0"), 46000).day, 0);
        tUDFfield number;
        number.FieldType = UserFieldType::Number;
        QCOMPARE(storeUserValue(number, {QStringLiteral(" 12"), -1, false, 0}), QStringLiteral(" 12"));
        tUDFfield check;
        check.FieldType = UserFieldType::CheckBox;
        QVERIFY(showUserValue(check, QStringLiteral("T"), 0).checked);
    }

    void remap_data()
    {
        QTest::addColumn<QList<qint32>>("newIDs");
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("remapped");
        // Fields A, B, C have the IDs 1, 2, 3; D is new (4).
        QTest::newRow("C first, D added") << QList<qint32>{3, 1, 2, 4} << "a,b,c" << "c,a,b,";
        QTest::newRow("B deleted, C first") << QList<qint32>{3, 1} << "a,b,c" << "c,a";
        QTest::newRow("short list") << QList<qint32>{3, 1, 2} << "a" << ",a,";
        QTest::newRow("every field deleted") << QList<qint32>{} << "a,b,c" << "";
        QTest::newRow("one empty field") << QList<qint32>{4} << "a,b,c" << "\"\"";
        QTest::newRow("extra items dropped") << QList<qint32>{1, 2, 3} << "a,b,c,d,e" << "a,b,c";
        QTest::newRow("quoted items kept") << QList<qint32>{2, 1} << "\"x y\",\"q\"\"\"" << "\"q\"\"\",\"x y\"";
    }
    void remap()
    {
        QFETCH(QList<qint32>, newIDs);
        QFETCH(QString, values);
        QFETCH(QString, remapped);
        QCOMPARE(remapUserValues(values, {1, 2, 3}, newIDs), remapped);
    }

    // OK remaps the coins of the collection and the coins an undo may bring back, each once.
    void designerApply()
    {
        MainData data;
        threeFields(data);
        tCoinInfo *live = addCoin(data, QStringLiteral("a,b,c"));
        auto edit = std::make_unique<tUndoCoinInfo>();
        edit->ownedCoin = std::make_unique<tCoinInfo>(*live);
        edit->CoinInfo = edit->ownedCoin.get();
        edit->OrgCoin = live;
        data.UndoCoinList.push_back(std::move(edit));
        auto deleted = std::make_unique<tUndoCoinInfo>();
        deleted->ownedCoin = std::make_unique<tCoinInfo>();
        deleted->ownedCoin->UDFstring = QStringLiteral("x,y,z");
        deleted->CoinInfo = deleted->ownedCoin.get();
        data.UndoCoinList.push_back(std::move(deleted));
        auto added = std::make_unique<tUndoCoinInfo>();
        added->CoinInfo = live; // a new coin's record points into CoinList
        added->OrgCoin = live;
        data.UndoCoinList.push_back(std::move(added));

        UserFieldDesigner designer(data.UDFlist);
        designer.move(2, 0);
        const int pick = designer.add(UserFieldType::PickList);
        QCOMPARE(pick, 3);
        QVERIFY(!data.DataModified);
        designer.apply(data);

        QVERIFY(data.DataModified);
        QCOMPARE(live->UDFstring, QStringLiteral("c,a,b,"));
        QCOMPARE(data.UndoCoinList[0]->CoinInfo->UDFstring, QStringLiteral("c,a,b,"));
        QCOMPARE(data.UndoCoinList[1]->CoinInfo->UDFstring, QStringLiteral("z,x,y,"));
        QCOMPARE(data.UDFlist.size(), std::size_t(4));
        QCOMPARE(data.UDFlist[0]->FieldLabel, QStringLiteral("C"));
        QCOMPARE(data.UDFlist[3]->ID, 4);
        QCOMPARE(data.UDFlist[3]->Length, kPickListLength);
        QCOMPARE(data.UDFlist[0]->Length, 10);
    }

    void designerModel()
    {
        MainData data;
        threeFields(data);
        data.UDFlist[1]->ID = 7;
        addCoin(data, QStringLiteral("a,b,c"));
        {
            UserFieldDesigner designer(data.UDFlist);
            QCOMPARE(designer.NextID(), 8);
            const int facts = designer.add(UserFieldType::CoinFacts);
            QCOMPARE(designer.fields().at(facts).FieldLabel, QString::fromUtf8("PCGS CoinFacts\u2122"));
            QCOMPARE(designer.fields().at(facts).ID, 8);
            QCOMPARE(designer.fields().at(facts).Length, 10);
            const int text = designer.add(UserFieldType::TextBox);
            QCOMPARE(designer.fields().at(text).FieldLabel, QStringLiteral("(Blank)"));
            QCOMPARE(designer.NextID(), 10);

            designer.setOptionsFromLines(0, {QStringLiteral(" Red "), QString(), QStringLiteral("  "),
                                             QStringLiteral("Dark blue")});
            QCOMPARE(designer.fields().at(0).Options, QStringLiteral("Red,\"Dark blue\""));
            QCOMPARE(UserFieldDesigner::optionLines(designer.fields().at(0).Options),
                     (QStringList{"Red", "Dark blue"}));

            const int number = designer.add(UserFieldType::Number);
            designer.setLength(number, 25);
            QCOMPARE(designer.fields().at(number).Length, 10);
            designer.setLength(0, 60);
            QCOMPARE(designer.fields().at(0).Length, 50);
            designer.setLength(0, -3);
            QCOMPARE(designer.fields().at(0).Length, 0);

            designer.setLabel(1, QStringLiteral("   "));
            QCOMPARE(designer.fields().at(1).FieldLabel, QStringLiteral("(Blank)"));
            designer.setLabel(1, QString(40, QLatin1Char('x')));
            QCOMPARE(designer.fields().at(1).FieldLabel.size(), kFieldLabelLength);

            designer.setTop10(1, true);
            QCOMPARE(int(designer.fields().at(1).BitByte), 1);
            designer.setTop10(1, false);
            QCOMPARE(int(designer.fields().at(1).BitByte), 0);

            designer.move(0, 99);
            QCOMPARE(designer.fields().last().FieldLabel, QStringLiteral("A"));
            designer.remove(0);
            designer.remove(42);
            // Dropped without apply: Cancel changes nothing.
        }
        QCOMPARE(data.UDFlist.size(), std::size_t(3));
        QCOMPARE(data.UDFlist[0]->FieldLabel, QStringLiteral("A"));
        QCOMPARE(data.UDFlist[0]->Options, QString());
        QCOMPARE(data.CoinList[0]->UDFstring, QStringLiteral("a,b,c"));
        QVERIFY(!data.DataModified);

        // A designer over no fields starts its IDs at 1.
        MainData empty;
        UserFieldDesigner fresh(empty.UDFlist);
        QCOMPARE(fresh.NextID(), 1);
    }

    void cells_data()
    {
        // Notes at (248, 110) 249 x 65 as designed: cells 126 wide, 58 high, from (8, 93).
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<int>("fields");
        QTest::addColumn<QList<QPoint>>("cells");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rangeBottom");
        // 1000 wide: 7 columns; row 0 and 1 beside the notes take x 512 to 764 (890 passes the
        // edge); then the rows below the notes.
        QTest::newRow("wide panel") << 1000 << 8
                                    << QList<QPoint>{{512, 93}, {638, 93}, {764, 93}, {512, 151}, {638, 151},
                                                     {764, 151}, {8, 209}, {134, 209}}
                                    << 7 << 275;
        // 520 wide: 4 columns, the cells right of the notes never fit: below the notes.
        QTest::newRow("narrow panel wraps below the notes")
            << 520 << 5 << QList<QPoint>{{8, 209}, {134, 209}, {260, 209}, {8, 267}, {134, 267}} << 4 << 333;
        QTest::newRow("no fields") << 1000 << 0 << QList<QPoint>{} << 7 << 183;
        // Narrower than one cell: one column, each field a row of its own below the notes.
        QTest::newRow("narrower than a cell") << 100 << 2 << QList<QPoint>{{8, 209}, {8, 267}} << 1 << 333;
        // 250 wide: one column whose cell never fits; the first cell of a row below is taken.
        QTest::newRow("a row never fits") << 250 << 2 << QList<QPoint>{{8, 209}, {8, 267}} << 1 << 333;
    }
    void cells()
    {
        QFETCH(int, clientWidth);
        QFETCH(int, fields);
        QFETCH(QList<QPoint>, cells);
        QFETCH(int, columns);
        QFETCH(int, rangeBottom);
        UserFieldFrame frame;
        frame.notes = QRect(248, 110, 249, 65);
        frame.dateMintLeft = 8;
        frame.gradedByTop = 93;
        frame.clientWidth = clientWidth;
        const UserFieldCells layout = layoutUserFields(frame, fields);
        QCOMPARE(layout.cellWidth, 126);
        QCOMPARE(layout.columns, columns);
        QCOMPARE(layout.cells, cells);
        QCOMPARE(layout.rangeBottom, rangeBottom);
    }

    void history()
    {
        MainData data;
        data.UDFlist.push_back(makeField(1, UserFieldType::HistoryDropDown, QStringLiteral("Dealer"), 1));
        data.UDFlist.push_back(makeField(2, UserFieldType::TextBox));
        data.UDFlist.push_back(makeField(3, UserFieldType::HistoryDropDown, QStringLiteral("Letters")));
        data.UDFlist.push_back(makeField(4, UserFieldType::HistoryDropDown, QStringLiteral("Many"), 1));
        data.UDFlist.push_back(makeField(5, UserFieldType::HistoryDropDown, QStringLiteral("Ties"), 1));
        const QStringList dealers{"Dealer A", "Show B", "Dealer A", "dealer a", " ", "Show B", "Dealer A "};
        const QStringList letters{"b", "A", "a", "", " B ", "c"};
        for (int i = 0; i < 30; ++i) {
            QStringList values{dealers.value(i), "x", letters.value(i)};
            // Twelve values, the twelfth the most common: the top 10 cut the two seen last.
            values.append(i < 12 ? QStringLiteral("v%1").arg(i) : QStringLiteral("v11"));
            values.append(i < 6 ? QStringList{"p", "q", "r", "q", "p", "s"}.at(i) : QString());
            addCoin(data, toCommaText(values));
        }
        addCoin(data, QStringLiteral("\"unclosed")); // a broken list reads without harm

        const QList<UserFieldHistory> lists = FindUDFhistory(data, QLocale(QLocale::English));
        QCOMPARE(lists.size(), 4);
        QCOMPARE(lists[0].position, 0);
        QCOMPARE(lists[0].items, (QStringList{"Dealer A", "Show B", "unclosed"}));
        QCOMPARE(lists[1].position, 2);
        QVERIFY(!lists[1].top10);
        QCOMPARE(lists[1].items, (QStringList{"A", "b", "c"}));
        QCOMPARE(lists[2].items.size(), 10);
        QCOMPARE(lists[2].items.first(), QStringLiteral("v11"));
        QCOMPARE(lists[2].items.mid(1, 3), (QStringList{"v0", "v1", "v2"}));
        QVERIFY(!lists[2].items.contains(QStringLiteral("v9")));
        QVERIFY(!lists[2].items.contains(QStringLiteral("v10")));
        // Equal counts keep the order they were first seen in.
        QCOMPARE(lists[3].items, (QStringList{"p", "q", "r", "s"}));

        MainData noCoins;
        noCoins.UDFlist.push_back(makeField(1, UserFieldType::HistoryDropDown));
        QVERIFY(FindUDFhistory(noCoins).isEmpty());
    }

    void phone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("formatted");
        QTest::addColumn<int>("newCaret");
        QTest::newRow("first digit") << "5" << 1 << "(5" << 2;
        QTest::newRow("fourth digit") << "(5551" << 5 << "(555)1" << 6;
        QTest::newRow("seventh digit") << "(555)1234" << 9 << "(555)123-4" << 10;
        QTest::newRow("tenth digit") << "(555)123-45678" << 14 << "(555)123-4567" << 13;
        QTest::newRow("eleventh digit dropped") << "(555)123-45679" << 14 << "(555)123-4567" << 13;
        QTest::newRow("pasted ten digits") << "5551234567" << 10 << "(555)123-4567" << 13;
        QTest::newRow("letters removed") << "55a5" << 4 << "(555" << 4;
        QTest::newRow("all deleted") << "(" << 1 << "" << 0;
        QTest::newRow("empty") << "" << 0 << "" << 0;
        // A digit typed in a full number pushes the last one out; the caret keeps its distance
        // from the end.
        QTest::newRow("digit typed in the middle") << "(5955)123-4567" << 3 << "(595)512-3456" << 2;
        QTest::newRow("backspace over the bracket") << "(555123-4567" << 4 << "(555)123-4567" << 6;
        QTest::newRow("caret past the text") << "123" << 40 << "(123" << 4;
    }
    void phone()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, formatted);
        QFETCH(int, newCaret);
        const PhoneEdit edit = FormatPhoneField(text, caret);
        QCOMPARE(edit.text, formatted);
        QCOMPARE(edit.caret, newCaret);
    }

    void coinFacts()
    {
        QCOMPARE(coinFactsAddress(QStringLiteral("https://example.org/"), QStringLiteral("6047")),
                 QStringLiteral("https://example.org/CoinDetail.aspx?s=6047&level=1&g=1"));
        QCOMPARE(coinFactsAddress(QStringLiteral("https://example.org"), QStringLiteral("6047")),
                 QStringLiteral("https://example.org/CoinDetail.aspx?s=6047&level=1&g=1"));
        QCOMPARE(coinFactsAddress(QString::fromLatin1(kCoinFactsSite), QString()), QString());
    }

    void blankLabel()
    {
        QCOMPARE(BlankLabel(QStringLiteral(" \t")), QStringLiteral("(Blank)"));
        QCOMPARE(BlankLabel(QStringLiteral(" Dealer")), QStringLiteral(" Dealer"));
    }
};

QTEST_GUILESS_MAIN(UserFieldsTest)
#include "test_user_fields.moc"
