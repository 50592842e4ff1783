// Favourites, themes, the series text's tags and the special series, headless.
#include "catalogue/favorites.h"
#include "catalogue/series_text.h"
#include "catalogue/special_series.h"
#include "catalogue/themes.h"
#include "collection/main_data.h"
#include "test_folders.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Series given as "name number" in pre-order, a leading space per level below the first.
QList<SeriesNode *> buildTree(SeriesTree &tree, const QStringList &lines)
{
    // Nodes come back in input order, so index i always names the series on line i of the list;
    // parents holds the chain of ancestors for the line being read.
    QList<SeriesNode *> nodes;
    QList<SeriesNode *> parents;
    for (const QString &line : lines) {
        // The count of blanks trimmed from the line. These lines have no trailing blanks, so this
        // is the indent: " A 10" gives 1, "  D 377" gives 2.
        const int level = int(line.size() - line.trimmed().size());
        QStringList parts = line.trimmed().split(QLatin1Char(' '));
        // Only the last word is the number; the words before it are joined again as the name, so
        // "Mint sets 20" gives the series "Mint sets" with number 20.
        const qint32 number = parts.takeLast().toInt();
        // Cutting the chain to the line's level keeps only its ancestors. After "  D 377" the
        // chain is R, C, D; the next line " E 379" cuts it to R, so E hangs under R.
        parents.resize(level);
        // A line at level 0 leaves the chain empty and becomes a root.
        SeriesNode *node = tree.addNode(parents.isEmpty() ? nullptr : parents.last(), parts.join(QLatin1Char(' ')));
        node->info.CoinType = number;
        nodes.append(node);
        parents.append(node);
    }
    return nodes;
}

// A null node prints as "-", so the six special-series pointers compare as one string such as "Z Y
// - - - -". Names with blanks keep them, which is why " A && B " adds extra spaces.
QString names(const QList<SeriesNode *> &nodes)
{
    QStringList out;
    for (const SeriesNode *node : nodes)
        out << (node ? node->text : QStringLiteral("-"));
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestSeriesInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void themeRows_data();
    void themeRows();
    void themeFinder_data();
    void themeFinder();
    void renames_data();
    void renames();
    void expandTags_data();
    void expandTags();
    void factFileNames_data();
    void factFileNames();
    void specialSeries_data();
    void specialSeries();
    void jumps();
    void favorites();

private:
    // Filled once in initTestCase and kept for every test case, since the fact files below are
    // read in several of them.
    QTemporaryDir m_dir;
};

