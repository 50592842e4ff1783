// The grade-scales dialog's copy without widgets: an edited title as kept, OK's commit of the
// user scales into the collection and its modified mark, the editable cells and the columns.
#include "catalogue/grade_names.h"
#include "catalogue/grade_scales.h"
#include "collection/main_data.h"

#include <QtTest>

namespace {

// First index of GradeTitles3D: coin titles at 0, bank-note titles at 1, matching
// ResolveGradeName's true for notes.
constexpr int kCoins = 0;
constexpr int kNotes = 1;

// Reads index grade + 1, because index 0 of each scale is its no-grade entry; stored(data, kCoins,
// 1, -1) reads GradeTitles3D[0][1][0].
QString stored(const MainData &data, int kind, int scale, int grade)
{
    return data.GradeTitles3D[std::size_t(kind)][std::size_t(scale)][std::size_t(grade + 1)];
}

} // namespace

class TestGradeScales : public QObject
{
    Q_OBJECT

private slots:
    void storeKeepsTitle_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("short title") << "Nice" << "Nice";
        // Titles keep at most ten characters: Extremely Fine becomes Extremely with its trailing
        // space.
        QTest::newRow("pasted past ten characters") << "Extremely Fine" << "Extremely ";
        // Ω cannot be kept in the code page and turns into a question mark, while è and € in the
        // next row can.
        QTest::newRow("character outside the code page") << QString(QChar(0x03A9)) << "?";
        QTest::newRow("code page letters stay") << QString::fromUtf8("Très bon €") << QString::fromUtf8("Très bon €");
        QTest::newRow("emptied") << "" << "";
    }
    void storeKeepsTitle()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        MainData data;
        GradeScalesCopy copy(data.GradeTitles3D);
        // store returns the text as kept, and title reads the same text back from the copy.
        QCOMPARE(copy.store(kNotes, 2, 7, typed), kept);
        QCOMPARE(copy.title(kNotes, 2, 7), kept);
        // Nothing else of the copy moved.
        QCOMPARE(copy.title(kCoins, 2, 7), QString());
        // Built-in note scale 0, grade 7, still shows the default entry at index 8.
        QCOMPARE(copy.title(kNotes, 0, 7), DefaultGradeTitles()[1][8]);
    }

    void builtInScaleTakesNoEdit()
    {
        MainData data;
        GradeScalesCopy copy(data.GradeTitles3D);
        copy.store(kCoins, 0, 15, QStringLiteral("Mine"));
        // Scale 0 is the built-in one: store leaves it alone, and grade 15 keeps its built-in
        // text.
        QCOMPARE(copy.title(kCoins, 0, 15), QStringLiteral("MS-63"));
    }

    void commitAcrossKinds()
    {
        MainData data;
        // Set at index 0 so the check below proves that storing grade 0 writes index 1 and leaves
        // the no-grade entry alone.
        data.GradeTitles3D[0][1][0] = QStringLiteral("kept"); // the no-grade entry of coin scale 1
        GradeScalesCopy copy(data.GradeTitles3D);
        copy.store(kCoins, 1, 0, QStringLiteral("Worn"));
        copy.store(kNotes, 3, 29, QStringLiteral("Superb"));
        // Returns true because titles changed, and marks the collection modified.
        QVERIFY(commitUserGradeTitles(data, copy));
        QVERIFY(data.DataModified);
        QCOMPARE(stored(data, kCoins, 1, 0), QStringLiteral("Worn"));
        QCOMPARE(stored(data, kNotes, 3, 29), QStringLiteral("Superb"));
        QCOMPARE(stored(data, kCoins, 1, -1), QStringLiteral("kept"));
        QCOMPARE(data.GradeTitles3D[0][0], DefaultGradeTitles()[0]);
        QCOMPARE(data.GradeTitles3D[1][0], DefaultGradeTitles()[1]);
        // Note scale 3 grade 29 now resolves to the user title, while scale 2 at the same grade
        // still gives the built-in one.
        QCOMPARE(ResolveGradeName(data, true, 29, 3), QStringLiteral("Superb"));
        QCOMPARE(ResolveGradeName(data, true, 29, 2), QStringLiteral("PN-70"));
    }

    void commitWithoutChangeMarksNothing()
    {
        MainData data;
        // Index 5 is grade 4, the very cell store writes next.
        data.GradeTitles3D[1][2][5] = QStringLiteral("Fine");
        GradeScalesCopy copy(data.GradeTitles3D);
        // Typed over with the same text: still no change.
        copy.store(kNotes, 2, 4, QStringLiteral("Fine"));
        QVERIFY(!commitUserGradeTitles(data, copy));
        QVERIFY(!data.DataModified);
    }

    void emptiedTitleFallsBackToBuiltIn()
    {
        MainData data;
        data.GradeTitles3D[0][2][5] = QStringLiteral("Nice");
        GradeScalesCopy copy(data.GradeTitles3D);
        copy.store(kCoins, 2, 4, QString());
        // Clearing a title counts as a change; the resolved name then falls back to the built-in
        // coin title.
        QVERIFY(commitUserGradeTitles(data, copy));
        QCOMPARE(ResolveGradeName(data, false, 4, 2), QStringLiteral("VF-20"));
        // Bank-note grades past 29 have no built-in title to fall back on.
        QCOMPARE(ResolveGradeName(data, true, 31, 2), QString());
    }

    // Column 0 holds built-in titles and row 0 the headings; columns 1 to 3 and rows 1 to 34 are
    // user cells, row r holding grade r − 1.
    void editableCells_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("editable");
        QTest::newRow("first user cell") << 1 << 1 << true;
        QTest::newRow("last user cell") << 3 << 34 << true;
        QTest::newRow("built-in column") << 0 << 5 << false;
        QTest::newRow("heading row") << 2 << 0 << false;
        QTest::newRow("corner") << 0 << 0 << false;
        QTest::newRow("past the last row") << 1 << 35 << false;
    }
    void editableCells()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(bool, editable);
        QCOMPARE(isUserGradeCell(column, row), editable);
    }

    void cellTexts()
    {
        MainData data;
        data.GradeTitles3D[1][3][30] = QStringLiteral("Gem");
        const GradeScalesCopy copy(data.GradeTitles3D);
        QCOMPARE(gradeColumnWidth(404), 100);
        // Row 0 gives headings, empty at the built-in corner; column 0 gives built-in titles,
        // other columns the copy's title for grade row − 1.
        QCOMPARE(gradeCellText(copy, kCoins, 0, 0), QString());
        QCOMPARE(gradeCellText(copy, kCoins, 2, 0), QStringLiteral("User scale 2"));
        QCOMPARE(gradeCellText(copy, kCoins, 0, 1), QStringLiteral("G-4"));
        QCOMPARE(gradeCellText(copy, kNotes, 0, 1), QStringLiteral("Poor1"));
        // Row 30 is grade 29, stored at index 30 as set above.
        QCOMPARE(gradeCellText(copy, kNotes, 3, 30), QStringLiteral("Gem"));
        // Row 34 of the built-in note column is grade 33, which has no built-in title.
        QCOMPARE(gradeCellText(copy, kNotes, 0, 34), QString());
    }
};

QTEST_GUILESS_MAIN(TestGradeScales)
#include "test_grade_scales.moc"
