// The information tab and the favourites on the main window: a text read with its fact file,
// edited as stored, a theme ticked, a favourite in the menu.
#include "catalogue/ui/themes_box.h"
#include "frame/main_form.h"
#include "platform/rich_text.h"
#include "test_collection.h"
#include "test_window.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

struct Series {
    SeriesNode *root = nullptr;
    SeriesNode *peru = nullptr;
    SeriesNode *quarters = nullptr;
};

Series fill(MainData &data)
{
    Series s;
    s.root = addRootSeries(data);
    s.peru = addSeries(data, s.root, QStringLiteral("Peru"), 2000);
    s.peru->info.Bio = QStringLiteral("About Peru:\r\n<file>Peru.rtf</file>");
    s.quarters = addSeries(data, s.root, QStringLiteral("Coins & Sets"), 345);
    s.quarters->info.Favorite = true;
    data.SetDefaultThemes();
    return s;
}

} // namespace

class TestSeriesInfoWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void readEditTickAndFavorite();
};

void TestSeriesInfoWindow::readEditTickAndFavorite()
{
    QTemporaryDir program;
    QVERIFY(program.isValid());
    QDir(program.path()).mkpath(QStringLiteral("Country Facts"));
    QFile facts(program.filePath(QStringLiteral("Country Facts/Peru.rtf")));
    QVERIFY(facts.open(QIODevice::WriteOnly));
    facts.write("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\b Capital:\\b0  Lima\\par}");
    facts.close();

    Series series;
    auto form = openTestWindow(program, [&](MainData &data) { series = fill(data); });
    form->resize(1024, 740);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->SetupFavorites();
    form->FindQuarterNode();
    form->BuildThemePanel();
    form->selectTreeNode(series.peru);
    form->PageControl2->setCurrentWidget(form->InfoSheet);

    // Read: the fact file in place of its tag, formatted.
    QTextEdit *box = form->RichEdit1;
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->toPlainText(), QStringLiteral("About Peru:\nCapital: Lima"));
    QTextCursor bold(box->document());
    bold.setPosition(QStringLiteral("About Peru:\nC").size());
    QVERIFY(bold.charFormat().fontWeight() >= QFont::Bold);

    // Pinned: the text as stored, the tag raw.
    form->SeriesInfoPin->click();
    QVERIFY(!box->isReadOnly());
    QCOMPARE(box->toPlainText(), QStringLiteral("About Peru:\n<file>Peru.rtf</file>"));
    QVERIFY(!form->data().DataModified);

    // Typed in: the series text is stored as rich text, the collection modified.
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, QStringLiteral(" Soles"));
    QVERIFY(isRichText(series.peru->info.Bio));
    QCOMPARE(richPlainText(series.peru->info.Bio), QStringLiteral("About Peru:\n<file>Peru.rtf</file> Soles"));
    QVERIFY(form->data().DataModified);
    QVERIFY(form->windowTitle().contains(QStringLiteral("Modified")));

    // A theme ticked while the themes box is pinned.
    form->themesBox->ThemePin->click();
    const QList<QCheckBox *> checks = form->themesBox->checkBoxes();
    QCOMPARE(checks.size(), 30);
    QVERIFY(checks.at(3)->isEnabled());
    checks.at(3)->click();
    QCOMPARE(series.peru->info.Themes, qint32(1 << 3));
    // Renamed in place: Esc puts the old name back and the editor stays; Enter ends it.
    QTest::mouseClick(form->themesBox->labelOf(3), Qt::LeftButton);
    QLineEdit *editor = form->themesBox->ThemeEdit;
    QVERIFY(editor->isVisible());
    editor->setText(QStringLiteral("Sea birds"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(editor->text(), QStringLiteral("Birds"));
    QVERIFY(editor->isVisible());
    editor->setText(QStringLiteral("Sea birds"));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    QCOMPARE(form->data().ThemeNames[3], QStringLiteral("Sea birds"));
    QCOMPARE(form->themesBox->labelOf(3)->text(), QStringLiteral("Sea birds"));

    // The favourite in its menu, its ampersand shown; the jump selects it.
    const QList<QAction *> favorites = form->mFavoritesMenu->actions();
    QCOMPARE(favorites.size(), 1);
    QCOMPARE(favorites.first()->text(), QStringLiteral("Coins && Sets"));
    favorites.first()->trigger();
    QCOMPARE(form->selectedSeries(), series.quarters);
    QVERIFY(form->FavoriteBox->isChecked());
    // The theme's finder goes back to Peru; the special-series jump comes back here.
    form->themesBox->SpeedButton2Click(3);
    QCOMPARE(form->selectedSeries(), series.peru);
    form->GotoQuarterNode();
    QCOMPARE(form->selectedSeries(), series.quarters);
    QCOMPARE(form->PageControl2->currentWidget(), form->TabSheet5);

    // Unticking the favourite empties the menu.
    form->FavoriteBox->click();
    QVERIFY(!series.quarters->info.Favorite);
    QVERIFY(form->mFavoritesMenu->actions().isEmpty());
    QVERIFY(form->data().FavoriteList.isEmpty());
}

QTEST_MAIN(TestSeriesInfoWindow)
#include "test_series_info_window.moc"