void TestSeriesInfo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The fact files written under Program here are the ones readCountryFactFile finds later in
    // expandTags and factFileNames.
    useTestFolders(m_dir);
    QDir().mkpath(m_dir.filePath(QStringLiteral("Program/Country Facts")));
    QDir().mkpath(m_dir.filePath(QStringLiteral("Program/Secret")));
    const auto write = [&](const QString &relative, const QByteArray &bytes) {
        QFile file(m_dir.filePath(QStringLiteral("Program/") + relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // The single byte 0xE9 must come back as "é" in expandTags, so it is read as one Latin-1
    // character. The "\r\n" after the closing brace does not appear in the expected text, while
    // the one inside is kept.
    write(QStringLiteral("Country Facts/Peru.rtf"), "{\\rtf1 Lima\r\nCusco\xe9}\r\n");
    // Sits beside "Country Facts", not in it, so the rows that climb out of that folder have a
    // real file to fail to reach.
    write(QStringLiteral("Secret/private.rtf"), "secret");
    // One byte over the limit is refused while Small.rtf, exactly at the limit, is read, so the
    // limit is inclusive.
    write(QStringLiteral("Country Facts/Huge.rtf"), QByteArray(kMaxFactFileSize + 1, 'x'));
    write(QStringLiteral("Country Facts/Small.rtf"), QByteArray(kMaxFactFileSize, 'x'));
}

void TestSeriesInfo::themeRows_data()
{
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<int>("cleared");   // a slot whose name is blanked, -1 none
    QTest::addColumn<int>("tabHeight");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstCaptions");
    QTest::addColumn<int>("boxHeight");
    // Rows start at 34 and take 26 each, plus 16 below: 17 rows give 34 + 442 + 16 = 492, well
    // inside a tab of 2000.
    QTest::newRow("defaults, pin up") << false << -1 << 2000 << 17 << "Bi-metallic Non-round Annular" << 34 + 17 * 26 + 16;
    // A blanked slot drops its row unless the list is pinned; pinned, 30 rows show and blank slots
    // read "Unused".
    QTest::newRow("slot 5 empty, pin up") << false << 5 << 2000 << 16 << "Bi-metallic Non-round Annular" << 34 + 16 * 26 + 16;
    QTest::newRow("slot 5 empty, pinned") << true << 5 << 2000 << 30 << "Bi-metallic Non-round Annular" << 34 + 30 * 26 + 16;
    // 492 exceeds half of a 300 tab, so the box is cut to 150 while all 17 rows remain.
    QTest::newRow("box capped at half the tab") << false << -1 << 300 << 17 << "Bi-metallic Non-round Annular" << 150;
}

void TestSeriesInfo::themeRows()
{
    QFETCH(bool, pinned);
    QFETCH(int, cleared);
    QFETCH(int, tabHeight);
    QFETCH(int, rows);
    QFETCH(QString, firstCaptions);
    QFETCH(int, boxHeight);
    MainData data;
    data.SetDefaultThemes();
    // Three blanks count as an empty name, the same as a cleared slot.
    if (cleared >= 0)
        data.ThemeNames[std::size_t(cleared)] = QStringLiteral("   ");
    const ThemeRowMetrics metrics{30, 16, 18, tabHeight};
    const ThemeRowLayout layout = layOutThemeRows(data.ThemeNames, pinned, metrics, QStringLiteral("Unused"));
    QCOMPARE(layout.rows.size(), rows);
    QStringList captions;
    for (const ThemeRow &row : layout.rows.mid(0, 3))
        captions << row.caption;
    QCOMPARE(captions.join(QLatin1Char(' ')), firstCaptions);
    QCOMPARE(layout.boxHeight, boxHeight);
    QCOMPARE(layout.rows.first().top, 34);
    QCOMPARE(layout.rows.first().height, 22);
    if (cleared == 5) {
        // The row after the gap still stands for theme 6 and toggles bit 6.
        const auto sixth = std::find_if(layout.rows.begin(), layout.rows.end(), [](const ThemeRow &r) { return r.theme == 6; });
        QVERIFY(sixth != layout.rows.end());
        QCOMPARE(sixth->caption, QStringLiteral("Boats & Ships"));
        // The theme number is the bit number: theme 6 sets 1 << 6 = 64.
        QCOMPARE(withTheme(0, sixth->theme, true), qint32(1 << 6));
        const auto fifth = std::find_if(layout.rows.begin(), layout.rows.end(), [](const ThemeRow &r) { return r.theme == 5; });
        // Theme 5 keeps a row only when pinned, where it is captioned "Unused".
        QCOMPARE(fifth != layout.rows.end(), pinned);
        if (pinned)
            QCOMPARE(fifth->caption, QStringLiteral("Unused"));
        if (pinned)
            QCOMPARE(layout.rows.last().caption, QStringLiteral("Unused"));
    }
}

void TestSeriesInfo::themeFinder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("expected");
    // In the tree R, A, B, C, theme 3 is on A and C only. The search starts after the given series
    // and wraps round, so from C it passes the root to reach A.
    QTest::newRow("A to C") << "A" << "C";
    QTest::newRow("C to A, wrapping past the root") << "C" << "A";
    QTest::newRow("from the root") << "R" << "A";
    // The starting series need not have the theme itself; from B the next with theme 3 is C.
    QTest::newRow("B, which lacks it") << "B" << "C";
}

void TestSeriesInfo::themeFinder()
{
    QFETCH(QString, from);
    QFETCH(QString, expected);
    SeriesTree tree;
    const QList<SeriesNode *> nodes = buildTree(tree, {"R 1", " A 10", " B 20", " C 30"});
    nodes[1]->info.Themes = withTheme(0, 3, true);
    nodes[3]->info.Themes = withTheme(withTheme(0, 3, true), 7, true);
    nodes[2]->info.Themes = withTheme(0, 4, true);
    SeriesNode *start = *std::find_if(nodes.begin(), nodes.end(), [&](SeriesNode *n) { return n->text == from; });
    QCOMPARE(names({nextSeriesWithTheme(tree, start, 3)}), expected);
    // A tag is taken modulo 32.
    QCOMPARE(names({nextSeriesWithTheme(tree, start, 35)}), expected);
}

void TestSeriesInfo::renames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("caption");
    // Trailing blanks are stored as typed but ignored when deciding whether anything changed,
    // since slot 3 already holds "Birds".
    QTest::newRow("trailing blank: stored, not modified") << "Birds " << false << "Birds ";
    QTest::newRow("new name") << "Coins with birds" << true << "Coins with birds";
    QTest::newRow("blanks: unused, modified") << "   " << true << "Unused";
    QTest::newRow("unchanged") << "Birds" << false << "Birds";
}

