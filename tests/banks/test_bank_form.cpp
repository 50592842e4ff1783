// The bank-note title tool as the user meets it: opened once from its command with the program
// folder's list, the title row and the banks' cells, sorting by a title, a broken or missing
// list, its designed size and texts whatever the language and screen factor, and closing.
#include "frame/epic_message_seam.h"
#include "frame/language.h"
#include "frame/main_form.h"
#include "platform/folders.h"
#include "test_window.h"
#include "tools/bank_list.h"
#include "tools/ui/bank_form.h"
#include "tools/ui/bank_form_grid.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

tNBN bank(qint32 charter, const char *name, const char *city, std::array<quint16, kBankColumns> orders)
{
    tNBN b;
    b.Charter = charter;
    b.NameNo = 1;
    b.BankName = QString::fromLatin1(name);
    b.State = QStringLiteral("IL");
    b.City = QString::fromLatin1(city);
    b.County = QStringLiteral("Kane");
    b.SortOrder = orders;
    return b;
}

// A (charter order 0, city order 2), B (1, 0), C (2, 1).
BankList threeBanks()
{
    return {bank(100, "X", "Elgin", {0, 0, 0, 2, 2}), bank(200, "Union NB", "Aurora", {1, 1, 1, 0, 1}),
            bank(300, "C NB", "Batavia", {2, 2, 2, 1, 0})};
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList column(const TNBNForm &form, int c)
{
    QStringList texts;
    const QAbstractItemModel *model = form.DrawGrid1->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, c).data().toString();
    return texts;
}

