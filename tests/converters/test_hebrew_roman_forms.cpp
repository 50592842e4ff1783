// The Hebrew and Roman converters as the user meets them: opened through their commands, years
// typed and letters pressed in the Hebrew window, numerals typed and pasted in the Roman window,
// and both dates pages.
#include "collection/main_data.h"
#include "frame/main_form.h"
#include "converter_window_fixture.h"
#include "test_window.h"
#include "tools/converters_glyphs.h"
#include "tools/ui/converter_glyph_pictures.h"
#include "tools/ui/hebrew_form.h"
#include "tools/ui/roman_form.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

enum Letter {
    aleph, bet, gimel, dalet, hay, vav, zayin, khet, tet,
    yud, kaf, lamed, mem, nun, samech, ayin, pay, tzade,
    kuf, resh, shin, tav,
};

HebrewButtons buttons(std::initializer_list<int> tags)
{
    HebrewButtons down;
    for (int tag : tags)
        down.set(std::size_t(tag));
    return down;
}

bool blank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 200)
                return false;
        }
    }
    return true;
}

} // namespace

class TestHebrewRomanForms : public ConverterWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() { QVERIFY(openMainWindow()); }
    void cleanup() { closeMainWindow(); }

    // One window per command, its flag up while it is open; OK closes it.
    void opensOnceThroughItsAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Hebrew") << QStringLiteral("MA_Hebrew") << QStringLiteral("Hebrew Date Converter");
        QTest::newRow("Roman") << QStringLiteral("MA_Roman") << QStringLiteral("Roman Number Converter");
    }
    void opensOnceThroughItsAction()
    {
        QFETCH(QString, action);
        QFETCH(QString, caption);
        auto *command = m_main->findChild<QAction *>(action);
        QVERIFY(command && command->isEnabled());
        const bool hebrew = action == QLatin1String("MA_Hebrew");
        const bool &inUse = hebrew ? m_main->HebrewInUse : m_main->RomanInUse;
        const auto window = [&]() -> TConverterWindow * {
            if (hebrew)
                return m_main->hebrewForm();
            return m_main->romanForm();
        };
        command->trigger();
        QPointer<TConverterWindow> form = window();
        QVERIFY(form && form->isVisible());
        QCOMPARE(form->windowTitle(), caption);
        QVERIFY(inUse);
        command->trigger();
        QCOMPARE(window(), form.data());
        QCOMPARE(m_main->findChildren<TConverterWindow *>().size(), 1);
        (hebrew ? m_main->hebrewForm()->BitBtn1 : m_main->romanForm()->BitBtn1)->click();
        QVERIFY(!inUse);
        QTRY_VERIFY(form.isNull());
    }

    // The window opens on the current year, its edit the one to type into.
    void hebrewOpening()
    {
        THebrewForm *form = openHebrew();
        QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("2024"));
        QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("784"));
        QCOMPARE(form->Label2->text(), QStringLiteral("Hebrew name: tav-shin-pay-dalet"));
        QCOMPARE(form->buttonsDown(), buttons({tav, shin, pay, dalet}));
        QCOMPARE(form->yearPicture(), hebrewYearPicture(5784));
        QCOMPARE(form->yearPicture().size(), QSize(677, 170));
        QCOMPARE(form->focusWidget(), form->LabeledEdit2);
        // Each button carries its letter's glyph at (client width - 12) x 1.36 of that.
        const QToolButton *aleph = form->SpeedButtons[0];
        QCOMPARE(aleph->iconSize(), QSize(aleph->width() - 12, int((aleph->width() - 12) * 1.36)));
        // Only the glyph's ink covers the button, so a button down shows as down.
        const QImage icon = aleph->icon().pixmap(aleph->iconSize()).toImage();
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        int ink = 0;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x)
                ink += qAlpha(icon.pixel(x, y)) > 128 && qGray(icon.pixel(x, y)) < 64;
        }
        QVERIFY(ink > 20);
    }

    // The picture read from the right: the thousands, the letters, the mark in its gap before the
    // last letter; centred in Image1 at the smaller ratio.
    void hebrewPicture()
    {
        const QImage picture = hebrewYearPicture(5784);
        const auto cell = [&](int x, int width) { return picture.copy(x, 0, width, 170).convertToFormat(QImage::Format_RGB32); };
        const auto glyph = [](int index, int width) {
            return letterGlyph(kHebrewGlyphList, index).copy(0, 0, width, 170).convertToFormat(QImage::Format_RGB32);
        };
        QCOMPARE(cell(0, 125), glyph(dalet, 125));
        QCOMPARE(cell(125, 52), glyph(kHebrewMarkGlyph, 52));
        QCOMPARE(cell(177, 125), glyph(pay, 125));
        QCOMPARE(cell(552, 125), glyph(kHebrewThousandsGlyph, 125));
        QVERIFY(hebrewYearPicture(5000).isNull());

        THebrewForm *form = openHebrew();
        const QImage shown = form->Image1->pixmap().toImage();
        QCOMPARE(shown.size(), form->Image1->size());
        const double ratio = std::min(double(shown.width()) / 677, double(shown.height()) / 170);
        const int width = int(677 * ratio);
        const int left = (shown.width() - width) / 2;
        QVERIFY(blank(shown.copy(0, 0, left, shown.height())));
        QVERIFY(blank(shown.copy(left + width, 0, shown.width() - left - width, shown.height())));
        QVERIFY(!blank(shown.copy(left, 0, width, shown.height())));
    }

    // A Gregorian or Jewish year typed into its edit.
    void hebrewYearTyped_data()
    {
        QTest::addColumn<bool>("jewish");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("label");
        QTest::addColumn<HebrewButtons>("down");
        QTest::addColumn<bool>("picture");
        const QString kept = QStringLiteral("Hebrew name: tav-shin-pay-dalet");
        QTest::newRow("1955") << false << "1955" << "715" << "Hebrew name: tav-shin-tet-vav"
                              << buttons({tav, shin, tet, vav}) << true;
        QTest::newRow("1956") << false << "1956" << "716" << "Hebrew name: tav-shin-tet-zayin"
                              << buttons({tav, shin, tet, zayin}) << true;
        QTest::newRow("1239") << false << "1239" << "" << kept << buttons({}) << false;
        QTest::newRow("2240") << false << "2240" << "" << kept << buttons({}) << false;
        QTest::newRow("Gregorian emptied") << false << "" << "" << kept << buttons({}) << false;
        QTest::newRow("Jewish 615") << true << "615" << "1855" << "Hebrew name: tav-resh-tet-vav"
                                    << buttons({tav, resh, tet, vav}) << true;
        QTest::newRow("Jewish 0") << true << "0" << "1240" << "Hebrew name: " << buttons({}) << false;
        QTest::newRow("Jewish emptied") << true << "" << "1240" << "Hebrew name: " << buttons({}) << false;
    }
    void hebrewYearTyped()
    {
        QFETCH(bool, jewish);
        QFETCH(QString, typed);
        QFETCH(QString, other);
        QFETCH(QString, label);
        QFETCH(HebrewButtons, down);
        QFETCH(bool, picture);
        THebrewForm *form = openHebrew();
        QLineEdit *edit = jewish ? form->LabeledEdit1 : form->LabeledEdit2;
        QLineEdit *otherEdit = jewish ? form->LabeledEdit2 : form->LabeledEdit1;
        edit->setFocus();
        edit->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);
        QCOMPARE(otherEdit->text(), other);
        QCOMPARE(form->Label2->text(), label);
        QCOMPARE(form->buttonsDown(), down);
        QCOMPARE(!form->yearPicture().isNull(), picture);
        // Without letters nothing of the year before stays in the picture.
        QCOMPARE(blank(form->Image1->pixmap().toImage()), !picture);
    }

    // Letters pressed from all buttons up (Jewish 0).
    void hebrewLettersPressed_data()
    {
        QTest::addColumn<QList<int>>("pressed");
        QTest::addColumn<HebrewButtons>("down");
        QTest::addColumn<QString>("gregorian");
        QTest::addColumn<QString>("jewish");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("picture");
        QTest::newRow("yud, hay") << QList<int>{yud, hay} << buttons({yud, hay}) << "1255" << "15"
                                  << "Hebrew name: tet-vav (wrong syntax)" << true;
        QTest::newRow("kuf, resh, shin") << QList<int>{kuf, resh, shin} << buttons({kuf, resh, shin}) << "1840"
                                         << "600" << "Hebrew name: tav-resh" << true;
        QTest::newRow("then tav") << QList<int>{kuf, resh, shin, tav} << buttons({tav}) << "1640" << "400"
                                  << "Hebrew name: tav" << true;
        QTest::newRow("past 999") << QList<int>{resh, shin, tav, tzade, tet, hay} << buttons({}) << "2244"
                                  << "1004" << "Hebrew name: tav-shin-resh-tzade-tet" << false;
        QTest::newRow("gimel, tet, zayin") << QList<int>{gimel, tet, zayin} << buttons({zayin}) << "1247" << "7"
                                           << "Hebrew name: zayin" << true;
    }
    void hebrewLettersPressed()
    {
        QFETCH(QList<int>, pressed);
        QFETCH(HebrewButtons, down);
        QFETCH(QString, gregorian);
        QFETCH(QString, jewish);
        QFETCH(QString, label);
        QFETCH(bool, picture);
        THebrewForm *form = openHebrew();
        form->LabeledEdit1->setText(QStringLiteral("0"));
        QCOMPARE(form->buttonsDown(), buttons({}));
        for (int tag : pressed)
            QTest::mouseClick(form->SpeedButtons[std::size_t(tag)], Qt::LeftButton);
        QCOMPARE(form->buttonsDown(), down);
        QCOMPARE(form->LabeledEdit2->text(), gregorian);
        QCOMPARE(form->LabeledEdit1->text(), jewish);
        QCOMPARE(form->Label2->text(), label);
        QCOMPARE(!form->yearPicture().isNull(), picture);
        // The edits hold what the keyboard composed: a change of either shows it from there.
        if (picture)
            QCOMPARE(form->yearPicture(), hebrewYearPicture(5000 + jewish.toInt()));
    }

    // Typing and pasting hold to the edits' lengths, digits only; the program's 1004 shows whole.
    void hebrewKeyFilters()
    {
        THebrewForm *form = openHebrew();
        form->LabeledEdit1->setFocus();
        form->LabeledEdit1->selectAll();
        QTest::keyClicks(form->LabeledEdit1, QStringLiteral("7a 8x45"));
        QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("784"));
        form->LabeledEdit2->setFocus();
        form->LabeledEdit2->selectAll();
        QTest::keyClicks(form->LabeledEdit2, QStringLiteral("19551"));
        QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("1955"));
        form->LabeledEdit2->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("19a5"));
        form->LabeledEdit2->paste();
        QCOMPARE(form->LabeledEdit2->text(), QString());
    }

    void hebrewDatesPage()
    {
        seriesYears({2024, 1400, 2240, 2024});
        THebrewForm *form = openHebrew();
        QCOMPARE(form->DateList, (QList<int>{2024, 2240}));
        QVERIFY(form->PageControl1->isTabVisible(1));
        const QAbstractItemModel *model = form->DrawGrid1->model();
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Hebrew"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("J.E."));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("A.D."));
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("5784"));
        QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("2024"));
        QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("6000"));
        QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("2240"));
        QCOMPARE(form->DrawGrid1->rowHeight(0), 36);
        // 5784 stretched over the whole cell.
        const QImage cell = drawnCell(*form->DrawGrid1, 0);
        QImage stretched(cell.size(), QImage::Format_RGB32);
        stretched.fill(Qt::white);
        QPainter painter(&stretched);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(stretched.rect(), hebrewYearPicture(5784));
        painter.end();
        QCOMPARE(cell, stretched);
        QVERIFY(blank(drawnCell(*form->DrawGrid1, 1)));

        // The series changes behind the window; activating it collects again.
        seriesYears({});
        form->FormActivate();
        QVERIFY(!form->PageControl1->isTabVisible(1));
    }

    void romanOpening()
    {
        TRomanForm *form = openRoman();
        QVERIFY(form->LabeledEdit1->text().isEmpty());
        QVERIFY(form->LabeledEdit2->text().isEmpty());
        QVERIFY(form->DescLabel->text().isEmpty());
        QCOMPARE(form->focusWidget(), form->LabeledEdit2);
        QVERIFY(!form->PageControl1->isTabVisible(1));
    }

    // Lower case typed becomes capitals; other keys and pastes are refused.
    void romanTyping()
    {
        TRomanForm *form = openRoman();
        form->LabeledEdit1->setFocus();
        QTest::keyClicks(form->LabeledEdit1, QStringLiteral("xab2 iv"));
        QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("XIV"));
        QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("14"));
        QCOMPARE(form->DescLabel->text(), QString());

        form->LabeledEdit1->clear();
        QCOMPARE(form->LabeledEdit2->text(), QString());
        QGuiApplication::clipboard()->setText(QStringLiteral("mcm2"));
        form->LabeledEdit1->paste();
        QCOMPARE(form->LabeledEdit1->text(), QString());
        QGuiApplication::clipboard()->setText(QStringLiteral("mcmlxxxiv"));
        form->LabeledEdit1->paste();
        QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("MCMLXXXIV"));
        QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("1984"));

        form->LabeledEdit2->setFocus();
        form->LabeledEdit2->selectAll();
        QTest::keyClicks(form->LabeledEdit2, QStringLiteral("12x3456789"));
        QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("123456"));
        QCOMPARE(form->LabeledEdit1->text(), QString());
        QVERIFY(form->DescLabel->text().startsWith(QStringLiteral("Numbers above 3999")));
    }

    // The proper form stands on a line of its own.
    void romanProperForm()
    {
        TRomanForm *form = openRoman();
        form->LabeledEdit1->setFocus();
        QTest::keyClicks(form->LabeledEdit1, QStringLiteral("iix"));
        QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("8"));
        QCOMPARE(form->DescLabel->text(),
                 QStringLiteral("The roman numeral you've entered would properly be written as\nVIII"));
        const int oneLine = form->DescLabel->fontMetrics().height();
        QVERIFY(form->DescLabel->heightForWidth(form->DescLabel->width()) >= 2 * oneLine);
        form->LabeledEdit1->clear();
        QCOMPARE(form->DescLabel->text(), QString());
        QCOMPARE(form->LabeledEdit2->text(), QString());
    }

    void romanDatesPage()
    {
        seriesYears({1888, 1401, 1888});
        TRomanForm *form = openRoman();
        QVERIFY(form->PageControl1->isTabVisible(1));
        const QAbstractItemModel *model = form->DrawGrid1->model();
        QCOMPARE(model->columnCount(), 2);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Roman"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Western"));
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("MDCCCLXXXVIII"));
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("1888"));
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("MCDI"));
        QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("1401"));
        QCOMPARE(model->index(1, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QVERIFY(form->DrawGrid1->columnWidth(0) > 2 * form->DrawGrid1->columnWidth(1));
    }

private:
    THebrewForm *openHebrew()
    {
        m_main->MA_HebrewExecute();
        return m_main->hebrewForm();
    }

    TRomanForm *openRoman()
    {
        m_main->MA_RomanExecute();
        return m_main->romanForm();
    }

    // A dates row's picture column as the delegate paints it.
    static QImage drawnCell(QTableView &grid, int row)
    {
        const QRect rect(0, 0, grid.columnWidth(0), grid.rowHeight(row));
        QImage cell(rect.size(), QImage::Format_RGB32);
        cell.fill(Qt::white);
        QPainter painter(&cell);
        QStyleOptionViewItem option;
        option.initFrom(&grid);
        option.rect = rect;
        option.palette.setColor(QPalette::Base, Qt::white);
        grid.itemDelegate()->paint(&painter, option, grid.model()->index(row, 0));
        return cell;
    }
};

QTEST_MAIN(TestHebrewRomanForms)
#include "test_hebrew_roman_forms.moc"
