// User fields in the main window, offscreen: fields made in the designer, values typed into
// their controls reaching the coin, and a field moved with its values following.
#include "catalogue/ui/coin_editor_panel.h"
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/udf_form.h"
#include "catalogue/user_fields.h"
#include "collection/series_pictures.h"
#include "frame/main_form.h"
#include "platform/widgets/launcher_seam.h"
#include "test_collection.h"
#include "test_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

constexpr qint32 kCents = 1001;

struct Fixture {
    SeriesNode *cents = nullptr;
    tCoinInfo *first = nullptr;
    tCoinInfo *second = nullptr;
};

Fixture fillCollection(MainData &data)
{
    Fixture fixture;
    fixture.cents = addSeries(data, addRootSeries(data), QStringLiteral("Lincoln cents"), kCents);
    addPriceEntry(data, kCents, 1921);
    fixture.first = addHeldCoin(data, fixture.cents, 1921, QString(), 1);
    fixture.second = addHeldCoin(data, fixture.cents, 1921, QString(), 2);
    data.MaxInventory = 2;
    setAllSeriesPictures(data.Tree, data.Alternate);
    return fixture;
}

} // namespace

class TestUserFieldsWindow : public WindowTest
{
    Q_OBJECT

private:
    Fixture m_fixture;

    CoinEditorPanel &editor() { return *m_form->coinEditor(); }