void pressTitle(const TNBNForm &form, int c)
{
    QHeaderView *titles = form.DrawGrid1->horizontalHeader();
    const QPoint at(titles->sectionViewportPosition(c) + titles->sectionSize(c) / 2, titles->height() / 2);
    QTest::mousePress(titles->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(titles->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestBankForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_program = std::make_unique<QTemporaryDir>();
        QVERIFY(m_program->isValid());
        m_main = openTestWindow(*m_program, [](MainData &data) {
            data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
        });
        m_main->show();
    }

    void cleanup()
    {
        m_main.reset();
        m_program.reset();
    }

    // Through the command: one window, the flag follows it, sorting by titles, a column widened,
    // and closed from its title bar.
    void openSortWidenAndClose()
    {
        QVERIFY(writeList(bankListBytes(threeBanks())));
        auto *command = m_main->findChild<QAction *>(QStringLiteral("MA_NBN"));
        QVERIFY(command && command->isEnabled());
        command->trigger();
        const auto windows = [this] { return m_main->findChildren<TNBNForm *>(); };
        QCOMPARE(windows().size(), 1);
        TNBNForm *form = windows().first();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->windowTitle(), QStringLiteral("National Bank Notes"));
        QVERIFY(m_main->NBNInUse);
        QCOMPARE(form->RowCount(), 4);
        QCOMPARE(column(*form, 0), (QStringList{"100", "200", "300"}));
        QCOMPARE(column(*form, 4),
                 (QStringList{"First National Bank Of Elgin", "Union National Bank", "Batavia National Bank"}));
        command->trigger();
        QCOMPARE(windows().size(), 1);

        pressTitle(*form, 3); // City
        QCOMPARE(column(*form, 3), (QStringList{"Aurora", "Batavia", "Elgin"}));
        QCOMPARE(column(*form, 0), (QStringList{"200", "300", "100"}));
        pressTitle(*form, 3);
        QCOMPARE(column(*form, 0), (QStringList{"200", "300", "100"}));
        pressTitle(*form, 0); // Charter
        QCOMPARE(column(*form, 0), (QStringList{"100", "200", "300"}));

        // Widening a column sorts nothing and keeps the others' widths.
        QHeaderView *titles = form->DrawGrid1->horizontalHeader();
        QCOMPARE(titles->sectionResizeMode(4), QHeaderView::Interactive);
        const int cityWidth = titles->sectionSize(3);
        titles->resizeSection(4, titles->sectionSize(4) + 120);
        QCOMPARE(titles->sectionSize(3), cityWidth);
        QCOMPARE(column(*form, 0), (QStringList{"100", "200", "300"}));
        // The rows draw with the wider column.
        QImage shot(form->DrawGrid1->viewport()->size(), QImage::Format_RGB32);
        form->DrawGrid1->viewport()->render(&shot);

        QPointer<TNBNForm> gone(form);
        QVERIFY(form->close());
        QVERIFY(!m_main->NBNInUse);
        QVERIFY(form->NBNlist.empty() || gone.isNull());
        QTRY_VERIFY(gone.isNull());
        command->trigger();
        QCOMPARE(windows().size(), 1);
        QVERIFY(m_main->NBNInUse);
    }

    // The column widths at opening follow the grid's width; the title row stands above the banks.
    void openingLayout()
    {
        QVERIFY(writeList(bankListBytes(threeBanks())));
        TNBNForm *form = open();
        QCOMPARE(form->size(), QSize(TNBNForm::kClientWidth, TNBNForm::kClientHeight));
        const auto widths = bankColumnWidths(form->DrawGrid1->width() - 2 * form->DrawGrid1->frameWidth());
        QHeaderView *titles = form->DrawGrid1->horizontalHeader();
        for (int c = 0; c < kBankColumns; ++c)
            QCOMPARE(titles->sectionSize(c), widths[std::size_t(c)]);
        QVERIFY(form->DrawGrid1->verticalHeader()->isHidden());
        QCOMPARE(form->DrawGrid1->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Bank Name"));
        QCOMPARE(form->DrawGrid1->model()->index(0, 4).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignLeft | Qt::AlignVCenter));
        QCOMPARE(form->DrawGrid1->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        // The longest title of the list is drawn whole at the opening size.
        const QFontMetrics eight([] {
            QFont font(QStringLiteral("Arial"));
            font.setPointSize(8);
            return font;
        }());
        QVERIFY(eight.horizontalAdvance(QStringLiteral("Third National Bank & Trust Company of Springfield")) + 4
                < titles->sectionSize(4));
        form->close();

        // A list taller than the window: the columns fill the grid beside its scroll bar.
        BankList many;
        for (int i = 0; i < 200; ++i)
            many.push_back(bank(i + 1, "X", "Elgin", {quint16(i), 0, 0, 0, 0}));
        QVERIFY(writeList(bankListBytes(many)));
        form = open();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(form->DrawGrid1->verticalScrollBar()->isVisible());
        titles = form->DrawGrid1->horizontalHeader();
        int total = 0;
        for (int c = 0; c < kBankColumns; ++c)
            total += titles->sectionSize(c);
        QVERIFY2(total <= form->DrawGrid1->viewport()->width(), qPrintable(QString::number(total)));
        QCOMPARE(form->DrawGrid1->horizontalScrollBar()->maximum(), 0);
    }

    // The Part's bytes: one bank, its row and the title row.
    void partFile()
    {
        QVERIFY(writeList(QByteArray::fromHex("0102010329090207060443204E420602494C0605456C67696E06044B616E65"
                                              "02000200020002000200")));
        TNBNForm *form = open();
        QCOMPARE(form->RowCount(), 2);
        QStringList cells;
        for (int c = 0; c < kBankColumns; ++c)
            cells << column(*form, c).value(0);
        QCOMPARE(cells, (QStringList{"2345", "IL", "Kane", "Elgin", "Elgin National Bank"}));
    }

    // No list: no message, the title row alone, and a title press changes nothing.
    void noList()
    {
        EpicMessageScript script;
        TNBNForm *form = open();
        QVERIFY(script.asked().isEmpty());
        QCOMPARE(form->RowCount(), 1);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        pressTitle(*form, 3);
        QCOMPARE(form->RowCount(), 1);
        QImage shot(form->DrawGrid1->size(), QImage::Format_RGB32);
        form->DrawGrid1->render(&shot);
    }

    // A broken list is named with the byte at fault; the banks read before it stay and show.
    void brokenList()
    {
        BankList banks = threeBanks();
        QByteArray bytes = bankListBytes(banks);
        bytes.chop(10); // into the third bank's orders
        QVERIFY(writeList(bytes));
        EpicMessageScript script;
        script.answer(EpicButton1);
        TNBNForm *form = open();
        QCOMPARE(script.asked().size(), 1);
        const EpicMessageRequest &notice = script.asked().front();
        QVERIFY2(notice.Messagetext.contains(QStringLiteral("Socket.32: Stream read error at byte ")),
                 qPrintable(notice.Messagetext));
        QVERIFY(notice.Messagetext.contains(QStringLiteral("(bank 3)")));
        QVERIFY(notice.Messagetext.contains(QStringLiteral("the 2 banks read before the fault")));
        QCOMPARE(notice.shownButtons(), QStringList{QStringLiteral("OK")});
        QCOMPARE(script.faults(), 0);
        QCOMPARE(form->RowCount(), 3);
        QCOMPARE(column(*form, 0), (QStringList{"100", "200"}));
        pressTitle(*form, 3);
        QCOMPARE(column(*form, 0), (QStringList{"200", "100"}));
    }

    // Neither a language file that defines "OK" nor a screen factor touches this window.
    void designedSizeAndTexts()
    {
        QVERIFY(writeFile(QDir(m_program->path()).filePath(QStringLiteral("German.INI")),
                          "[Form]\nOK=Jawohl\n[Action]\nNational Bank list=Nationalbanken\n"));
        m_main->SetLanguage(LanguageGerman);
        m_main->Scale1 = 3;
        m_main->Scale2 = 2;
        QVERIFY(writeList(bankListBytes(threeBanks())));
        TNBNForm *form = open();
        QCOMPARE(form->size(), QSize(TNBNForm::kClientWidth, TNBNForm::kClientHeight));
        QCOMPARE(form->windowTitle(), QStringLiteral("National Bank Notes"));
        QVERIFY(form->findChildren<QPushButton *>().isEmpty());
        QCOMPARE(form->DrawGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Charter"));
        QVERIFY(m_main->NBNInUse);
        form->close();
        QVERIFY(!m_main->NBNInUse);
    }

private:
    bool writeList(const QByteArray &bytes)
    {
        return writeFile(QDir(m_program->path()).filePath(QStringLiteral("Socket.32")), bytes);
    }

    TNBNForm *open()
    {
        m_main->MA_NBNExecute();
        TNBNForm *form = m_main->nbnForm();
        return form;
    }

    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<TMainForm> m_main;
};

QTEST_MAIN(TestBankForm)
#include "test_bank_form.moc"