void TestSeriesInfo::renames()
{
    QFETCH(QString, typed);
    QFETCH(bool, modified);
    QFETCH(QString, caption);
    MainData data;
    data.SetDefaultThemes();
    QCOMPARE(renameTheme(data.ThemeNames, 3, typed), modified);
    QCOMPARE(data.ThemeNames[3], typed);
    QCOMPARE(themeCaption(data.ThemeNames[3], QStringLiteral("Unused")), caption);

    // A theme alone with its series: the finder stays where it is.
    SeriesTree tree;
    const QList<SeriesNode *> nodes = buildTree(tree, {"R 1", " A 10", " B 20"});
    nodes[1]->info.Themes = withTheme(0, 3, true);
    // A is the only series with theme 3, so there is nowhere to move and the finder gives null
    // rather than A.
    QCOMPARE(nextSeriesWithTheme(tree, nodes[1], 3), nullptr);
}

void TestSeriesInfo::expandTags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // A for the Arabic block, P for the images block
    QTest::newRow("no tags") << "Plain <b>text</b>" << "Plain <b>text</b>";
    // Only the first tag of each kind is expanded; the second "<arabic>" stays as written.
    QTest::newRow("first occurrence only") << "<arabic>x<arabic>" << "Ax<arabic>";
    QTest::newRow("images after arabic") << "<PCO> and <arabic>" << "P and A";
    QTest::newRow("fact file") << "See <file>Peru.rtf</file>." << "See {\\rtf1 Lima\r\nCuscoé}.";
    QTest::newRow("fact file name in other case") << "<file>PERU.rtf</file>" << "{\\rtf1 Lima\r\nCuscoé}";
    // The name is matched in any case but the ".rtf" extension only in lower case.
    QTest::newRow("extension compared with case") << "<file>Peru.RTF</file>" << "<file>Peru.RTF</file>";
    QTest::newRow("missing file") << "<file>Chile.rtf</file>" << "<file>Chile.rtf</file>";
    QTest::newRow("unclosed tag") << "<file>Peru.rtf" << "<file>Peru.rtf";
    QTest::newRow("closing tag first") << "</file>Peru.rtf<file>" << "</file>Peru.rtf<file>";
    // As with the other tags, only the first file tag is replaced.
    QTest::newRow("second file tag stays") << "<file>Peru.rtf</file><file>Peru.rtf</file>"
                                           << "{\\rtf1 Lima\r\nCuscoé}<file>Peru.rtf</file>";
    QTest::newRow("path out of the folder") << "<file>../Secret/private.rtf</file>" << "<file>../Secret/private.rtf</file>";
    QTest::newRow("windows path out of the folder") << "<file>..\\Secret\\private.rtf</file>"
                                                    << "<file>..\\Secret\\private.rtf</file>";
    QTest::newRow("file above the size limit") << "<file>Huge.rtf</file>" << "<file>Huge.rtf</file>";
}

void TestSeriesInfo::expandTags()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QString result = ExpandBioTags(text, readCountryFactFile);
    // Each generated block runs from its "{\rtf1" back before the heading to the first "\fs20}"
    // after it (6 characters). It is cut down to one letter so the expected strings stay short.
    const qsizetype arabic = result.indexOf(QLatin1String("The Arabic text on this coin translates as follows:"));
    if (arabic >= 0) {
        const qsizetype start = result.lastIndexOf(QLatin1String("{\\rtf1"), arabic);
        result.replace(start, result.indexOf(QLatin1String("\\fs20}"), arabic) + 6 - start, QStringLiteral("A"));
    }
    const qsizetype images = result.indexOf(QLatin1String("The images associated with this series are courtesy of:"));
    if (images >= 0) {
        const qsizetype start = result.lastIndexOf(QLatin1String("{\\rtf1"), images);
        result.replace(start, result.indexOf(QLatin1String("\\fs20}"), images) + 6 - start, QStringLiteral("P"));
    }
    QCOMPARE(result, expected);
}

void TestSeriesInfo::factFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("read");
    QTest::newRow("plain name") << "Peru.rtf" << true;
    QTest::newRow("exactly the size limit") << "Small.rtf" << true;
    QTest::newRow("parent folder") << "../Secret/private.rtf" << false;
    QTest::newRow("backslashes") << "..\\..\\Secret\\private.rtf" << false;
    QTest::newRow("sub-folder") << "Secret/private.rtf" << false;
    // Built from QDir::rootPath so the path is absolute on every platform.
    QTest::newRow("absolute path") << QDir::rootPath() + QStringLiteral("etc/passwd.rtf") << false;
    QTest::newRow("drive") << "C:private.rtf" << false;
    // Refused even though it has no separator, so any ".." in the name is enough.
    QTest::newRow("dots inside the name") << "Peru..rtf" << false;
    QTest::newRow("control character") << QStringLiteral("Peru\n.rtf") << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("folder itself") << "." << false;
}

