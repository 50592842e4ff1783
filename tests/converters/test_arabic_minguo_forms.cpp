// The Minguo and the Arabic and Persian converters as the user meets them, opened through their
// commands.
#include "collection/main_data.h"
#include "frame/main_form.h"
#include "converter_keys.h"
#include "converter_window_fixture.h"
#include "test_window.h"
#include "tools/converters_glyphs.h"
#include "tools/minguo_converter.h"
#include "tools/ui/converter_arabic_form.h"
#include "tools/ui/converter_glyph_pictures.h"
#include "tools/ui/converter_year_grid.h"
#include "tools/ui/converter_minguo_form.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// A glyph stretched into a rectangle of `size` the way the windows draw their pictures.
QImage stretched(const QImage &glyph, const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(picture.rect(), glyph);
    return picture;
}

// Two drawings of one glyph by the scaler may part at a stroke's edge, never at a stroke.
bool alike(const QImage &drawn, const QImage &expected)
{
    if (drawn.size() != expected.size())
        return false;
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += std::abs(qGray(drawn.pixel(x, y)) - qGray(expected.pixel(x, y))) > 96;
    return differing <= drawn.width() * drawn.height() / 100;
}

int countPixels(const QImage &image, const std::function<bool(QRgb)> &match)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += match(image.pixel(x, y));
    return count;
}

} // namespace

