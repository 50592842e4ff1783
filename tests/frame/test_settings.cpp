// The settings read while the main window is created and written when it closes.
#include "frame/settings.h"
#include "platform/registry.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString freshFile(const QTemporaryDir &dir)
{
    // The counter only grows, so each case in this run gets its own file name.
    static int counter = 0;
    return dir.filePath(QStringLiteral("Coins%1.ini").arg(++counter));
}

FrameSettings readBothPasses(Registry &registry, int Scale1 = 1, int Scale2 = 1)
{
    FrameSettings settings;
    // Both passes fill one FrameSettings, the first then the second. The scale pair defaults to 1
    // and 1, which the defaults test shows leaves widths unscaled.
    readFirstPassSettings(registry, settings);
    readSecondPassSettings(registry, settings, Scale1, Scale2);
    return settings;
}

void storeColumns(Registry &registry, const std::vector<tColOrderInfo> &columns)
{
    for (int i = 0; i < int(columns.size()); ++i) {
        // Each position i gets an index key and a width key, named by colIndexName and
        // colWidthName.
        registry.writeInteger(colIndexName(i), columns[i].ColIndex);
        registry.writeInteger(colWidthName(i), columns[i].Width);
    }
}

// Position i shows column 21 - i at width 50 + i.
std::vector<tColOrderInfo> reversedColumns()
{
    std::vector<tColOrderInfo> columns;
    // With 22 columns, position 0 shows column 21 at width 50 and position 21 shows column 0 at
    // width 71.
    for (int i = 0; i < kColumnCount; ++i)
        columns.push_back(tColOrderInfo{kColumnCount - 1 - i, 50 + i});
    return columns;
}

int shortcutOf(const FrameSettings &settings, const char *action)
{
    // The search goes linearly through ShortcutSettings() by action name; the index found is also
    // the index into settings.shortcuts.
    for (int i = 0; i < kShortcutCount; ++i) {
        if (qstrcmp(ShortcutSettings()[i].action, action) == 0)
            return settings.shortcuts[i];
    }
    // A name not in the table stops the run, so a misspelt action in a data row cannot pass
    // quietly.
    qFatal("no such action");
}

// A number is stored as an integer, anything else as a text, as a hand-edited key may hold it.
void storeNumberOrText(Registry &registry, const QString &name, const QString &value)
{
    bool isNumber = false;
    // toInt accepts "-40" and "2000000000", which fit an int. It rejects "wide", "text 64" and
    // "year", which are then stored as texts.
    const int number = value.toInt(&isNumber);
    if (isNumber)
        registry.writeInteger(name, number);
    else
        registry.writeString(name, value);
}