void TestSeriesInfo::factFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, read);
    // A refused or missing file gives an empty optional rather than empty text.
    QCOMPARE(readCountryFactFile(name).has_value(), read);
}

void TestSeriesInfo::specialSeries_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("found"); // quarter, dollar, ATB, ATB 5 oz, quarter FDC, dollar FDC
    // X and Z both have 345. Z comes later in pre-order and becomes the quarter node, while the
    // dollar slot takes Y (356).
    QTest::newRow("a later series of a number replaces an earlier")
        << QStringList{"R 1", " X 345", " Y 356", " Z 345"} << "Z Y - - - -";
    // D is two levels down and is still found. G (345) comes after all six are set, so A stays the
    // quarter node.
    QTest::newRow("the walk stops once all six are found")
        << QStringList{"R 1", " A 345", " B 356", " C 375", "  D 377", " E 379", " F 380", " G 345"}
        << "A B C D E F";
    QTest::newRow("none") << QStringList{"R 1", " A 2"} << "- - - - - -";
    // With no nodes every pointer stays null.
    QTest::newRow("empty tree") << QStringList{} << "- - - - - -";
}

void TestSeriesInfo::specialSeries()
{
    QFETCH(QStringList, tree);
    QFETCH(QString, found);
    MainData data;
    buildTree(data.Tree, tree);
    FindQuarterNode(data);
    QCOMPARE(names({data.QuarterNode, data.DollarNode, data.ATBNode, data.ATBFiveOzNode, data.QuarterFDCNode,
                    data.DollarFDCNode}),
             found);
}

void TestSeriesInfo::jumps()
{
    MainData data;
    // There is no 375 here, so no ATB series; the five-ounce F (377) is what enables the beautiful
    // quarters menu. X (380) is the dollar FDC series nested under the dollars.
    const QList<SeriesNode *> nodes = buildTree(data.Tree, {"R 1", " Q 345", " F 377", " D 356", "  X 380"});
    FindQuarterNode(data);
    SpecialMenus menus = specialMenusEnabled(data);
    QVERIFY(menus.stateQuarters && menus.beautifulQuarters && menus.presidentialDollars);
    QCOMPARE(quarterJumpTarget(data, nodes[0]), nodes[1]);
    // Jumping from the series already selected gives null: nothing moves.
    QCOMPARE(quarterJumpTarget(data, nodes[1]), nullptr); // already there
    // Without the quarters the five-ounce issue takes their place; on either, nothing moves.
    QCOMPARE(beautifulJumpTarget(data, nodes[0]), nodes[2]);
    QCOMPARE(beautifulJumpTarget(data, nodes[2]), nullptr);
    QCOMPARE(dollarJumpTarget(data), nodes[3]);

    // Without the dollars their menu and jump go.
    data.DollarNode = nullptr;
    menus = specialMenusEnabled(data);
    QVERIFY(!menus.presidentialDollars);
    QCOMPARE(dollarJumpTarget(data), nullptr);
    // Clearing the data resets the special-series pointers too.
    data.ClearAllData();
    QCOMPARE(data.QuarterNode, nullptr);
}

void TestSeriesInfo::favorites()
{
    SeriesTree tree;
    const QList<SeriesNode *> nodes =
        buildTree(tree, {"R 1", " A&&B 10", "  Inner 11", " Mint sets 20", " Plain 30", " Tags<file> 40"});
    // The text is reset after building to add outer blanks and a doubled "&" that the caption must
    // handle.
    nodes[1]->text = QStringLiteral(" A && B ");
    // Marked out of order; the list comes back in tree pre-order. Plain (30) is left out and Inner
    // is listed in its own right.
    for (int i : {5, 1, 3, 2})
        nodes[i]->info.Favorite = true;
    const QList<SeriesNode *> favorites = favoriteSeries(tree);
    QCOMPARE(names(favorites), QStringLiteral(" A && B  Inner Mint sets Tags<file>"));
    QStringList captions;
    for (const SeriesNode *node : favorites)
        captions << favoriteCaption(*node);
    QCOMPARE(captions, (QStringList{"A &&&& B", "Inner", "Mint sets", "Tags<file>"}));
}

QTEST_GUILESS_MAIN(TestSeriesInfo)
#include "test_series_info.moc"