class TestArabicMinguoForms : public ConverterWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test runs init before and cleanup after every test function, so each test starts with a
    // freshly opened main window and none sees windows or flags left by another.
    void init() { QVERIFY(openMainWindow()); }
    void cleanup() { closeMainWindow(); }

    // The second trigger must bring back the existing window rather than make a second one. OK
    // clears TaiwanInUse at once, but the window goes away only later, so QTRY_VERIFY keeps the
    // event loop turning until the QPointer reports it deleted.
    void minguoOpensOnceThroughItsAction()
    {
        auto *command = m_main->findChild<QAction *>(QStringLiteral("MA_Taiwan"));
        QVERIFY(command && command->isEnabled());
        command->trigger();
        TTaiwanForm *form = m_main->taiwanForm();
        QVERIFY(form && form->isVisible());
        QVERIFY(m_main->TaiwanInUse);
        QCOMPARE(form->windowTitle(), QStringLiteral("Taiwan Date Converter"));
        command->trigger();
        QCOMPARE(m_main->findChildren<TTaiwanForm *>().size(), 1);

        QPointer<TTaiwanForm> gone(form);
        form->BitBtn1->click();
        QVERIFY(!m_main->TaiwanInUse);
        QTRY_VERIFY(gone.isNull());
    }

    // The opening: the first year chosen and drawn, the year sign and the heading in their places.
    void minguoOpening()
    {
        TTaiwanForm *form = openMinguo();
        // The list holds the years 1 to 99 as rows 0 to 98, and row 0 (year 1) is chosen on
        // opening.
        QCOMPARE(form->YearBox->count(), 99);
        QCOMPARE(form->YearBox->item(0)->text(), QStringLiteral("1"));
        QCOMPARE(form->YearBox->item(98)->text(), QStringLiteral("99"));
        QCOMPARE(form->YearBox->currentRow(), 0);

        const QImage &year = form->yearPicture();
        // Every glyph slot's width is derived from the picture's height by minguoSlotWidth, so
        // slot k starts at slot * k.
        const int slot = minguoSlotWidth(year.height());
        // Year 1 draws a single glyph, number 1 of the list, in the first slot, stretched to that
        // slot the same way the window does it.
        QCOMPARE(rgb(year.copy(0, 0, slot, year.height())),
                 stretched(letterGlyph(kMinguoGlyphList, 1), QSize(slot, year.height())));
        // Everything right of the one glyph must stay pure white: no leftover drawing from a
        // longer year.
        QCOMPARE(countPixels(year.copy(slot, 0, year.width() - slot, year.height()),
                             [](QRgb pixel) { return pixel != qRgb(255, 255, 255); }),
                 0);

        const QImage &heading = form->headingPicture();
        // The heading is as wide as four of the year's glyph slots, at the year's height.
        QCOMPARE(heading.size(), QSize(4 * minguoSlotWidth(year.height()), year.height()));
        // The height is pinned only when the screen factor is 1, that is when scaled(100) returns
        // 100 unchanged; at other factors the sizes scale.
        if (form->scaled(100) == 100)
            QCOMPARE(year.height(), 100);
        // The heading splits into four equal quarters holding the consecutive glyphs 11 to 14;
        // with a slot of s pixels each quarter is exactly s wide.
        const int quarter = heading.width() / 4;
        for (int k = 0; k < 4; ++k)
            QCOMPARE(rgb(heading.copy(quarter * k, 0, quarter, heading.height())),
                     stretched(letterGlyph(kMinguoGlyphList, 11 + k), QSize(quarter, heading.height())));
        // The year sign is glyph 10, stretched to whatever size the sign picture has.
        QCOMPARE(rgb(form->signPicture()), stretched(letterGlyph(kMinguoGlyphList, 10), form->signPicture().size()));
    }

    // The year's panel shrinks and grows with the glyphs; the heading follows 6 pixels to its right.
    void minguoPanelsFollowTheYear_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("glyphs");
        // Each row pairs a year with the number of glyphs it is expected to draw, for example 10
        // with one glyph and 37 with three.
        QTest::newRow("10") << 10 << 1;
        QTest::newRow("37") << 37 << 3;
        QTest::newRow("20") << 20 << 2;
        QTest::newRow("99") << 99 << 3;
        QTest::newRow("1") << 1 << 1;
    }
    void minguoPanelsFollowTheYear()
    {
        QFETCH(int, year);
        QFETCH(int, glyphs);
        TTaiwanForm *form = openMinguo();
        // Row index is the year minus 1, since row 0 holds year 1.
        form->YearBox->setCurrentRow(year - 1);
        const int slot = minguoSlotWidth(form->Image1->height());
        // The year's panel is as wide as its glyphs plus 4 pixels: three glyphs in slots of s
        // pixels give 3s + 4.
        QCOMPARE(form->Panel2->width(), glyphs * slot + 4);
        // The heading panel starts 6 pixels past the year panel's right edge, so it moves whenever
        // the year panel is resized.
        QCOMPARE(form->Panel1->x(), form->Panel2->x() + form->Panel2->width() + 6);
        // minguoNumeralGlyphs gives the glyph index for each slot in order; alike is used instead
        // of an exact match because the two scalings may part at stroke edges.
        const QList<int> sequence = minguoNumeralGlyphs(year);
        for (int k = 0; k < glyphs; ++k)
            QVERIFY(alike(rgb(form->yearPicture().copy(slot * k, 0, slot, form->Image1->height())),
                          stretched(letterGlyph(kMinguoGlyphList, sequence[k]), QSize(slot, form->Image1->height()))));
    }

    // The list as drawn: the chosen item's glyphs white on blue, the others black on white and
    // grey by turns.
    void minguoItemsDrawn()
    {
        TTaiwanForm *form = openMinguo();
        // Row 4 is year 5.
        form->YearBox->setCurrentRow(4);
        // Lets the list repaint its new selection before its viewport is grabbed.
        QApplication::processEvents();
        const QImage list = form->YearBox->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto item = [&](int row) {
            const QRect rect = form->YearBox->visualItemRect(form->YearBox->item(row));
            // visualItemRect is in logical pixels while the grabbed image is in device pixels, so
            // the rectangle is multiplied by the device pixel ratio.
            return list.copy(QRect(rect.topLeft() * list.devicePixelRatio(), rect.size() * list.devicePixelRatio()));
        };
        const auto glyphs = [&](int row) {
            const QImage whole = item(row);
            // Keeps only the first glyph slot of a row, its width derived from the row's height as
            // for the year picture.
            return whole.copy(0, 0, minguoSlotWidth(whole.height()), whole.height());
        };
        const auto white = [](QRgb pixel) { return pixel == qRgb(255, 255, 255); };
        const auto dark = [](QRgb pixel) { return qGray(pixel) < 100; };
        // Minguo 5 chosen: white on blue; 6 on grey, 7 on white, both black.
        QCOMPARE(item(4).pixel(item(4).width() / 2, 1), qRgb(0, 0, 255));
        QVERIFY(countPixels(glyphs(4), white) > 20);
        // No pixel of the chosen row's glyph slot has a blue part below 200, so its glyph is drawn
        // white with no black at all.
        QCOMPARE(countPixels(glyphs(4), [](QRgb pixel) { return qBlue(pixel) < 200; }), 0);
        // The rows after the chosen one alternate grey (240) and white backgrounds, each with dark
        // glyphs.
        QCOMPARE(item(5).pixel(item(5).width() / 2, 1), qRgb(240, 240, 240));
        QVERIFY(countPixels(glyphs(5), dark) > 20);
        QCOMPARE(item(6).pixel(item(6).width() / 2, 1), qRgb(255, 255, 255));
        QVERIFY(countPixels(glyphs(6), dark) > 20);
        // The year picture follows the chosen row: year 5 puts glyph 5 into the first slot.
        QVERIFY(alike(rgb(form->yearPicture().copy(0, 0, minguoSlotWidth(form->Image1->height()),
                                                   form->Image1->height())),
                      stretched(letterGlyph(kMinguoGlyphList, 5),
                                QSize(minguoSlotWidth(form->Image1->height()), form->Image1->height()))));
    }

    // Opening state: era A.H., A.D. 2024 shown as A.H. 1446, and the keypad holding the A.D.
    // year's digits rather than the era year's.
    void arabicOpensOnceThroughItsAction()
    {
        auto *command = m_main->findChild<QAction *>(QStringLiteral("MA_Arab"));
        QVERIFY(command && command->isEnabled());
        command->trigger();
        TArabicForm *form = m_main->arabicForm();
        QVERIFY(form && form->isVisible());
        QVERIFY(m_main->ArabicInUse);
        QCOMPARE(form->windowTitle(), QStringLiteral("Arabic Date Converter"));
        QCOMPARE(form->RadioButton1->text(), QStringLiteral("View Arab Script"));
        QVERIFY(form->RadioButton1->isChecked());
        QCOMPARE(form->ArabMode->currentText(), QStringLiteral("A.H."));
        QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("2024"));
        QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("1446"));
        QCOMPARE(form->KeyList, keys({2, 0, 2, 4}));
        command->trigger();
        QCOMPARE(m_main->findChildren<TArabicForm *>().size(), 1);

        QPointer<TArabicForm> gone(form);
        form->BitBtn1->click();
        QVERIFY(!m_main->ArabicInUse);
        QTRY_VERIFY(gone.isNull());
    }

    // Typing into either edit converts into the other by the chosen era.
    void arabicEdits_data()
    {
        // Era index 0 is A.H., 1 is S.H. and 2 is M.S., in the order of the era list; eraEdit
        // chooses whether typing goes to the era edit or to the A.D. edit.
        QTest::addColumn<int>("era");
        QTest::addColumn<bool>("eraEdit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("converted");
        QTest::newRow("A.D. 2024 to A.H.") << 0 << false << "2024" << "1446";
        QTest::newRow("A.D. 2024 to S.H.") << 1 << false << "2024" << "1403";
        QTest::newRow("A.D. 2024 to M.S.") << 2 << false << "2024" << "2583";
        QTest::newRow("A.H. 1446") << 0 << true << "1446" << "2024";
        QTest::newRow("A.H. 1") << 0 << true << "1" << "622";
        // An emptied edit converts as year 0: A.H. 0 gives A.D. 621, and A.D. 0 under A.H. gives
        // -640.
        QTest::newRow("A.H. emptied") << 0 << true << "" << "621";
        QTest::newRow("A.D. emptied under A.H.") << 0 << false << "" << "-640";
    }
    void arabicEdits()
    {
        QFETCH(int, era);
        QFETCH(bool, eraEdit);
        QFETCH(QString, typed);
        QFETCH(QString, converted);
        TArabicForm *form = openArabic();
        chooseEra(*form, era);
        QLineEdit *edit = eraEdit ? form->LabeledEdit1 : form->LabeledEdit2;
        QLineEdit *other = eraEdit ? form->LabeledEdit2 : form->LabeledEdit1;
        // Selecting all and pressing Backspace empties the edit through real keystrokes, so the
        // edit's own key handling runs before the new text is typed.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);
        QCOMPARE(other->text(), converted);
        // The keypad follows the number typed in whichever edit; an empty string's toInt is 0, so
        // an emptied edit leaves the digits of 0.
        QCOMPARE(form->KeyList, SplitDigits(typed.toInt()));
    }

    // From a cleared keypad: whether the number is taken as an era year or A.D. follows the era.
    void arabicKeypad_data()
    {
        QTest::addColumn<int>("era");
        QTest::addColumn<QList<int>>("pressed");
        QTest::addColumn<QString>("eraYear");
        QTest::addColumn<QString>("western");
        QTest::newRow("A.H. 1446") << 0 << QList<int>{1, 4, 4, 6} << "1446" << "2024";
        // 1500 keyed under A.H. ends up as A.D. 1500 with A.H. 906 beside it, while 1446 stays an
        // A.H. year; under M.S. both 2583 and 2024 land on A.D. 2024.
        QTest::newRow("A.H. 1500 is A.D.") << 0 << QList<int>{1, 5, 0, 0} << "906" << "1500";
        QTest::newRow("M.S. 2583") << 2 << QList<int>{2, 5, 8, 3} << "2583" << "2024";
        QTest::newRow("M.S. 2024 is A.D.") << 2 << QList<int>{2, 0, 2, 4} << "2583" << "2024";
        QTest::newRow("S.H. 1403") << 1 << QList<int>{1, 4, 0, 3} << "1403" << "2024";
    }
    void arabicKeypad()
    {
        QFETCH(int, era);
        QFETCH(QList<int>, pressed);
        QFETCH(QString, eraYear);
        QFETCH(QString, western);
        TArabicForm *form = openArabic();
        chooseEra(*form, era);
        // A click on the picture clears the keypad, so the presses below start from no digits.
        QTest::mouseClick(form->Image1, Qt::LeftButton);
        QCOMPARE(form->KeyList, kEmptyKeys);
        for (int digit : pressed)
            form->Keypad[std::size_t(digit)]->click();
        QCOMPARE(form->LabeledEdit1->text(), eraYear);
        QCOMPARE(form->LabeledEdit2->text(), western);
        // Label2 shows the four pressed digits read as one number: 1, 4, 4, 6 give 1446. The
        // formula reads exactly four presses, as every data row has.
        QCOMPARE(form->Label2->text(), QString::number(pressed[0] * 1000 + pressed[1] * 100 + pressed[2] * 10 + pressed[3]));
    }

    // A new era converts the A.D. year again; the keypad shows the A.D. year's digits.
    void arabicEraChange()
    {
        TArabicForm *form = openArabic();
        // A program write into the era edit converts just as typing does.
        form->LabeledEdit1->setText(QStringLiteral("1446"));
        QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("2024"));
        chooseEra(*form, 1);
        QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("1403"));
        QCOMPARE(m_main->ArabEra, 1);
        // Changing the era converts the A.D. year again but leaves the keypad on the A.D. digits
        // 2, 0, 2, 4.
        QCOMPARE(form->KeyList, keys({2, 0, 2, 4}));
        chooseEra(*form, 2);
        QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("2583"));
        QCOMPARE(m_main->ArabEra, 2);
    }

    // The scripts: Persian draws 4 and 6 with glyphs 10 and 11 and 5 with glyph 5; Arab 5 with 12.
    void arabicScripts()
    {
        TArabicForm *form = openArabic();
        form->LabeledEdit2->setText(QStringLiteral("456"));
        const auto keyGlyph = [&](int index) {
            // Key glyphs are stretched, ignoring aspect ratio, to the size keypadGlyphSize derives
            // from a key's width.
            const QSize size = keypadGlyphSize(form->converter(), form->Keypad[0]->width());
            return rgb(letterGlyph(kArabicGlyphList, index).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        };
        // The keypad picture holds 125 by 170 slots side by side; slot k holds the k-th digit of
        // 456 and starts at x = 125k.
        const auto pictureGlyph = [&](int slot) { return rgb(form->keypadPicture().copy(125 * slot, 0, 125, 170)); };
        QCOMPARE(rgb(form->keyGlyph(5)), keyGlyph(12));
        QCOMPARE(rgb(form->keyGlyph(4)), keyGlyph(4));
        QCOMPARE(pictureGlyph(1), rgb(letterGlyph(kArabicGlyphList, 12)));

        // RadioButton2 selects the Persian script, stored on the main window as ArabScript 1.
        form->RadioButton2->click();
        QCOMPARE(m_main->ArabScript, 1);
        QCOMPARE(rgb(form->keyGlyph(4)), keyGlyph(10));
        QCOMPARE(rgb(form->keyGlyph(5)), keyGlyph(5));
        QCOMPARE(rgb(form->keyGlyph(6)), keyGlyph(11));
        QCOMPARE(rgb(form->keyGlyph(7)), keyGlyph(7));
        QCOMPARE(pictureGlyph(0), rgb(letterGlyph(kArabicGlyphList, 10)));
        QCOMPARE(pictureGlyph(1), rgb(letterGlyph(kArabicGlyphList, 5)));
        QCOMPARE(pictureGlyph(2), rgb(letterGlyph(kArabicGlyphList, 11)));

        // Going back to the Arab script restores glyph 4 for 4 and glyph 12 for 5 on the keys and
        // in the picture.
        form->RadioButton1->click();
        QCOMPARE(m_main->ArabScript, 0);
        QCOMPARE(rgb(form->keyGlyph(4)), keyGlyph(4));
        QCOMPARE(pictureGlyph(1), rgb(letterGlyph(kArabicGlyphList, 12)));
    }

    // Era and script chosen survive closing and reopening, not a new run.
    void arabicChoicesKeptForTheRun()
    {
        TArabicForm *form = openArabic();
        chooseEra(*form, 1);
        form->RadioButton2->click();
        form->close();
        // Closing deletes the form later, so the test waits until the main window no longer hands
        // it out.
        QTRY_VERIFY(!m_main->arabicForm());

        form = openArabic();
        QCOMPARE(form->ArabMode->currentIndex(), 1);
        QVERIFY(form->RadioButton2->isChecked());
        QVERIFY(!form->RadioButton1->isChecked());
        QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("2024"));
        QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("1403"));
        // Slot 3, at x = 375, holds the last digit of 2024, a 4, which the Persian script kept
        // from before draws with glyph 10.
        QCOMPARE(rgb(form->keypadPicture().copy(375, 0, 125, 170)), rgb(letterGlyph(kArabicGlyphList, 10)));
        QCOMPARE(m_main->ArabEra, 1);
        QCOMPARE(m_main->ArabScript, 1);

        // Calling cleanup and init by hand stands for a new run: a fresh main window must start at
        // era 0 and the Arab script. Qt Test still calls cleanup once more after this function.
        cleanup();
        init();
        QCOMPARE(m_main->ArabEra, 0);
        QCOMPARE(m_main->ArabScript, 0);
        form = openArabic();
        QCOMPARE(form->ArabMode->currentIndex(), 0);
        QVERIFY(form->RadioButton1->isChecked());
    }

    // The dates page: each era column its own year in the script, the A.D. column its text.
    void arabicDatesPage()
    {
        // Only 2024 and 1500 are collected: the repeated 2024 appears once and 1300 is left out.
        seriesYears({2024, 1500, 1300, 2024});
        TArabicForm *form = openArabic();
        QCOMPARE(form->DateList, (QList<int>{2024, 1500}));
        // The dates page is shown only while dates were collected.
        QVERIFY(form->PageControl1->isTabVisible(1));
        QAbstractItemModel *model = form->DrawGrid1->model();
        QCOMPARE(model->columnCount(), 4);
        QStringList titles;
        for (int column = 0; column < 4; ++column)
            titles << model->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"A.H.", "S.H.", "M.S.", "A.D."}));
        QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("2024"));
        QCOMPARE(form->DrawGrid1->rowHeight(0), form->scaled(45));
        // Four equal columns fill the grid beside its scroll bar.
        int widths = 0;
        for (int column = 0; column < 4; ++column) {
            QCOMPARE(form->DrawGrid1->columnWidth(column), form->DrawGrid1->columnWidth(0));
            widths += form->DrawGrid1->columnWidth(column);
        }
        const int inside = form->DrawGrid1->width() - 2 * form->DrawGrid1->frameWidth();
        // The four equal columns may not overflow the area inside the frame and leave less than 40
        // pixels of it, the room a vertical scroll bar takes.
        QVERIFY(widths <= inside && widths > inside - 40);

        // Row 2024: A.H. 1446, S.H. 1403, M.S. 2583.
        const int years[3] = {1446, 1403, 2583};
        for (int column = 0; column < 3; ++column)
            QVERIFY2(alike(drawnCell(*form, 0, column), cellPicture(*form, years[column], false, column)),
                     qPrintable(QStringLiteral("column %1").arg(column)));
        // Row 1 is A.D. 1500, which under A.H. is 906, as the keypad test also finds.
        QVERIFY(alike(drawnCell(*form, 1, 0), cellPicture(*form, 906, false, 0)));

        form->PageControl1->setCurrentIndex(1);
        form->RadioButton2->click();
        QVERIFY(alike(drawnCell(*form, 0, 0), cellPicture(*form, 1446, true, 0)));
        // The Persian drawing of 1446 must differ from the Arab one, so the cell really was
        // redrawn.
        QVERIFY(!alike(drawnCell(*form, 0, 0), cellPicture(*form, 1446, false, 0)));

        // The series changes behind the window; activating it collects again.
        seriesYears({1400});
        // FormActivate collects the dates again; no date is collected from the series {1400}, so
        // the dates page is hidden.
        form->FormActivate();
        QVERIFY(!form->PageControl1->isTabVisible(1));
    }