    // Runs the designer from the menu command and lets `drive` work it while it is open.
    void design(const std::function<void(TUDFform &)> &drive)
    {
        bool driven = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<TUDFform *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            drive(*dialog);
            driven = true;
        });
        form().MA_UDF->trigger();
        QVERIFY(driven);
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        QVERIFY(openWindow([this](MainData &data) { m_fixture = fillCollection(data); }));
        QVERIFY(showActive());
        form().selectTreeNode(m_fixture.cents);
        form().setActivePage(form().CoinsSheet);
        form().showCoin(m_fixture.first);
        form().data().DataModified = false;
        form().SetMainCaption();
    }

    void cleanup() { m_form.reset(); }

    // However many fields there are, the editor shows the first one whole without scrolling
    // (the splitter gives the editor the room), reaches the last one by scrolling, and its range
    // ends just below the last control, with no band that asks for a scroll bar of its own.
    void fieldsReachable_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("fields");
        QTest::newRow("one field, smallest window") << QSize(800, 600) << 1;
        QTest::newRow("one field, wide window") << QSize(1280, 800) << 1;
        QTest::newRow("twelve fields, smallest window") << QSize(800, 600) << 12;
    }
    void fieldsReachable()
    {
        QFETCH(QSize, window);
        QFETCH(int, fields);
        form().resize(window);
        for (int i = 0; i < fields; ++i) {
            auto field = std::make_unique<tUDFfield>();
            field->ID = i + 1;
            field->FieldType = UserFieldType::TextBox;
            field->FieldLabel = QStringLiteral("Field %1").arg(i + 1);
            field->Length = 10;
            form().data().UDFlist.push_back(std::move(field));
        }
        form().MA_UDFExecute(qApp);
        QCoreApplication::processEvents();
        QScrollArea *box = editor().ScrollBox2;
        QScrollBar *bar = box->verticalScrollBar();
        const auto inView = [&](int position) {
            const QWidget *control = editor().userFields().at(position).control;
            const QRect shown(control->mapTo(box->viewport(), QPoint(0, 0)), control->size());
            return box->viewport()->rect().contains(shown);
        };
        QCOMPARE(bar->value(), 0);
        QVERIFY(inView(0));
        // The coin grid keeps its rows above the editor.
        QVERIFY(form().CoinGrid->viewport()->height() > 3 * form().CoinGrid->verticalHeader()->defaultSectionSize());
        bar->setValue(bar->maximum());
        QVERIFY(inView(fields - 1));
        const QWidget *last = editor().userFields().at(fields - 1).control;
        QVERIFY(box->widget()->height() - last->geometry().bottom() <= 10);
        if (fields == 1)
            QCOMPARE(bar->maximum(), 0);
    }

    // A long storage place or comment shows from its first letter.
    void longTextsShowFromTheirStart()
    {
        m_fixture.first->Stored = QStringLiteral("Safety deposit box 12 at the First National Bank");
        m_fixture.first->Comment = QStringLiteral("Bought at the spring show from a dealer");
        form().showCoin(m_fixture.second);
        form().showCoin(m_fixture.first);
        QCOMPARE(editor().StoredBox->currentText(), m_fixture.first->Stored);
        QCOMPARE(editor().StoredBox->lineEdit()->cursorPosition(), 0);
        QCOMPARE(editor().CommentEdit->cursorPosition(), 0);
    }

    void fieldsMadeTypedAndMoved()
    {
        QVERIFY(form().MA_UDF->isEnabled());
        design([](TUDFform &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("User defined fields"));
            QCOMPARE(dialog.ListBox2->count(), UserFieldType::Count);
            // A text box "Dealer", a check box "Insured", a pick list "Colour".
            dialog.ListBox2->setCurrentRow(UserFieldType::TextBox);
            dialog.AddCoinBtn->click();
            dialog.Edit1->setText(QStringLiteral("Dealer"));
            dialog.ListBox2->setCurrentRow(UserFieldType::CheckBox);
            QCOMPARE(dialog.StatusBar1->currentMessage(),
                     QStringLiteral("Check box: A yes/no box which can be checked or unchecked with a mouse click"));
            dialog.AddCoinBtn->click();
            QCOMPARE(dialog.ListBox1->item(0)->text(), QStringLiteral("Dealer"));
            dialog.Edit1->setText(QStringLiteral("Insured"));
            dialog.ListBox2->setCurrentRow(UserFieldType::PickList);
            dialog.AddCoinBtn->click();
            QVERIFY(!dialog.Memo1->isHidden());
            QVERIFY(dialog.LengthEdit->isHidden());
            dialog.Edit1->setText(QStringLiteral("Colour"));
            dialog.Memo1->setPlainText(QStringLiteral(" Red \n\nDark blue"));
            dialog.BitBtn1->click();
        });
        MainData &data = form().data();
        QCOMPARE(data.UDFlist.size(), std::size_t(3));
        QCOMPARE(data.UDFlist[1]->FieldLabel, QStringLiteral("Insured"));
        QCOMPARE(data.UDFlist[2]->Options, QStringLiteral("Red,\"Dark blue\""));
        QCOMPARE(data.UDFlist[2]->Length, kPickListLength);
        QVERIFY(data.DataModified);
        QVERIFY(form().windowTitle().endsWith(QStringLiteral(" (Modified)")));
        // Shown, the coins' missing values take the controls' empty states.
        QCOMPARE(m_fixture.first->UDFstring, QStringLiteral(",F,"));

        auto *dealer = qobject_cast<QLineEdit *>(data.UDFlist[0]->Control);
        auto *insured = qobject_cast<QCheckBox *>(data.UDFlist[1]->Control);
        auto *colour = qobject_cast<QComboBox *>(data.UDFlist[2]->Control);
        QVERIFY(dealer && insured && colour);
        QVERIFY(dealer->isEnabled());
        QCOMPARE(colour->count(), 2);
        QCOMPARE(colour->maxVisibleItems(), 10);
        QCOMPARE(dealer->property("Tag").toInt(), data.UDFlist[0]->ID);

        typeInto(dealer, QStringLiteral(" Coin Shop "));
        leaveTo(insured);
        QCOMPARE(m_fixture.first->UDFstring, QStringLiteral("\"Coin Shop\",F,"));
        insured->setChecked(true);
        colour->setCurrentIndex(1);
        leaveTo(dealer);
        QCOMPARE(m_fixture.first->UDFstring, QStringLiteral("\"Coin Shop\",T,\"Dark blue\""));
        QCOMPARE(m_fixture.second->UDFstring, QStringLiteral(",,")); // one item per field, none typed
        // User-field edits push no undo records.
        QVERIFY(data.UndoCoinList.empty());

        // The pick list moved to the top: every coin's values follow.
        design([](TUDFform &dialog) {
            QCOMPARE(dialog.ListBox1->count(), 3);
            dialog.ListBox1->setCurrentRow(2);
            emit dialog.ListBox1->itemDropped(2, 0);
            QCOMPARE(dialog.ListBox1->item(0)->text(), QStringLiteral("Colour"));
            dialog.BitBtn1->click();
        });
        QCOMPARE(data.UDFlist[0]->FieldLabel, QStringLiteral("Colour"));
        QCOMPARE(m_fixture.first->UDFstring, QStringLiteral("\"Dark blue\",\"Coin Shop\",T"));
        QCOMPARE(qobject_cast<QComboBox *>(data.UDFlist[0]->Control)->currentText(), QStringLiteral("Dark blue"));
        QCOMPARE(qobject_cast<QLineEdit *>(data.UDFlist[1]->Control)->text(), QStringLiteral("Coin Shop"));

        // Cancel keeps everything.
        design([](TUDFform &dialog) {
            dialog.DeleteCoinBtn->click();
            dialog.CancelBtn->click();
        });
        QCOMPARE(data.UDFlist.size(), std::size_t(3));
        QCOMPARE(m_fixture.first->UDFstring, QStringLiteral("\"Dark blue\",\"Coin Shop\",T"));
    }

    void phoneAndButtons()
    {
        design([](TUDFform &dialog) {
            dialog.ListBox2->setCurrentRow(UserFieldType::Phone);
            dialog.AddCoinBtn->click();
            dialog.ListBox2->setCurrentRow(UserFieldType::CoinFacts);
            dialog.AddCoinBtn->click();
            QVERIFY(dialog.Edit1->isHidden());
            dialog.ListBox2->setCurrentRow(UserFieldType::Number);
            dialog.AddCoinBtn->click();
            dialog.LengthEdit->setValue(3);
            dialog.BitBtn1->click();
        });
        MainData &data = form().data();
        auto *phone = qobject_cast<QLineEdit *>(data.UDFlist[0]->Control);
        QVERIFY(phone);
        typeInto(phone, QStringLiteral("5551234567"));
        QCOMPARE(phone->text(), QStringLiteral("(555)123-4567"));
        QCOMPARE(phone->cursorPosition(), phone->text().size());

        auto *number = qobject_cast<QSpinBox *>(data.UDFlist[2]->Control);
        QVERIFY(number);
        QCOMPARE(number->maximum(), 999);

        auto *facts = qobject_cast<QLineEdit *>(data.UDFlist[1]->Control);
        QVERIFY(facts);
        LauncherScript launcher;
        facts->setText(QString());
        facts->actions().first()->trigger();
        QVERIFY(launcher.opened().isEmpty());
        facts->setText(QStringLiteral("6047"));
        facts->actions().first()->trigger();
        QCOMPARE(launcher.opened().size(), 1);
        QVERIFY(launcher.opened().first().toString().endsWith(QStringLiteral("CoinDetail.aspx?s=6047&level=1&g=1")));
    }

    void enlargedNotesHideTheFields()
    {
        design([](TUDFform &dialog) {
            dialog.ListBox2->setCurrentRow(UserFieldType::TextBox);
            dialog.AddCoinBtn->click();
            dialog.BitBtn1->click();
        });
        QWidget *field = qobject_cast<QWidget *>(form().data().UDFlist[0]->Control);
        QVERIFY(field->isVisible());
        editor().NoteMaxedBtn->click();
        QVERIFY(form().NoteMaxed);
        QVERIFY(!editor().DateMintBox->isVisible());
        QVERIFY(!field->isVisible());
        QVERIFY(editor().NotesMemo->isVisible());
        editor().NoteMaxedBtn->click();
        QVERIFY(!form().NoteMaxed);
        QVERIFY(editor().DateMintBox->isVisible());
        // Leaving the layout made the fields' controls again.
        field = qobject_cast<QWidget *>(form().data().UDFlist[0]->Control);
        QVERIFY(field && field->isVisible());
    }
};

QTEST_MAIN(TestUserFieldsWindow)
#include "test_user_fields_window.moc"
