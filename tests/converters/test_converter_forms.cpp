// The keypad converters as the user meets them: opened once from their commands, the keypad,
// typing and pasting into the year edits, the picture, the dates page, the Nepali alternate
// styles, the window held on screen and closed by OK.
#include "collection/main_data.h"
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"
#include "platform/widgets/tool_window.h"
#include "platform/widgets/window_placement.h"
#include "converter_keys.h"
#include "converter_window_fixture.h"
#include "test_window.h"
#include "tools/ui/converter_arabic_form.h"
#include "tools/ui/converter_glyph_pictures.h"
#include "tools/ui/converter_year_grid.h"
#include "tools/ui/converter_keypad_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestConverterForms : public ConverterWindowFixture
{
    Q_OBJECT

private slots:
    // Test mode makes QStandardPaths use test locations, so settings written during the tests stay
    // apart from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() { QVERIFY(openMainWindow()); }
    void cleanup() { closeMainWindow(); }

    // One window per command; the flag follows it; OK closes it.
    void opensOnceThroughItsAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Burmese") << QStringLiteral("MA_Burma") << QStringLiteral("Burmese Date Converter");
        QTest::newRow("Thai") << QStringLiteral("MA_Thai") << QStringLiteral("Thailand Date Converter");
        QTest::newRow("Bengali") << QStringLiteral("MA_Bengali") << QStringLiteral("Bengali Date Converter");
        QTest::newRow("Nepali") << QStringLiteral("MA_Nepal") << QStringLiteral("Nepal Date Converter");
    }
    void opensOnceThroughItsAction()
    {
        QFETCH(QString, action);
        QFETCH(QString, caption);
        auto *command = m_main->findChild<QAction *>(action);
        QVERIFY(command && command->isEnabled());
        command->trigger();
        // The children are looked up again on each call, because windows are made and deleted
        // during the test.
        const auto windows = [this] { return m_main->findChildren<TKeypadConverterForm *>(); };
        QCOMPARE(windows().size(), 1);
        TKeypadConverterForm *form = windows().first();
        QCOMPARE(form->windowTitle(), caption);
        QVERIFY(form->isVisible());
        // inUse reads the main window's flag for this form's script.
        QVERIFY(inUse(*form));
        command->trigger();
        QCOMPARE(windows().size(), 1);
        // The second trigger must bring back the same window, not make another.
        QCOMPARE(windows().first(), form);

        QPointer<TKeypadConverterForm> gone(form);
        // OK clears the flag at once; the window is deleted later, so QTRY_VERIFY turns the event
        // loop until the QPointer is null.
        form->BitBtn1->click();
        QVERIFY(!inUse(*form));
        QTRY_VERIFY(gone.isNull());
        // Once the first window is gone, the command makes a new one, still just one.
        command->trigger();
        QCOMPARE(windows().size(), 1);
    }

    void burmeseOpeningThenSeven()
    {
        TKeypadConverterForm *burmese = open(&TMainForm::MA_BurmaExecute);
        QCOMPARE(burmese->LabeledEdit2->text(), QStringLiteral("2024"));
        QCOMPARE(burmese->LabeledEdit1->text(), QStringLiteral("1386"));
        QCOMPARE(burmese->KeyList, keys({2, 0, 2, 4}));
        // A fifth key shifts the keypad left, dropping the first digit: 2, 0, 2, 4 then 7 gives 0,
        // 2, 4, 7, read as 247 in Label2 and the Burmese edit, with A.D. 885 beside it.
        burmese->Keypad[7]->click();
        QCOMPARE(burmese->LabeledEdit1->text(), QStringLiteral("247"));
        QCOMPARE(burmese->LabeledEdit2->text(), QStringLiteral("885"));
        QCOMPARE(burmese->Label2->text(), QStringLiteral("247"));
        const QImage picture = burmese->keypadPicture();
        // In the Burmese picture each digit's glyph index equals the digit, so the slots hold
        // glyphs 0, 2, 4 and 7.
        const int glyphs[4] = {0, 2, 4, 7};
        for (int k = 0; k < 4; ++k)
            QCOMPARE(rgb(picture.copy(125 * k, 0, 125, 170)), rgb(converterGlyph(KeypadScript::Burmese, glyphs[k])));

        // The same single press in the Thai window puts 247 into the A.D. edit and 790 into the
        // Thai one.
        TKeypadConverterForm *thai = open(&TMainForm::MA_ThaiExecute);
        thai->Keypad[7]->click();
        QCOMPARE(thai->LabeledEdit2->text(), QStringLiteral("247"));
        QCOMPARE(thai->LabeledEdit1->text(), QStringLiteral("790"));
    }

    // From a cleared keypad (a click on the picture), keys pressed and what both edits show.
    void clearedKeypad_data()
    {
        // clearedWestern is what the A.D. edit shows once the keypad is cleared; the Bengali
        // window has no A.D. edit, so its empty value and its western are not checked.
        QTest::addColumn<int>("script");
        QTest::addColumn<QString>("clearedWestern");
        QTest::addColumn<QList<int>>("pressed");
        QTest::addColumn<QString>("native");
        QTest::addColumn<QString>("western");
        QTest::newRow("Burmese A.D.") << int(KeypadScript::Burmese) << "638" << QList<int>{1, 9, 9, 0} << "1352"
                                      << "1990";
        // Five presses keep the last four digits: 1, 9, 9, 0, 5 becomes 9, 9, 0, 5.
        QTest::newRow("Burmese fifth digit") << int(KeypadScript::Burmese) << "638" << QList<int>{1, 9, 9, 0, 5}
                                             << "9267" << "9905";
        QTest::newRow("Burmese C.S.") << int(KeypadScript::Burmese) << "638" << QList<int>{1, 3, 5, 2} << "1352"
                                      << "1990";
        QTest::newRow("Thai A.D.") << int(KeypadScript::Thai) << "-543" << QList<int>{2, 0, 2, 4} << "2567"
                                   << "2024";
        QTest::newRow("Thai B.E.") << int(KeypadScript::Thai) << "-543" << QList<int>{2, 5, 6, 7} << "2567"
                                   << "2024";
        // Three digits make a three-digit number: 202 gives Thai 745 with A.D. 202 beside it.
        QTest::newRow("Thai three digits") << int(KeypadScript::Thai) << "-543" << QList<int>{2, 0, 2} << "745"
                                           << "202";
        QTest::newRow("Nepali always V.S.") << int(KeypadScript::Nepali) << "-57" << QList<int>{2, 0, 8, 1} << "2081"
                                            << "2024";
        QTest::newRow("Bengali") << int(KeypadScript::Bengali) << "" << QList<int>{1, 9, 9, 0} << "1990" << "1990";
    }
    void clearedKeypad()
    {
        QFETCH(int, script);
        QFETCH(QString, clearedWestern);
        QFETCH(QList<int>, pressed);
        QFETCH(QString, native);
        QFETCH(QString, western);
        TKeypadConverterForm *form = openScript(KeypadScript(script));
        // A click on the picture clears the keypad and empties the native edit.
        QTest::mouseClick(form->Image1, Qt::LeftButton);
        QCOMPARE(form->KeyList, kEmptyKeys);
        QVERIFY(form->LabeledEdit1->text().isEmpty());
        // Only windows with an A.D. edit show a value there after clearing, with Label2 emptied.
        if (form->LabeledEdit2) {
            QCOMPARE(form->LabeledEdit2->text(), clearedWestern);
            QCOMPARE(form->Label2->text(), QString());
        }
        for (int digit : pressed)
            form->Keypad[std::size_t(digit)]->click();
        QCOMPARE(form->LabeledEdit1->text(), native);
        if (form->LabeledEdit2)
            QCOMPARE(form->LabeledEdit2->text(), western);
    }

    // Leading zeros on the keypad, then entering the A.D. edit converts what it shows.
    void enteringTheWesternEdit()
    {
        // Keys 0, 0, 7 are kept with their leading zeros in KeyList, while Label2 and the native
        // edit read the number 7, and the A.D. edit shows 645.
        TKeypadConverterForm *form = open(&TMainForm::MA_BurmaExecute);
        QTest::mouseClick(form->Image1, Qt::LeftButton);
        for (int digit : {0, 0, 7})
            form->Keypad[std::size_t(digit)]->click();
        QCOMPARE(form->KeyList, keys({0, 0, 7}));
        QCOMPARE(form->Label2->text(), QStringLiteral("7"));
        QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("645"));
        // The window must be active for setFocus to deliver a focus-in event; that event may
        // arrive later, hence QTRY_COMPARE.
        form->activateWindow();
        form->LabeledEdit2->setFocus();
        // Entering the A.D. edit puts its shown year 645 on the keypad, leaving the native edit at
        // 7.
        QTRY_COMPARE(form->KeyList, keys({6, 4, 5}));
        QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("7"));
    }

    // Typing and pasting hold to four digits; what the program writes shows whole.
    void typingAndPasting()
    {
        TKeypadConverterForm *thai = open(&TMainForm::MA_ThaiExecute);
        QTest::mouseClick(thai->Image1, Qt::LeftButton);
        QCOMPARE(thai->LabeledEdit2->text(), QStringLiteral("-543"));
        thai->LabeledEdit1->setFocus();
        // The letter x is refused, leaving 2567, which converts to A.D. 2024.
        QTest::keyClicks(thai->LabeledEdit1, QStringLiteral("25x67"));
        QCOMPARE(thai->LabeledEdit1->text(), QStringLiteral("2567"));
        QCOMPARE(thai->LabeledEdit2->text(), QStringLiteral("2024"));
        // A fifth typed digit is refused, so the text stays at four digits.
        QTest::keyClick(thai->LabeledEdit1, Qt::Key_9);
        QCOMPARE(thai->LabeledEdit1->text(), QStringLiteral("2567"));
        QTest::keyClick(thai->LabeledEdit1, Qt::Key_Backspace);
        QCOMPARE(thai->LabeledEdit1->text(), QStringLiteral("256"));
        QCOMPARE(thai->KeyList, keys({2, 5, 6}));

        // A paste with letters is refused as a typed letter is.
        thai->LabeledEdit1->clear();
        // The whole paste is refused, not just its letters, so the cleared edit stays empty.
        QGuiApplication::clipboard()->setText(QStringLiteral("12ab"));
        thai->LabeledEdit1->paste();
        QCOMPARE(thai->LabeledEdit1->text(), QString());
        QGuiApplication::clipboard()->setText(QStringLiteral("2500"));
        thai->LabeledEdit1->paste();
        QCOMPARE(thai->LabeledEdit1->text(), QStringLiteral("2500"));
        QCOMPARE(thai->LabeledEdit2->text(), QStringLiteral("1957"));

        // A program write of five digits is shown whole.
        for (int digit : {1, 9, 9, 0, 5})
            thai->Keypad[std::size_t(digit)]->click();
        QCOMPARE(thai->LabeledEdit1->text(), QStringLiteral("9905"));
        QCOMPARE(thai->LabeledEdit2->text(), QStringLiteral("9362"));

        TKeypadConverterForm *bengali = open(&TMainForm::MA_BengaliExecute);
        // A program write of 0 shows as an empty edit, and 007 as 7, with KeyList {7}, unlike the
        // keypad, which kept 0, 0, 7.
        bengali->LabeledEdit1->setText(QStringLiteral("0"));
        QCOMPARE(bengali->LabeledEdit1->text(), QString());
        bengali->LabeledEdit1->setText(QStringLiteral("007"));
        QCOMPARE(bengali->LabeledEdit1->text(), QStringLiteral("7"));
        QCOMPARE(bengali->KeyList, keys({7}));
        bengali->LabeledEdit1->setText(QStringLiteral("1000"));
        QCOMPARE(bengali->KeyList, keys({1, 0, 0, 0}));
    }

    void datesPage()
    {
        // Collected are 1900, 1401, 2499 and 1850 in the order first seen: the repeated 1900
        // appears once, and 1400 and 2500 are left out.
        seriesYears({1900, 1400, 1900, 2500, 1401, 2499, 1850});
        TKeypadConverterForm *form = open(&TMainForm::MA_BurmaExecute);
        QCOMPARE(form->DateList, (QList<int>{1900, 1401, 2499, 1850}));
        QVERIFY(form->PageControl1->isTabVisible(1));
        // The model's four rows plus the grid's title row make five.
        QCOMPARE(form->DrawGrid1->model()->rowCount() + 1, 5); // and the title row
        QCOMPARE(form->DrawGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Burmese"));

        // The series changes behind the window; activating it collects again.
        seriesYears({1400, 2500});
        form->PageControl1->setCurrentIndex(1);
        // From {1400, 2500} nothing is collected, so the page is hidden and the current page falls
        // back to 0 though page 1 was showing.
        form->FormActivate();
        QVERIFY(!form->PageControl1->isTabVisible(1));
        QCOMPARE(form->PageControl1->currentIndex(), 0);
    }

    // A row of 2024 in each window: its texts and its picture at the grid's row height.
    void datesRowOf2024_data()
    {
        // pictureWidth is the expected picture width at a row height of 38, checked only when the
        // screen factor is 1.
        QTest::addColumn<int>("script");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<tCharnums>("glyphs");
        QTest::addColumn<int>("pictureWidth");
        QTest::newRow("Burmese") << int(KeypadScript::Burmese) << QStringList{"1386", "2024"} << keys({1, 3, 8, 6})
                                 << 112;
        QTest::newRow("Thai") << int(KeypadScript::Thai) << QStringList{"2567", "2024"} << keys({2, 5, 6, 7}) << 152;
        QTest::newRow("Bengali") << int(KeypadScript::Bengali) << QStringList{"2024"} << keys({2, 0, 2, 4}) << 112;
        QTest::newRow("Nepali") << int(KeypadScript::Nepali) << QStringList{"2081", "2024"} << keys({2, 0, 8, 1})
                                << 112;
    }
    void datesRowOf2024()
    {
        QFETCH(int, script);
        QFETCH(QStringList, texts);
        QFETCH(tCharnums, glyphs);
        QFETCH(int, pictureWidth);
        seriesYears({2024});
        TKeypadConverterForm *form = openScript(KeypadScript(script));
        QAbstractItemModel *model = form->DrawGrid1->model();
        QCOMPARE(model->rowCount(), 1);
        QStringList shown;
        // Column 0 holds the picture, so the texts are read from column 1 on.
        for (int column = 1; column < model->columnCount(); ++column)
            shown << model->index(0, column).data().toString();
        QCOMPARE(shown, texts);
        QCOMPARE(form->DrawGrid1->rowHeight(0), form->scaled(38));

        const QImage cell = drawnCell(*form);
        const int height = form->DrawGrid1->rowHeight(0);
        const int width = datesPictureWidth(form->converter(), height);
        if (form->scaled(38) == 38)
            QCOMPARE(width, pictureWidth);
        const QImage expected = composedDigitsPicture(form->converter(), glyphs, false)
                                    .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The picture is centred in column 0: a column of 150 with a picture of 112 starts it at
        // (150 - 112) / 2 = 19.
        const int left = (form->DrawGrid1->columnWidth(0) - width) / 2;
        // Two scalers disagree on a column at a stroke's edge, never on a whole glyph.
        const QList<bool> drawn = inkColumns(cell.copy(left, 0, width, height));
        const QList<bool> wanted = inkColumns(expected);
        QCOMPARE(drawn.size(), wanted.size());
        int differing = 0;
        for (qsizetype x = 0; x < drawn.size(); ++x)
            differing += drawn[x] != wanted[x];
        QVERIFY2(differing <= 4, qPrintable(QStringLiteral("%1 columns differ").arg(differing)));
        // More than a quarter of the columns must hold ink, so a blank cell cannot pass by
        // matching a blank expectation.
        QVERIFY(wanted.count(true) > width / 4);
    }

    // The alternate styles: on the keys, in the picture and in the grid; kept for the run.
    void nepaliAlternates()
    {
        seriesYears({1958}); // V.S. 2015: a 1 and a 5
        TKeypadConverterForm *form = open(&TMainForm::MA_NepalExecute);
        QVERIFY(!form->CheckBox1->isChecked());
        // The native edit gets 1959, whose digits 1, 5 and 9 all have alternate styles.
        form->LabeledEdit1->setText(QStringLiteral("1959"));
        const QImage plainPicture = form->keypadPicture();
        const QImage plainCell = drawnCell(*form);
        // With the alternates off, key 1 shows glyph 1.
        QCOMPARE(rgb(form->keyGlyph(1)), rgb(expectedKeyGlyph(*form, 1)));

        // The check box turns the alternates on and sets the main window's NepalScript.
        form->CheckBox1->click();
        QVERIFY(m_main->NepalScript);
        // glyphIndex with true gives the alternate index for 1, 5 and 9, while key 2 keeps its
        // plain glyph.
        for (int digit : {1, 5, 9})
            QCOMPARE(rgb(form->keyGlyph(digit)), rgb(expectedKeyGlyph(*form, glyphIndex(form->converter(), digit, true))));
        QCOMPARE(rgb(form->keyGlyph(2)), rgb(expectedKeyGlyph(*form, 2)));
        const QImage picture = form->keypadPicture();
        // The picture's slots 0, 2 and 3 now hold glyphs 10, 11 and 12.
        QCOMPARE(rgb(picture.copy(0, 0, 125, 170)), rgb(converterGlyph(KeypadScript::Nepali, 10)));
        QCOMPARE(rgb(picture.copy(250, 0, 125, 170)), rgb(converterGlyph(KeypadScript::Nepali, 11)));
        QCOMPARE(rgb(picture.copy(375, 0, 125, 170)), rgb(converterGlyph(KeypadScript::Nepali, 12)));
        QVERIFY(picture != plainPicture);
        // The dates grid's cell is redrawn with the alternates too.
        QVERIFY(drawnCell(*form) != plainCell);

        form->close();
        // Reopening in the same run keeps the box checked and key 5 on glyph 11.
        form = open(&TMainForm::MA_NepalExecute);
        QVERIFY(form->CheckBox1->isChecked());
        QCOMPARE(rgb(form->keyGlyph(5)), rgb(expectedKeyGlyph(*form, 11)));

        // A new run starts without them.
        cleanup();
        init();
        QVERIFY(!m_main->NepalScript);
        QVERIFY(!open(&TMainForm::MA_NepalExecute)->CheckBox1->isChecked());
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("expected");
        // The window is centred on its owner: x = 100 + (800 - 300) / 2 = 350, y = 50 + (600 -
        // 200) / 2 = 250.
        QTest::newRow("even width") << QRect(100, 50, 800, 600) << QSize(300, 200) << QPoint(350, 250);
        // Integer halving drops the odd pixel: (801 - 300) / 2 = 250, so x stays 350.
        QTest::newRow("odd width rounds down") << QRect(100, 50, 801, 601) << QSize(300, 200) << QPoint(350, 250);
        // A window wider than its owner starts left of it: 100 + (200 - 301) / 2 = 100 - 50 = 50,
        // since C++ division truncates toward zero, and y = 50 + (100 - 200) / 2 = 0.
        QTest::newRow("wider than its owner") << QRect(100, 50, 200, 100) << QSize(301, 200) << QPoint(50, 0);
    }
    void placement()
    {
        QFETCH(QRect, owner);
        QFETCH(QSize, window);
        QFETCH(QPoint, expected);
        QCOMPARE(toolWindowPosition(owner, window), expected);
    }

    // Every tool window opens whole inside the room the screen leaves, also where its design
    // times the screen factor would be larger than the screen (as the Minguo converter is at
    // 1024 by 768): then it is made at a smaller factor. (The bullion calculator, designed
    // smaller than any screen, is made once: its making may already ask something.)
    void everyToolOpensOnScreen_data()
    {
        QTest::addColumn<int>("scale1");
        QTest::addColumn<int>("scale2");
        QTest::newRow("factor 1") << 1 << 1;
        // Scale1 / Scale2 gives the factor: 32 / 25 = 1.28.
        QTest::newRow("factor 1.28") << 32 << 25;
    }
    void everyToolOpensOnScreen()
    {
        QFETCH(int, scale1);
        QFETCH(int, scale2);
        // The factor is set on the main window before any tool is made, so each tool is made at
        // that factor.
        m_main->Scale1 = scale1;
        m_main->Scale2 = scale2;
        const QRect room = m_main->screen()->availableGeometry();
        EpicMessageScript script; // the bullion list is missing here
        // Every message raised while tools open is answered with button 1, so the loop does not
        // stop at a modal box.
        script.answer(EpicButton1);
        const std::pair<const char *, void (TMainForm::*)()> tools[] = {
            {"bullion", &TMainForm::MA_BullionExecute}, {"Burmese", &TMainForm::MA_BurmaExecute},
            {"Thai", &TMainForm::MA_ThaiExecute},       {"Bengali", &TMainForm::MA_BengaliExecute},
            {"Nepali", &TMainForm::MA_NepalExecute},    {"bank notes", &TMainForm::MA_NBNExecute},
            {"Hebrew", &TMainForm::MA_HebrewExecute},   {"Roman", &TMainForm::MA_RomanExecute},
            {"Japanese", &TMainForm::MA_JapanExecute},  {"Arabic", &TMainForm::MA_ArabExecute},
            {"Minguo", &TMainForm::MA_TaiwanExecute}};
        for (const auto &[name, execute] : tools) {
            // The new window is the visible top-level widget that was not there before the
            // command; if several appear, the last one found is taken.
            const QWidgetList before = QApplication::topLevelWidgets();
            (m_main.get()->*execute)();
            QWidget *window = nullptr;
            for (QWidget *made : QApplication::topLevelWidgets()) {
                if (!before.contains(made) && made->isVisible())
                    window = made;
            }
            QVERIFY2(window, name);
            const QString where = QStringLiteral("%1 at %2,%3 %4x%5")
                                      .arg(QLatin1String(name))
                                      .arg(window->frameGeometry().x())
                                      .arg(window->frameGeometry().y())
                                      .arg(window->frameGeometry().width())
                                      .arg(window->frameGeometry().height());
            // The frame geometry, decorations included, must lie inside the screen's available
            // geometry.
            QVERIFY2(room.contains(window->frameGeometry()), qPrintable(where));
            window->close();
            // Closed windows are deleted at once, so each tool opens with none of the earlier ones
            // still alive.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    void keptOnScreen_data()
    {
        QTest::addColumn<QPoint>("proposed");
        QTest::addColumn<QPoint>("kept");
        // A 400 by 300 window on a 1920 by 1080 screen: x = -20 moves to 0, x = 1600 to 1920 - 400
        // = 1520, and y = 900 to 1080 - 300 = 780; a window already inside stays.
        QTest::newRow("left of the screen") << QPoint(-20, 100) << QPoint(0, 100);
        QTest::newRow("past the right") << QPoint(1600, 100) << QPoint(1520, 100);
        QTest::newRow("below the bottom") << QPoint(100, 900) << QPoint(100, 780);
        QTest::newRow("inside") << QPoint(100, 100) << QPoint(100, 100);
    }
    void keptOnScreen()
    {
        QFETCH(QPoint, proposed);
        QFETCH(QPoint, kept);
        const QRect screen(0, 0, 1920, 1080);
        QCOMPARE(keepOnScreen(QRect(proposed, QSize(400, 300)), screen), QRect(kept, QSize(400, 300)));
    }

private:
    // Runs the handler, then returns the active keypad window, or the only one if there is just
    // one, otherwise the last found.
    TKeypadConverterForm *open(void (TMainForm::*execute)())
    {
        (m_main.get()->*execute)();
        const auto windows = m_main->findChildren<TKeypadConverterForm *>();
        for (TKeypadConverterForm *form : windows) {
            if (form->isActiveWindow() || windows.size() == 1)
                return form;
        }
        // The newest window is the last made.
        return windows.last();
    }

    // Takes the form from the main window's own accessor, because with several keypad windows open
    // the guess in open may pick another; the Nepali case leaves the switch and shares the code
    // after it.
    TKeypadConverterForm *openScript(KeypadScript script)
    {
        switch (script) {
        case KeypadScript::Burmese:
            (void)open(&TMainForm::MA_BurmaExecute);
            return m_main->burmeseForm();
        case KeypadScript::Thai:
            (void)open(&TMainForm::MA_ThaiExecute);
            return m_main->thailandForm();
        case KeypadScript::Bengali:
            (void)open(&TMainForm::MA_BengaliExecute);
            return m_main->bengaliForm();
        case KeypadScript::Arabic:
            (void)open(&TMainForm::MA_ArabExecute);
            return m_main->arabicForm();
        case KeypadScript::Nepali:
            break;
        }
        (void)open(&TMainForm::MA_NepalExecute);
        return m_main->nepalForm();
    }

    // Maps the form's script to the main window's in-use flag; Nepali falls out of the switch to
    // the last return.
    bool inUse(const TKeypadConverterForm &form) const
    {
        switch (form.converter().script) {
        case KeypadScript::Burmese:
            return m_main->BurmeseInUse;
        case KeypadScript::Thai:
            return m_main->ThailandInUse;
        case KeypadScript::Bengali:
            return m_main->BengaliInUse;
        case KeypadScript::Arabic:
            return m_main->ArabicInUse;
        case KeypadScript::Nepali:
            break;
        }
        return m_main->NepalInUse;
    }

    // The first dates row's picture column as the delegate paints it.
    static QImage drawnCell(TKeypadConverterForm &form)
    {
        QTableView *grid = form.DrawGrid1;
        const QRect rect(0, 0, grid->columnWidth(0), grid->rowHeight(0));
        QImage cell(rect.size(), QImage::Format_RGB32);
        cell.fill(Qt::white);
        QPainter painter(&cell);
        QStyleOptionViewItem option;
        option.initFrom(grid);
        option.rect = rect;
        option.palette.setColor(QPalette::Base, Qt::white);
        grid->itemDelegate()->paint(&painter, option, grid->model()->index(0, 0));
        return cell;
    }

    // The glyph a key should show: converterGlyph for the form's script, stretched to
    // keypadGlyphSize, ignoring aspect ratio.
    static QImage expectedKeyGlyph(const TKeypadConverterForm &form, int index)
    {
        const QSize size = keypadGlyphSize(form.converter(), form.Keypad[0]->width());
        return converterGlyph(form.converter().script, index).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    // Which pixel columns hold ink: compares pictures drawn by different scalers.
    static QList<bool> inkColumns(const QImage &image)
    {
        // A column holds ink when any pixel in it is darker than grey 100; the scan of a column
        // stops at its first dark pixel.
        QList<bool> columns;
        for (int x = 0; x < image.width(); ++x) {
            bool ink = false;
            for (int y = 0; y < image.height() && !ink; ++y)
                ink = qGray(image.pixel(x, y)) < 100;
            columns.append(ink);
        }
        return columns;
    }
};

QTEST_MAIN(TestConverterForms)
#include "test_converter_forms.moc"