private:
    TArabicForm *openArabic()
    {
        // Opens through the main window's handler directly and takes the form from its accessor,
        // since a second call brings back the same window.
        m_main->MA_ArabExecute();
        return m_main->arabicForm();
    }

    // The user picks an era from the list.
    static void chooseEra(TArabicForm &form, int era)
    {
        // setCurrentIndex does not emit QComboBox::activated, which Qt sends only for user picks,
        // so the signal is emitted by hand to run the form's reaction.
        form.ArabMode->setCurrentIndex(era);
        emit form.ArabMode->activated(era);
    }

    // Paints one grid cell through the grid's own delegate into a white image of the cell's size,
    // so the result does not depend on what is on screen.
    static QImage drawnCell(TArabicForm &form, int row, int column)
    {
        QTableView *grid = form.DrawGrid1;
        const QRect rect(0, 0, grid->columnWidth(column), grid->rowHeight(row));
        QImage cell(rect.size(), QImage::Format_RGB32);
        cell.fill(Qt::white);
        QPainter painter(&cell);
        QStyleOptionViewItem option;
        option.initFrom(grid);
        option.rect = rect;
        option.palette.setColor(QPalette::Base, Qt::white);
        grid->itemDelegate()->paint(&painter, option, grid->model()->index(row, column));
        return cell;
    }

    // A number's glyphs at their places, stretched over a cell of the column.
    static QImage cellPicture(TArabicForm &form, int number, bool persian, int column)
    {
        // The reference cell: arabicCellPicture for the number and script, stretched to the
        // column's width and the first row's height, ignoring aspect ratio.
        return rgb(arabicCellPicture(number, persian)
                       .scaled(form.DrawGrid1->columnWidth(column), form.DrawGrid1->rowHeight(0),
                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    TTaiwanForm *openMinguo()
    {
        // Same pattern as openArabic, for the Minguo window.
        m_main->MA_TaiwanExecute();
        return m_main->taiwanForm();
    }
};

QTEST_MAIN(TestArabicMinguoForms)
#include "test_arabic_minguo_forms.moc"
