// The bullion calculator as the user meets it: opened once from the main window, its list
// edited in place and saved through the close question, its spot prices handed back, and the
// main window's close asking it first.
#include "collection/main_data.h"
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "test_window.h"
#include "tools/bullion_list.h"
#include "tools/bullion_prices.h"
#include "tools/ui/bullion_form.h"
#include "tools/ui/bullion_form_grid.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "foundation/number_format.h"

namespace {

const QString kQuestion = QStringLiteral(
    "Changes have been made to the bullion values.  Would you like to save these changes?");

std::unique_ptr<tBullionInfo> line(const QString &country, const QString &coin, qint32 metal, double weight)
{
    auto item = std::make_unique<tBullionInfo>();
    item->Country = country;
    item->Description = coin;
    item->Metal = metal;
    item->weight = weight;
    return item;
}

// Written in an order the opening sort must change.
QByteArray sampleFile()
{
    BullionList list;
    list.push_back(line(QStringLiteral("United States"), QStringLiteral("American Silver Eagle 1 oz."), 0, 1));
    list.push_back(line(QStringLiteral("Canada"), QStringLiteral("Gold Maple Leaf 1 oz."), 1, 1));
    list.push_back(line(QStringLiteral("Austria"), QStringLiteral("Vienna Philharmonic 1/10 oz."), 1, 0.1));
    return bullionFileBytes(list);
}

// Thirty lines, more than the grid shows at once; they open sorted as written.
QByteArray longListFile()
{
    BullionList list;
    for (int i = 1; i <= 30; ++i) {
        list.push_back(line(QStringLiteral("Country %1").arg(i, 2, 10, QLatin1Char('0')),
                            QStringLiteral("Coin %1").arg(i), i % 4, i));
    }
    return bullionFileBytes(list);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList cells(const TBullionForm &form, int column)
{
    QStringList out;
    const QAbstractItemModel *model = form.Grid->model();
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, column).data().toString();
    return out;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A click on a cell of the calculator's grid, as the user makes it.
void clickCell(TBullionForm *form, int row, int col)
{
    const QRect rect = form->Grid->visualRect(form->gridModel()->index(row, col));
    QTest::mouseClick(form->Grid->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

class TestBullionForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        setNumberLocale({QStringLiteral("."), QStringLiteral(",")});
    }

    void init()
    {
        m_program = std::make_unique<QTemporaryDir>();
        QVERIFY(m_program->isValid());
        m_file = QDir(m_program->path()).filePath(QStringLiteral("Bullion.QVB"));
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sampleFile());
        file.close();
        m_main = openTestWindow(*m_program, [](MainData &data) {
            data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
            data.MetalValues = {Currency::fromUnits(25), Currency::fromUnits(2000), Currency::fromUnits(950),
                                Currency::fromUnits(1000)};
        });
        m_main->show();
    }

    void cleanup()
    {
        m_main.reset();
        m_program.reset();
    }

    // One window, made on first use; the command again brings the same one forward.
    void opensOnce()
    {
        QVERIFY(m_main->MA_Bullion->isEnabled());
        m_main->MA_Bullion->trigger();
        TBullionForm *form = m_main->bullionForm();
        QVERIFY(form);
        QVERIFY(m_main->BullionInUse);
        QVERIFY(form->isVisible());
        const QRect main = m_main->frameGeometry();
        QCOMPARE(form->frameGeometry().left(), main.left() + (main.width() - form->frameGeometry().width()) / 2);
        QCOMPARE(form->frameGeometry().top(), main.top() + (main.height() - form->frameGeometry().height()) / 2);

        form->showMinimized();
        m_main->MA_Bullion->trigger();
        QCOMPARE(m_main->bullionForm(), form);
        QVERIFY(!form->isMinimized());

        // Closed without changes: no question, the window goes and the flag drops.
        EpicMessageScript script;
        QPointer<TBullionForm> watched(form);
        QVERIFY(form->close());
        QVERIFY(!m_main->BullionInUse);
        QVERIFY(script.asked().isEmpty());
        QTRY_VERIFY(watched.isNull());
        m_main->MA_Bullion->trigger();
        QVERIFY(m_main->bullionForm());
    }

    // The list opens sorted by country, titles framed at the sorted column, prices to the cent.
    void opening()
    {
        m_main->data().MetalValues[0] = Currency::fromRaw(255099); // 25.5099
        m_main->MA_BullionExecute();
        TBullionForm *form = m_main->bullionForm();
        QCOMPARE(cells(*form, 0), (QStringList{"Austria", "Canada", "United States"}));
        QCOMPARE(cells(*form, 2), (QStringList{"Gold", "Gold", "Silver"}));
        QCOMPARE(cells(*form, 3), (QStringList{"0.1", "1", "1"}));
        QCOMPARE(cells(*form, 4), (QStringList{"200.00", "2000.00", "25.51"}));
        QCOMPARE(form->sortState().Currsort, 0);
        QVERIFY(!form->sortState().ReverseSort);
        QCOMPARE(form->SilverEdit->text(), QStringLiteral("25.51"));
        QCOMPARE(form->localMetalValues()[0], Currency::fromRaw(255100));
        QCOMPARE(form->Label21->text(), QStringLiteral("Last updated: Never"));
        QCOMPARE(form->Edit5->text(), QStringLiteral("1"));
        QCOMPARE(form->Edit2->text(), QStringLiteral("480"));
        QCOMPARE(form->Label15->text(), QStringLiteral("2000.00"));
        QVERIFY(form->BitBtn2->isVisibleTo(form));
        QVERIFY(form->BitBtn3->isVisibleTo(form));
        // The first line's country is ready for editing, without taking the focus.
        QVERIFY(form->Edit1->isVisibleTo(form));
        QCOMPARE(form->Edit1->text(), QStringLiteral("Austria"));

        // The three panel labels stand on one row, 8 pixels apart, centred in the panel.
        const QRect a = form->Label2->geometry();
        const QRect b = form->RzURLLabel1->geometry();
        const QRect c = form->Label21->geometry();
        QCOMPARE(a.top(), b.top());
        QCOMPARE(b.top(), c.top());
        QCOMPARE(b.left(), a.right() + 1 + 8);
        QCOMPARE(c.left(), b.right() + 1 + 8);
        QVERIFY(qAbs(a.left() - (form->Panel1->width() - c.right() - 1)) <= 1);
        // The columns share the grid's width by their factors and fit in it.
        int widths = 0;
        for (int column = 0; column < 5; ++column)
            widths += form->Grid->columnWidth(column);
        QVERIFY(widths <= form->Grid->viewport()->width());
        QVERIFY(form->Grid->columnWidth(1) > 2 * form->Grid->columnWidth(0));

        // Closing hands the rounded silver price back and stores it, 25.51 differing from 25.50.
        EpicMessageScript script;
        QVERIFY(form->close());
        QCOMPARE(m_main->data().MetalValues[0], Currency::fromRaw(255100));
        QVERIFY(m_main->data().MetalValuesDate > 1.0);
        QCOMPARE(Registry().readRawInt64(kSilverPriceSetting, 0), qint64(255100));
    }

    void sortingByTitles()
    {
        m_main->MA_BullionExecute();
        TBullionForm *form = m_main->bullionForm();
        // Opened by country: the first click on that title turns it round.
        form->GridMouseDown(0, true);
        QCOMPARE(cells(*form, 0), (QStringList{"United States", "Canada", "Austria"}));
        QVERIFY(form->sortState().ReverseSort);
        form->GridMouseDown(4, true);
        QCOMPARE(cells(*form, 4), (QStringList{"25.00", "200.00", "2000.00"}));
        form->GridMouseDown(0, true);
        QCOMPARE(cells(*form, 0), (QStringList{"Austria", "Canada", "United States"}));
        QVERIFY(!form->sortState().ReverseSort);
        QVERIFY(!form->Edit1->isVisibleTo(form));
        // A sort is no change of the list.
        EpicMessageScript script;
        QVERIFY(form->close());
        QVERIFY(script.asked().isEmpty());
        QCOMPARE(fileBytes(m_file), sampleFile());
    }

    // Typed into the in-place editor, kept through the close question's Yes.
    void editAndSave()
    {
        m_main->MA_BullionExecute();
        TBullionForm *form = m_main->bullionForm();
        form->activateWindow();

        // Canada's weight: the key rule refuses a sixth decimal.
        form->Grid->setCurrentIndex(form->gridModel()->index(1, 3));
        QVERIFY(form->Edit1->isVisible());
        QCOMPARE(form->Edit1->text(), QStringLiteral("1"));
        form->Edit1->selectAll();
        QTest::keyClicks(form->Edit1, QStringLiteral("2.1234567x"));
        QCOMPARE(form->Edit1->text(), QStringLiteral("2.12345"));
        QCOMPARE(cells(*form, 4).at(1), QStringLiteral("4246.90"));

        // A country typed and taken back with Esc.
        form->Grid->setCurrentIndex(form->gridModel()->index(0, 0));
        form->Edit1->selectAll();
        QTest::keyClicks(form->Edit1, QStringLiteral("Österreich"));
        QCOMPARE(cells(*form, 0).at(0), QStringLiteral("Österreich"));
        QTest::keyClick(form->Edit1, Qt::Key_Escape);
        QCOMPARE(form->Edit1->text(), QStringLiteral("Austria"));
        QCOMPARE(cells(*form, 0).at(0), QStringLiteral("Austria"));

        // The metal through the drop-down list.
        form->Grid->setCurrentIndex(form->gridModel()->index(2, 2));
        QVERIFY(form->ComboBox1->isVisible());
        QCOMPARE(form->ComboBox1->currentIndex(), 0);
        form->ComboBox1->setCurrentIndex(3);
        QCOMPARE(cells(*form, 2).at(2), QStringLiteral("Platinum"));

        EpicMessageScript script;
        script.answer(EpicButton1);
        QVERIFY(form->close());
        QCOMPARE(script.asked().size(), 1);
        const EpicMessageRequest &asked = script.asked().first();
        QCOMPARE(asked.Messagetext, kQuestion);
        QCOMPARE(asked.shownButtons(), (QStringList{"Yes", "No"}));
        QVERIFY(asked.ShowCancel);

        BullionList saved;
        QString error;
        QVERIFY2(readBullionFile(fileBytes(m_file), saved, &error), qPrintable(error));
        QCOMPARE(saved.size(), std::size_t(3));
        QCOMPARE(saved[0]->Country, QStringLiteral("Austria"));
        QCOMPARE(saved[1]->weight, 2.12345);
        QCOMPARE(saved[2]->Metal, 3);
    }

    void closeAnswers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        QTest::newRow("yes saves and closes") << int(EpicButton1) << true << true;
        QTest::newRow("no closes without saving") << int(EpicButton2) << true << false;
        QTest::newRow("cancel keeps the window") << int(EpicCancel) << false << false;
    }
    void closeAnswers()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        m_main->MA_BullionExecute();
        TBullionForm *form = m_main->bullionForm();
        // Erasing every line hides the grid and "Erase line".
        for (int i = 0; i < 3; ++i)
            form->BitBtn3Click();
        QVERIFY(!form->Grid->isVisibleTo(form));
        QVERIFY(!form->BitBtn3->isVisibleTo(form));
        QVERIFY(form->someDeleted());