bool sameColumns(const std::vector<tColOrderInfo> &a, const std::vector<tColOrderInfo> &b)
{
    // The four-iterator form of std::equal also returns false when the lengths differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto &x, const auto &y) {
        return x.ColIndex == y.ColIndex && x.Width == y.Width;
    });
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }

    void emptyKeyGivesDefaults_data()
    {
        QTest::addColumn<int>("Scale1");
        QTest::addColumn<int>("Scale2");
        QTest::addColumn<int>("firstWidth"); // default 31
        QTest::addColumn<int>("fifthWidth"); // default 98
        QTest::addColumn<int>("split");      // default 212
        // The scaled widths are the defaults times Scale1 / Scale2, rounded down. For example, 31
        // × 768 / 600 = 39.68 gives 39, and 212 × 720 / 600 = 254.4 gives 254.
        QTest::newRow("not scaled") << 1 << 1 << 31 << 98 << 212;
        QTest::newRow("1024 by 768") << 768 << 600 << 39 << 125 << 271;
        QTest::newRow("1280 by 720") << 720 << 600 << 37 << 117 << 254;
    }

    void emptyKeyGivesDefaults()
    {
        QFETCH(int, Scale1);
        QFETCH(int, Scale2);
        QFETCH(int, firstWidth);
        QFETCH(int, fifthWidth);
        QFETCH(int, split);
        // A fresh file holds no keys, so every value read is a default.
        Registry registry(freshFile(m_dir));
        const FrameSettings s = readBothPasses(registry, Scale1, Scale2);

        // Reading a placement also stores a width of 0, so an empty key and a placement not closed
        // in order read alike.
        QCOMPARE(s.windowWidth, 0);
        QCOMPARE(s.LastReportViewed, QString());
        QCOMPARE(s.NoResize, false);
        QCOMPARE(s.MetalValues[0], Currency());
        QCOMPARE(s.MetalValuesDate, 0.0);
        QCOMPARE(s.Currentlanguage, int(LanguageEnglish));
        QCOMPARE(s.SizeScale, 1);
        QCOMPARE(s.autoExpand, true);
        QCOMPARE(s.ReuseItems, false);
        QCOMPARE(s.Alternate, true);
        QCOMPARE(s.AutoSave, false);
        QCOMPARE(s.EditVarieties, false);
        QCOMPARE(s.liveSpell, false);
        QCOMPARE(s.AutoAdd, true);
        QCOMPARE(s.showBoxes, false);
        QCOMPARE(s.Autobin, false);
        QCOMPARE(s.colorPrinting, true);
        QCOMPARE(s.LastFileName, QString());
        QCOMPARE(s.showHave && s.showNeed && s.showSell && s.showSold, true);
        QCOMPARE(s.ThumbNailsOut, false);
        QCOMPARE(s.TipIndex, 0);
        QCOMPARE(s.UseTips, true);
        QCOMPARE(s.CoinSortOrder, (std::array<int, 3>{2, 3, 4}));
        // Both splits share one default, scaled like the column widths.
        QCOMPARE(s.NormalSplit, split);
        QCOMPARE(s.MaximizedSplit, split);

        QCOMPARE(int(s.ColOrderList.size()), kColumnCount);
        // By default, column i sits at position i.
        for (int i = 0; i < kColumnCount; ++i)
            QCOMPARE(s.ColOrderList[i].ColIndex, i);
        QCOMPARE(s.ColOrderList[0].Width, firstWidth);
        QCOMPARE(s.ColOrderList[4].Width, fifthWidth);
    }

    void shortcutDefaults_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("key");
        QTest::newRow("repeat search is F3") << "SearchText" << 114;
        QTest::newRow("find tracked is Ctrl+T") << "MA_FindTracked" << 16468;
        QTest::newRow("English is Ctrl+Alt+E") << "MA_LEnglish" << 49221;
        QTest::newRow("Dutch is Ctrl+Alt+D") << "MA_Ldutch" << 49220;
        // MA_New has no default shortcut, so 0 stands for none.
        QTest::newRow("New has none") << "MA_New" << 0;
    }

    void shortcutDefaults()
    {
        QFETCH(QString, action);
        QFETCH(int, key);
        Registry registry(freshFile(m_dir));
        QCOMPARE(shortcutOf(readBothPasses(registry), action.toLatin1().constData()), key);
    }

    void storedShortcutReplacesDefault()
    {
        Registry registry(freshFile(m_dir));
        // The checks below show that a stored 0 under H3 is taken as a value rather than as
        // absence, replacing the default of MA_Lfrench.
        registry.writeInteger("H3", 0);
        registry.writeInteger("A1", 16462); // Ctrl+N
        const FrameSettings s = readBothPasses(registry);
        QCOMPARE(shortcutOf(s, "MA_New"), 16462);
        QCOMPARE(shortcutOf(s, "MA_Lfrench"), 0); // a stored "none" stays none
    }

    // The prices are stored by metal name; the list holds silver, gold, palladium, platinum.
    void metalPricesByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("silver") << "Silver price" << 0;
        QTest::newRow("gold") << "Gold price" << 1;
        QTest::newRow("palladium") << "Palladium price" << 2;
        QTest::newRow("platinum") << "Platinum price" << 3;
    }

    void metalPricesByName()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        Registry registry(freshFile(m_dir));
        // Only the named key is written, so the other three slots must stay at an empty Currency.
        registry.writeRawInt64(name, 23'456'789); // 2345.6789
        registry.writeRawDouble("Metal date", 45000.5);
        const FrameSettings s = readBothPasses(registry);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(s.MetalValues[i], i == index ? Currency::fromRaw(23'456'789) : Currency());
        QCOMPARE(s.MetalValuesDate, 45000.5);
    }

    // The placement counts only after an orderly close: reading it stores the width as 0.
    void placementMarkedUnsavedOnRead()
    {
        Registry registry(freshFile(m_dir));
        registry.writeInteger("WindowWidth", 900);
        registry.writeInteger("Windowheight", 700);
        FrameSettings s;
        readFirstPassSettings(registry, s);
        QCOMPARE(s.windowWidth, 900);
        QCOMPARE(s.windowHeight, 700);
        // Reading the placement set WindowWidth on the store to 0 and left the height as it was.
        QCOMPARE(registry.readInteger("WindowWidth", 1), 0);
        QCOMPARE(registry.readInteger("Windowheight", 1), 700);
    }

    void closeThenStartRoundTrip()
    {
        const QString path = freshFile(m_dir);
        FrameSettings closing;
        closing.windowWidth = 1000;
        closing.windowHeight = 720;
        closing.windowLeft = -8;
        closing.windowTop = 30;
        closing.LastReportViewed = QStringLiteral("Inventory list");
        closing.Currentlanguage = LanguageGerman;
        closing.SizeScale = 3;
        closing.ColOrderList = reversedColumns();
        closing.showHave = false;
        closing.showSold = false;
        closing.ThumbNailsOut = true;
        // -1 is the stored "none" for a sort key and comes back as it is.
        closing.CoinSortOrder = {7, -1, 0};
        closing.NormalSplit = 300;
        closing.MaximizedSplit = 410;
        // Options are written by their commands, not at close.
        closing.AutoSave = true;
        {
            Registry registry(path);
            // false marks the window as not maximised, so the full placement is written.
            QVERIFY(writeCloseSettings(registry, closing, false));
        }
        Registry registry(path);
        // Reading with a scale of 768 over 600 still gives the stored widths and splits, so stored
        // sizes are not scaled again.
        const FrameSettings s = readBothPasses(registry, 768, 600);
        QCOMPARE(s.windowWidth, 1000);
        QCOMPARE(s.windowHeight, 720);
        QCOMPARE(s.windowLeft, -8);
        QCOMPARE(s.windowTop, 30);
        QCOMPARE(s.LastReportViewed, closing.LastReportViewed);
        QCOMPARE(s.Currentlanguage, int(LanguageGerman));
        QCOMPARE(s.SizeScale, 3);
        QVERIFY(sameColumns(s.ColOrderList, closing.ColOrderList));
        QCOMPARE(s.showHave, false);
        QCOMPARE(s.showNeed, true);
        QCOMPARE(s.showSell, true);
        QCOMPARE(s.showSold, false);
        QCOMPARE(s.ThumbNailsOut, true);
        QCOMPARE(s.CoinSortOrder, closing.CoinSortOrder);
        QCOMPARE(s.NormalSplit, 300);
        QCOMPARE(s.MaximizedSplit, 410);
        // AutoSave was not written at close, so it reads as its default, false.
        QCOMPARE(s.AutoSave, false);
    }

    void maximisedWindowStoresWidthOnly()
    {
        Registry registry(freshFile(m_dir));
        registry.writeInteger("Windowheight", 555);
        FrameSettings closing;
        closing.windowWidth = 1000;
        closing.windowHeight = 720;
        // With the maximised flag set, the width is stored as -1, and the stored height of 555
        // stays rather than being replaced by 720.
        QVERIFY(writeCloseSettings(registry, closing, true));
        QCOMPARE(registry.readInteger("WindowWidth", 0), -1);
        QCOMPARE(registry.readInteger("Windowheight", 0), 555);
    }

    // A stored set of columns is taken whole or not at all.
    void badColumnSetFallsBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value"); // empty: the value is removed
        QTest::addColumn<bool>("kept");

        // Changing position 0's width to 51 keeps the set valid, so the stored columns are used
        // with that one width changed.
        QTest::newRow("whole valid set") << "ColWidth0" << "51" << true;
        QTest::newRow("width of position 5 missing") << "ColWidth5" << "" << false;
        QTest::newRow("index of position 21 missing") << "ColIndex21" << "" << false;
        QTest::newRow("index beyond the columns") << "ColIndex3" << "22" << false;
        QTest::newRow("negative index") << "ColIndex3" << "-1" << false;
        // Position 1 already shows column 20, so column 20 would appear twice.
        QTest::newRow("column shown twice") << "ColIndex0" << "20" << false;
        QTest::newRow("negative width") << "ColWidth7" << "-40" << false;
        QTest::newRow("zero width") << "ColWidth7" << "0" << false;
        // 2000000000 fits an int, so it is stored as an integer and rejected only for its size.
        QTest::newRow("absurd width") << "ColWidth7" << "2000000000" << false;
        QTest::newRow("width as text") << "ColWidth7" << "wide" << false;
        // "text 64" is not a number, so it is stored as a text and rejected for its kind.
        QTest::newRow("width as a text of digits") << "ColWidth7" << "text 64" << false;
    }

    void badColumnSetFallsBack()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, kept);
        Registry registry(freshFile(m_dir));
        // A full valid set is stored first, so each row changes exactly one key of it.
        storeColumns(registry, reversedColumns());
        if (value.isEmpty())
            registry.deleteValue(name);
        else
            storeNumberOrText(registry, name, value);

        const FrameSettings s = readBothPasses(registry, 768, 600);
        std::vector<tColOrderInfo> expected = reversedColumns();
        if (kept)
            expected[0].Width = value.toInt();
        else
            expected = defaultColumnOrder(768, 600);
        QVERIFY(sameColumns(s.ColOrderList, expected));
    }

    void sortKeyRange_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("none") << "-1" << -1;
        QTest::newRow("last column") << "21" << 21;
        // Values below -1 or above 21, and texts, give Sort 1's default of 2.
        QTest::newRow("beyond the columns") << "22" << 2;
        QTest::newRow("below none") << "-2" << 2;
        QTest::newRow("not a number") << "year" << 2;
    }

    void sortKeyRange()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        Registry registry(freshFile(m_dir));
        storeNumberOrText(registry, QStringLiteral("Sort 1"), stored);
        QCOMPARE(readBothPasses(registry).CoinSortOrder[0], expected);
    }

    // Values of another kind read as their defaults, options included.
    void wrongKindOptionsGiveDefaults()
    {
        Registry registry(freshFile(m_dir));
        registry.writeString("AutoExpand", QStringLiteral("no"));
        registry.writeString("Language", QStringLiteral("German"));
        registry.writeRawInt64("LastFile", 5);
        registry.writeString("Gold price", QStringLiteral("1900.00"));
        // writeBool stores an integer, so Auto Save reads as on.
        registry.writeBool("Auto Save", true);
        // An option written as the text "1" is not on, an integer is not a file name.
        registry.writeString("NoResize", QStringLiteral("1"));
        registry.writeInteger("LastReportViewed", 5);
        // The text "7" under Sort 2 gives its default 3, and the text "0" under H1 leaves
        // MA_LEnglish at its default.
        registry.writeString("Sort 2", QStringLiteral("7"));
        registry.writeString("H1", QStringLiteral("0"));
        const FrameSettings s = readBothPasses(registry);
        QCOMPARE(s.autoExpand, true);
        QCOMPARE(s.Currentlanguage, int(LanguageEnglish));
        QCOMPARE(s.LastFileName, QString());
        QCOMPARE(s.MetalValues[1], Currency());
        QCOMPARE(s.AutoSave, true);
        QCOMPARE(s.NoResize, false);
        QCOMPARE(s.LastReportViewed, QString());
        QCOMPARE(s.CoinSortOrder[1], 3);
        QCOMPARE(shortcutOf(s, "MA_LEnglish"), 49221);
    }

    // A key written before values kept their kind: numbers and texts without a mark.
    void keyOfAnEarlierVersionReads()
    {
        const QString path = freshFile(m_dir);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // No value carries a kind mark; "Sort%201" and "Gold%20price" are how QSettings' INI
            // format writes the spaces in those key names.
            file.write("[General]\nLanguage=4\nNoResize=1\nAutoExpand=0\nLastFile=/home/a/Coins.QVD\n"
                       "LastReportViewed=Inventory list\nSort%201=7\nD4=0\n"
                       "Gold%20price=@ByteArray(\\x15\\xcd[\\a\\0\\0\\0\\0)\n");
        }
        Registry registry(path);
        const FrameSettings s = readBothPasses(registry);
        QCOMPARE(s.Currentlanguage, int(LanguageGerman));
        QCOMPARE(s.NoResize, true);
        QCOMPARE(s.autoExpand, false);
        QCOMPARE(s.LastFileName, QStringLiteral("/home/a/Coins.QVD"));
        QCOMPARE(s.LastReportViewed, QStringLiteral("Inventory list"));
        QCOMPARE(s.CoinSortOrder[0], 7);
        // The unmarked 0 under D4 reads as a stored "none", replacing the default of
        // MA_FindTracked.
        QCOMPARE(shortcutOf(s, "MA_FindTracked"), 0);
        // The unmarked raw bytes under Gold price still read into the second metal slot.
        QCOMPARE(s.MetalValues[1], Currency::fromRaw(123'456'789));
    }

private:
    // One temporary folder serves every case, and freshFile gives each case its own file inside
    // it.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
