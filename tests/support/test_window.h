// A main window holding a collection of the test's own, without the start-up's collection.
#pragma once

#include "catalogue/coin_list.h"
#include "catalogue/ui/coin_grid_view.h"
#include "frame/language.h"
#include "frame/main_form.h"
#include "platform/folders.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

// The program folder and settings file live in `program`; `fill` builds the collection before
// the series tree shows it. The window is enabled but not yet shown.
inline std::unique_ptr<TMainForm> openTestWindow(const QTemporaryDir &program,
                                                 const std::function<void(MainData &)> &fill)
{
    Folders::setProgramFolder(program.path());
    Folders::setSettingsFile(program.filePath(QStringLiteral("Coins.ini")));
    auto form = std::make_unique<TMainForm>();
    form->setStartupDelay(24 * 3600 * 1000); // the start-up collection would replace the test's
    fill(form->data());
    form->resetSeriesTree();
    form->setEnabled(true);
    return form;
}

// What the window tests share: a program folder of their own, the window on the test's
// collection, and focus moved as the user's, so the control left stores its edit.
class WindowTest : public QObject
{
protected:
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<TMainForm> m_form;

    TMainForm &form() { return *m_form; }
    MainData &data() { return m_form->data(); }

    // A new program folder and the window on the collection `fill` builds, not yet shown;
    // false when the folder could not be made.
    bool openWindow(const std::function<void(MainData &)> &fill)
    {
        m_program = std::make_unique<QTemporaryDir>();
        if (!m_program->isValid())
            return false;
        m_form = openTestWindow(*m_program, fill);
        return true;
    }
    // Rows of a `_data()` table: English and each language the program ships a file for, in a
    // column "code".
    static void addLanguageRows()
    {
        QTest::addColumn<int>("code");
        for (int code = LanguageEnglish; code <= LanguageDutch; ++code) {
            const QString file = languageFileName(code);
            QTest::newRow(file.isEmpty() ? "English" : qPrintable(QFileInfo(file).completeBaseName())) << code;
        }
    }
    // Copies the language's file from the source tree into the program folder and switches the
    // window to it; false when the file could not be copied.
    bool useLanguage(int code)
    {
        const QString file = languageFileName(code);
        if (!file.isEmpty()
            && !QFile::copy(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../data/program/") + file,
                            Folders::programFolder() + file))
            return false;
        form().SetLanguage(code);
        return true;
    }
    // Shows the window and waits until it is the active one.
    bool showActive()
    {
        form().show();
        form().activateWindow();
        return QTest::qWaitForWindowActive(&form());
    }

    void leaveTo(QWidget *next)
    {
        next->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(next->hasFocus());
    }
    // The control entered, its text selected and `text` typed over it.
    void typeInto(QWidget *control, const QString &text)
    {
        leaveTo(control);
        QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(control, text);
    }
    // A click on `button`, which must be enabled.
    void click(QPushButton *button)
    {
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The coin grid's current row moved to `coin`, which the grid must show.
    void makeCurrent(tCoinInfo *coin)
    {
        const int row = int(data().CurrCoinList.indexOf(coin));
        QVERIFY(row >= 0);
        form().CoinGrid->setCurrentIndex(form().CoinGrid->model()->index(row, CoinColumn::Year));
        QCOMPARE(form().currentCoin(), coin);
    }
    bool modifiedCaption() { return form().windowTitle().endsWith(QStringLiteral(" (Modified)")); }
};