        EpicMessageScript script;
        script.answer(answer);
        QCOMPARE(form->close(), closed);
        QCOMPARE(m_main->BullionInUse, !closed);
        QCOMPARE(fileBytes(m_file), written ? QByteArray::fromHex("01020000") : sampleFile());
        QCOMPARE(script.faults(), 0);
    }

    void addLine()
    {
        m_main->MA_BullionExecute();
        TBullionForm *form = m_main->bullionForm();
        form->Grid->setCurrentIndex(form->gridModel()->index(1, 1));
        form->BitBtn2Click();
        QCOMPARE(cells(*form, 0), (QStringList{"Austria", "", "Canada", "United States"}));
        QCOMPARE(cells(*form, 2).at(1), QStringLiteral("Silver"));
        QCOMPARE(form->Grid->currentIndex(), form->gridModel()->index(1, 0));
        QVERIFY(form->Edit1->isVisible());
        QTest::keyClicks(form->Edit1, QStringLiteral("Mexico and a name past its limit"));
        QCOMPARE(cells(*form, 0).at(1), QStringLiteral("Mexico and a name past it")); // 25 characters

        EpicMessageScript script;
        script.answer(EpicButton2);
        QVERIFY(form->close());
        QCOMPARE(fileBytes(m_file), sampleFile());
    }

    // A file that cannot be read is reported; the window still works with what was read.
    void unreadableFile()
    {
        QByteArray damaged = sampleFile();
        damaged.chop(20);
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();

        EpicMessageScript script;
        script.answer(EpicButton1);
        m_main->MA_BullionExecute();
        TBullionForm *form = m_main->bullionForm();
        QCOMPARE(script.asked().size(), 1);
        QVERIFY2(script.asked().first().Messagetext.contains(QStringLiteral("Bullion.QVB: Stream read error at byte")),
                 qPrintable(script.asked().first().Messagetext));
        QCOMPARE(cells(*form, 0), (QStringList{"Canada", "United States"}));
        QCOMPARE(form->Edit2->text(), QStringLiteral("480"));
        form->GoldEdit->setText(QStringLiteral("2100"));
        QCOMPARE(form->Label15->text(), QStringLiteral("2100.00"));
        QCOMPARE(cells(*form, 4).at(0), QStringLiteral("2100.00"));
    }

    void priceEdits()
    {
        m_main->MA_BullionExecute();
        TBullionForm *form = m_main->bullionForm();
        form->activateWindow();
        QLineEdit *gold = form->GoldEdit;
        gold->setFocus();
        QTRY_VERIFY(gold->hasFocus());
        QCOMPARE(gold->text(), QStringLiteral("2000.00"));
        gold->clear();
        QTest::keyClicks(gold, QStringLiteral("12345.678"));
        QCOMPARE(gold->text(), QStringLiteral("1234.67"));
        QCOMPARE(form->localMetalValues()[1], Currency::fromRaw(12346700));
        QCOMPARE(form->Label15->text(), QStringLiteral("1234.67"));
        form->Edit5->setFocus();
        QTRY_VERIFY(!gold->hasFocus());
        QCOMPARE(gold->text(), QStringLiteral("1234.67"));
        // The troy-ounce weight past what money holds blanks all four values.
        form->Edit5->setText(QStringLiteral("999999999999"));
        QCOMPARE(form->Label14->text(), QString());
        QCOMPARE(form->Label17->text(), QString());
    }

    // A click opens the editor on the cell under the mouse, whatever held the focus before:
    // the editor of another cell, a scrolled grid, another window.
    void gridClicks_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("before"); // "", "scrolled", "window left"
        QTest::addColumn<QString>("typed");  // into the editor: "2" over its text
        QTest::addColumn<QString>("cell");   // the clicked cell's text afterwards
        QTest::newRow("first line, country") << 0 << 0 << "" << "2" << "2";
        QTest::newRow("first line, coin") << 0 << 1 << "" << "2" << "2";
        QTest::newRow("first line, metal") << 0 << 2 << "" << "" << "Palladium";
        QTest::newRow("first line, weight") << 0 << 3 << "" << "2" << "2";
        QTest::newRow("second line, country") << 1 << 0 << "" << "2" << "2";
        QTest::newRow("second line, weight") << 1 << 3 << "" << "2" << "2";
        QTest::newRow("last line, country, scrolled") << 29 << 0 << "scrolled" << "2" << "2";
        QTest::newRow("last line, weight, scrolled") << 29 << 3 << "scrolled" << "2" << "2";
        QTest::newRow("second line, coin, after another window") << 1 << 1 << "window left" << "2" << "2";
        QTest::newRow("second line, weight, after another window") << 1 << 3 << "window left" << "2" << "2";
    }
    void gridClicks()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, cell);
        writeBytes(m_file, longListFile());
        m_main->MA_BullionExecute();
        TBullionForm *form = m_main->bullionForm();
        form->activateWindow();
        QTRY_VERIFY(form->isActiveWindow());
        const auto click = [form](int row, int col) { clickCell(form, row, col); };

        // The editor open on the first line's coin holds the focus.
        click(0, 1);
        QTRY_VERIFY(form->Edit1->hasFocus());
        if (before == QLatin1String("scrolled")) {
            form->Grid->scrollToBottom();
        } else if (before == QLatin1String("window left")) {
            m_main->activateWindow();
            QTRY_VERIFY(!form->isActiveWindow());
            form->activateWindow();
            QTRY_VERIFY(form->isActiveWindow());
            QCOMPARE(form->Grid->currentIndex(), form->gridModel()->index(0, 1));
        }
        const QStringList untouched = cells(*form, column);
        click(line, column);

        const QModelIndex clicked = form->gridModel()->index(line, column);
        QCOMPARE(form->Grid->currentIndex(), clicked);
        if (column == 2) {
            QVERIFY(form->ComboBox1->isVisible());
            QVERIFY(!form->Edit1->isVisible());
            QCOMPARE(form->ComboBox1->geometry(), form->Grid->visualRect(clicked));
            QTRY_VERIFY(form->ComboBox1->hasFocus());
            QTest::keyClick(form->ComboBox1, Qt::Key_Down);
        } else {
            QVERIFY(form->Edit1->isVisible());
            QVERIFY(!form->ComboBox1->isVisible());
            QCOMPARE(form->Edit1->geometry(), form->Grid->visualRect(clicked));
            QCOMPARE(form->Edit1->text(), untouched.at(line));
            QTRY_VERIFY(form->Edit1->hasFocus());
            QTest::keyClicks(form->Edit1, typed);
        }
        QCOMPARE(form->Grid->currentIndex(), clicked);
        QStringList expected = untouched;
        expected[line] = cell;
        QCOMPARE(cells(*form, column), expected);

        // Scrolling and another window leave the editor's cell where it is.
        form->Grid->scrollToTop();
        m_main->activateWindow();
        QTRY_VERIFY(!form->isActiveWindow());
        form->activateWindow();
        QTRY_VERIFY(form->isActiveWindow());
        QCOMPARE(form->Grid->currentIndex(), clicked);
        QCOMPARE(cells(*form, column), expected);

        EpicMessageScript script;
        script.answer(EpicButton2);
        QVERIFY(form->close());
    }

    // The Value column cannot be chosen: a click there moves nothing and closes the editor.
    void clickOnValue()
    {
        m_main->MA_BullionExecute();
        TBullionForm *form = m_main->bullionForm();
        form->activateWindow();
        const QModelIndex opened = form->Grid->currentIndex();
        QCOMPARE(opened, form->gridModel()->index(0, 0));
        const QRect value = form->Grid->visualRect(form->gridModel()->index(1, 4));
        QTest::mouseClick(form->Grid->viewport(), Qt::LeftButton, {}, value.center());
        QCOMPARE(form->Grid->currentIndex(), opened);
        QVERIFY(!form->Edit1->isVisible());
        QVERIFY(!form->ComboBox1->isVisible());
    }

    // A text longer than the editor's limit opens whole; the limit holds for what is typed, and
    // a field opened and left alone is saved as it was.
    void longFieldsOpenWhole()
    {
        const QString country = QStringLiteral("The Principality of Liechtenstein"); // 34 characters
        const QString coin = QString(60, u'x');
        BullionList list;
        list.push_back(line(country, coin, 1, 12345.12345)); // the weight shows in 11 characters
        list.push_back(line(QStringLiteral("Zambia"), QStringLiteral("Elephant"), 0, 1));
        writeBytes(m_file, bullionFileBytes(list));

        m_main->MA_BullionExecute();
        TBullionForm *form = m_main->bullionForm();
        form->activateWindow();
        QTRY_VERIFY(form->isActiveWindow());
        const auto click = [form](int row, int col) { clickCell(form, row, col); };
        click(0, 0);
        QCOMPARE(form->Edit1->text(), country);
        QTest::keyClick(form->Edit1, Qt::Key_End);
        QTest::keyClicks(form->Edit1, QStringLiteral("abc"));
        QCOMPARE(form->Edit1->text(), country); // nothing typed past the limit
        click(0, 1);
        QCOMPARE(form->Edit1->text(), coin);
        click(0, 3);
        QCOMPARE(form->Edit1->text(), QStringLiteral("12345.12345"));
        QCOMPARE(cells(*form, 1).at(0), coin);

        // One Backspace takes one character, not the part beyond the limit.
        click(1, 0);
        QTest::keyClick(form->Edit1, Qt::Key_End);
        QTest::keyClick(form->Edit1, Qt::Key_Backspace);
        QCOMPARE(cells(*form, 0).at(1), QStringLiteral("Zambi"));

        EpicMessageScript script;
        script.answer(EpicButton1);
        QVERIFY(form->close());
        BullionList saved;
        QString error;
        QVERIFY2(readBullionFile(fileBytes(m_file), saved, &error), qPrintable(error));
        QCOMPARE(saved.size(), std::size_t(2));
        QCOMPARE(saved[0]->Country, country);
        QCOMPARE(saved[0]->Description, coin);
        QCOMPARE(saved[0]->weight, 12345.12345);
        QCOMPARE(saved[1]->Country, QStringLiteral("Zambi"));
    }

    // Typing over a selected price replaces it.
    void typingOverASelectedPrice()
    {
        m_main->data().MetalValues[0] = Currency();
        m_main->MA_BullionExecute();
        TBullionForm *form = m_main->bullionForm();
        form->activateWindow();
        QTRY_VERIFY(form->isActiveWindow());
        QLineEdit *silver = form->SilverEdit;
        QCOMPARE(silver->text(), QStringLiteral("0.00"));
        QTest::mouseDClick(silver, Qt::LeftButton);
        QTRY_VERIFY(silver->hasFocus());
        silver->selectAll();
        QTest::keyClicks(silver, QStringLiteral("25.5"));
        QCOMPARE(silver->text(), QStringLiteral("25.5"));
        QCOMPARE(form->localMetalValues()[0], Currency::fromRaw(255000));
        // The decimals selected: two new ones.
        silver->setSelection(3, 1);
        QTest::keyClicks(silver, QStringLiteral("75"));
        QCOMPARE(silver->text(), QStringLiteral("25.75"));
    }

    // The main window's close asks the calculator; Cancel keeps both. The prices typed into the
    // calculator are the program's when it ends, and stored.
    void mainWindowCloseAsksTheCalculator()
    {
        m_main->MA_BullionExecute();
        TBullionForm *form = m_main->bullionForm();
        form->GoldEdit->setText(QStringLiteral("2100"));
        form->BitBtn3Click();

        {
            EpicMessageScript script;
            script.answer(EpicCancel);
            QVERIFY(!m_main->close());
            QCOMPARE(script.asked().size(), 1);
            QCOMPARE(script.asked().first().Messagetext, kQuestion);
            QVERIFY(form->isVisible());
        }
        {
            EpicMessageScript script;
            script.answer(EpicButton2);
            QVERIFY(m_main->close());
            QCOMPARE(script.faults(), 0);
        }
        QCOMPARE(m_main->data().MetalValues[1], Currency::fromUnits(2100));
        QCOMPARE(Registry().readRawInt64(kGoldPriceSetting, 0), Currency::fromUnits(2100).raw);
        QCOMPARE(fileBytes(m_file), sampleFile());
    }

private:
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<TMainForm> m_main;
    QString m_file;
};

QTEST_MAIN(TestBullionForm)
#include "test_bullion_form.moc"
