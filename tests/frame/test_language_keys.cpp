// The language files against the texts the program shows: every section and key the sources
// ask the translator for is in each file, each file holds nothing else, the files are clean
// UTF-8 that reads as intended, and every text the window asks for while it is built,
// switched and used is one the sources ask for.
#include "collection/comma_text.h"
#include "frame/epic_message_seam.h"
#include "frame/language.h"
#include "frame/main_form.h"
#include "frame/spell_check_dialog.h"
#include "frame/tips.h"
#include "language_walk.h"
#include "platform/spell_checker.h"
#include "test_window.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

const QString kSourceRoot = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../src");
const QString kProgramData = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../data/program/");
const QString kTipsFile = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../data/sources/Tips.ini");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct FileEntry {
    QString section;
    QString key;
    QString value;
    int line = 0;
};

// The entries of a language file in file order, read by the lookup's rules; only the first
// of a repeated section or key counts.
QList<FileEntry> entriesOf(const QByteArray &bytes)
{
    QList<FileEntry> entries;
    QSet<QString> seen;
    QString section;
    const QString text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    int number = 0;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        ++number;
        const QString line = trimmedOfBlanks(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = trimmedOfBlanks(QStringView(line).sliced(1, line.size() - 2));
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (section.isEmpty() || equals < 0)
            continue;
        const QString key = trimmedOfBlanks(QStringView(line).first(equals));
        if (seen.contains(foldedPair(section, key)))
            continue;
        seen.insert(foldedPair(section, key));
        entries.append({section, key, trimmedOfBlanks(QStringView(line).sliced(equals + 1)), number});
    }
    return entries;
}

struct LanguageRow {
    LanguageCode code;
    const char *file;
};

constexpr LanguageRow kLanguages[] = {
    {LanguageSpanish, "Spanish.INI"},       {LanguageFrench, "French.INI"},       {LanguageGerman, "German.INI"},
    {LanguageItalian, "Italian.INI"},       {LanguagePortuguese, "Portuguese.INI"}, {LanguageNorwegian, "Norwegian.INI"},
    {LanguageDutch, "Dutch.INI"},
};

// One row for each language file that ships; German always does.
void addLanguageRows()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("path");
    for (const LanguageRow &language : kLanguages) {
        const QString path = kProgramData + QLatin1String(language.file);
        if (language.code == LanguageGerman || QFile::exists(path))
            QTest::newRow(language.file) << int(language.code) << path;
    }
}

// How many single "&" a caption holds; "&&" is a literal ampersand.
int accelerators(const QString &text, bool *atEnd)
{
    int count = 0;
    *atEnd = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        ++count;
        *atEnd = *atEnd || i + 1 == text.size();
    }
    return count;
}

// The letter after a caption's single "&", folded; none when it has no accelerator.
QChar acceleratorOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toCaseFolded();
    }
    return {};
}

// "caption, caption" for every accelerator letter two captions share.
QStringList sharedAccelerators(const QStringList &captions)
{
    QHash<QChar, QString> taken;
    QStringList shared;
    for (const QString &caption : captions) {
        const QChar letter = acceleratorOf(caption);
        if (letter.isNull())
            continue;
        if (taken.contains(letter))
            shared << taken.value(letter) + QStringLiteral(" / ") + caption;
        else
            taken.insert(letter, caption);
    }
    return shared;
}

// A window with a coin series and a bank-note series, each with a coin.
std::unique_ptr<TMainForm> openWindowWithSeries(const QTemporaryDir &program, QList<SeriesNode *> &series)
{
    return openTestWindow(program, [&](MainData &data) {
        SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
        root->info.CoinType = 1;
        SeriesNode *coins = data.Tree.addNode(root, QStringLiteral("Cents"));
        coins->info.CoinType = 1000;
        SeriesNode *notes = data.Tree.addNode(root, QStringLiteral("Notes"));
        notes->info.CoinType = 1001;
        notes->info.CoinShape = 5;
        series = {coins, notes};
        for (SeriesNode *node : series) {
            auto coin = std::make_unique<tCoinInfo>();
            coin->CoinType = node->info.CoinType;
            coin->Year = 1900;
            coin->Have = 1;
            coin->Folder = node;
            data.CoinList.push_back(std::move(coin));
        }
    });
}

// The commands that open a window or a dialog of their own. Those not built yet are disabled
// and left out.
const char *const kWindowCommands[] = {
    "MA_UDF",     "MA_UserGrades", "MA_MenuShortcuts", "MA_FindCoin", "MA_FindText", "MA_FilterSearch",
    "MA_Bullion", "MA_Hebrew",     "MA_Roman",         "MA_Arab",     "MA_Burma",    "MA_Thai",
    "MA_Bengali", "MA_Nepal",      "MA_Japan",         "MA_Taiwan",   "MA_NBN",      "MA_Tips",
    "MA_About",   "ActionProperties", "AddSubNode",
};

// Runs the command and closes whatever it opened: a modal dialog as soon as it shows, any
// other window once the command has returned.
void openAndClose(TMainForm &form, QAction *command)
{
    const QWidgetList before = QApplication::topLevelWidgets();
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(20);
    command->trigger();
    QCoreApplication::processEvents();
    closer.stop();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != &form && window->isVisible() && !before.contains(window))
            window->close();
    }
    QCoreApplication::processEvents();
}

} // namespace

class TestLanguageKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_asked = collectAskedTextsUnder(kSourceRoot);
        // The walk must see the program's texts in each of its forms, or it proves nothing.
        for (const char *pair : {"Quote/Save check 1", "Action/Properties", "Hints/Menu Open", "Form/Have",
                                 "Quote/Price in series 1", "Graphs/Name6", "Storage/Store I", "Fixed/Fixed18"})
            QVERIFY2(m_asked.contains(foldedPair(QString::fromLatin1(pair).section(QLatin1Char('/'), 0, 0),
                                                 QString::fromLatin1(pair).section(QLatin1Char('/'), 1))),
                     pair);
    }

    void everyAskedTextIsInTheFile_data() { addLanguageRows(); }
    void everyAskedTextIsInTheFile()
    {
        QFETCH(QString, path);
        const LanguageFile file = LanguageFile::parse(readAll(path));
        QStringList missing;
        for (const AskedText &text : std::as_const(m_asked)) {
            if (!file.value(text.section, text.key))
                missing << text.section + QLatin1Char('/') + text.key + QStringLiteral(" (") + text.where + QLatin1Char(')');
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("missing:\n") + missing.join(QLatin1Char('\n'))));
    }

    void everyEntryOfTheFileIsAsked_data() { addLanguageRows(); }
    void everyEntryOfTheFileIsAsked()
    {
        QFETCH(QString, path);
        QStringList unasked;
        for (const FileEntry &entry : entriesOf(readAll(path))) {
            if (!m_asked.contains(foldedPair(entry.section, entry.key)))
                unasked << QStringLiteral("line %1: [%2] %3").arg(entry.line).arg(entry.section, entry.key);
        }
        // An entry the walk cannot see is asked in a form it does not read (language_walk.h lists
        // the forms), or its key is computed: then declare it beside the code that forms it.
        QVERIFY2(unasked.isEmpty(), qPrintable(QStringLiteral("never asked, or asked in a way the walk does not read "
                                                              "(see tests/frame/language_walk.h):\n")
                                               + unasked.join(QLatin1Char('\n'))));
    }

    // Clean UTF-8 with its mark, nothing encoded twice, no text lost, one accelerator at most.
    void fileReadsAsWritten_data() { addLanguageRows(); }
    void fileReadsAsWritten()
    {
        QFETCH(QString, path);
        const QByteArray bytes = readAll(path);
        QVERIFY2(bytes.startsWith("\xEF\xBB\xBF"), "no UTF-8 byte-order mark");
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(bytes.mid(3));
        QVERIFY2(!decoder.hasError() && !text.contains(QChar::ReplacementCharacter), "not valid UTF-8");
        static const QRegularExpression twice(QStringLiteral("[\\x{00C2}\\x{00C3}][\\x{0080}-\\x{00BF}]"));
        const auto doubled = twice.match(text);
        QVERIFY2(!doubled.hasMatch(), qPrintable(QStringLiteral("encoded twice: ") + doubled.captured()));

        QStringList faults;
        for (const FileEntry &entry : entriesOf(bytes)) {
            const QString where = QStringLiteral("line %1 [%2] %3: ").arg(entry.line).arg(entry.section, entry.key);
            const auto asked = m_asked.constFind(foldedPair(entry.section, entry.key));
            if (entry.value.isEmpty() && asked != m_asked.constEnd() && !asked->english.isEmpty())
                faults << where + QStringLiteral("empty");
            bool atEnd = false;
            if (accelerators(entry.value, &atEnd) > 1 || atEnd)
                faults << where + QStringLiteral("accelerator: ") + entry.value;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        const LanguageFile file = LanguageFile::parse(bytes);
        const auto picklist = file.value(QStringLiteral("Graphs"), QStringLiteral("Picklist"));
        QVERIFY(picklist);
        QCOMPARE(fromCommaText(*picklist).size(), 7);
    }

    // What the window asks for while it is built in German, shows each page with a coin series
    // and a bank-note series, and opens each tool window and dialog: each text is one the
    // sources ask for (the German file holds exactly those), so the walk misses none.
    void everyTextTheProgramShowsIsAsked()
    {
        QTemporaryDir program;
        QVERIFY(program.isValid());
        QVERIFY(QFile::copy(kProgramData + QStringLiteral("German.INI"), program.filePath(QStringLiteral("German.INI"))));
        QList<SeriesNode *> series;
        auto form = openWindowWithSeries(program, series);
        form->SetLanguage(LanguageGerman);
        QCOMPARE(form->Currentlanguage(), int(LanguageGerman));
        form->show();
        for (SeriesNode *node : std::as_const(series)) {
            form->selectTreeNode(node);
            for (int page = 0; page < form->PageControl1->count(); ++page) {
                form->PageControl1->setCurrentIndex(page);
                QCoreApplication::processEvents();
            }
        }
        form->PageControl1->setCurrentIndex(0);
        EpicMessageScript messages; // answered with their first button; their texts are asked all the same
        int opened = 0;
        for (const char *name : kWindowCommands) {
            auto *command = form->findChild<QAction *>(QString::fromLatin1(name));
            if (!command || !command->isEnabled())
                continue;
            openAndClose(*form, command);
            ++opened;
        }
        QVERIFY(opened >= 10);
        {
            QTextEdit field;
            SpellChecker checker;
            SpellCheckDialog dialog(&field, checker, [&form](const QString &key, const QString &english) {
                return form->Translate(QStringLiteral("Form"), key, english);
            });
        }
        QStringList missing = form->language().missingKeys().values();
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("asked but not in the sources' walk:\n") + missing.join(QLatin1Char('\n'))));
    }

    // In each language no two items of a menu, and no two page tabs, share an accelerator.
    void acceleratorsAreDistinct_data() { addLanguageRows(); }
    void acceleratorsAreDistinct()
    {
        QFETCH(int, code);
        QFETCH(QString, path);
        QTemporaryDir program;
        QVERIFY(program.isValid());
        QVERIFY(QFile::copy(path, program.filePath(QFileInfo(path).fileName())));
        QList<SeriesNode *> series;
        auto form = openWindowWithSeries(program, series);
        form->SetLanguage(code);
        QCOMPARE(form->Currentlanguage(), code);
        QStringList faults;
        const QList<QMenu *> menus = form->findChildren<QMenu *>();
        QVERIFY(menus.contains(form->mFileMenu));
        for (QMenu *menu : menus) {
            QStringList captions;
            for (QAction *item : menu->actions()) {
                if (!item->isSeparator() && item->isVisible())
                    captions << item->text();
            }
            for (const QString &shared : sharedAccelerators(captions))
                faults << menu->objectName() + QStringLiteral(": ") + shared;
        }
        QStringList tabs;
        for (int page = 0; page < form->PageControl1->count(); ++page)
            tabs << form->PageControl1->tabText(page);
        for (const QString &shared : sharedAccelerators(tabs))
            faults << QStringLiteral("pages: ") + shared;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Each language's tips: as many as English, none empty.
    void tipsAreTranslated_data()
    {
        QTest::addColumn<QString>("section");
        QTest::newRow("German") << QStringLiteral("German");
        for (const LanguageRow &language : kLanguages) {
            if (language.code != LanguageGerman && QFile::exists(kProgramData + QLatin1String(language.file)))
                QTest::newRow(language.file) << tipsSectionName(language.code);
        }
    }
    void tipsAreTranslated()
    {
        QFETCH(QString, section);
        const QByteArray bytes = readAll(kTipsFile);
        const QStringList english = readTips(bytes, QStringLiteral("English"));
        const QStringList tips = readTips(bytes, section);
        QVERIFY(english.size() >= 20);
        QCOMPARE(tips.size(), english.size());
        for (const QString &tip : tips)
            QVERIFY2(!tip.trimmed().isEmpty(), qPrintable(section));
    }

    // A few texts each language must give as its collectors say them, accelerators aside.
    void spotChecks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("coins");
        QTest::addColumn<QString>("bills");
        QTest::addColumn<QString>("faceValue");
        const auto row = [](const char *file, const char *yes, const char *coins, const char *bills, const char *face) {
            const QString path = kProgramData + QLatin1String(file);
            if (QFile::exists(path))
                QTest::newRow(file) << path << QString::fromUtf8(yes) << QString::fromUtf8(coins) << QString::fromUtf8(bills)
                                    << QString::fromUtf8(face);
        };
        row("German.INI", "Ja", "Münzen", "Scheine", "Nennwert");
        row("Spanish.INI", "Sí", "Monedas", "Billetes", "Valor facial");
        row("French.INI", "Oui", "Pièces", "Billets", "Valeur faciale");
        row("Italian.INI", "Sì", "Monete", "Banconote", "Valore nominale");
        row("Portuguese.INI", "Sim", "Moedas", "Cédulas", "Valor de face");
        row("Norwegian.INI", "Ja", "Mynter", "Sedler", "Pålydende");
        row("Dutch.INI", "Ja", "Munten", "Bankbiljetten", "Nominale waarde");
    }
    void spotChecks()
    {
        QFETCH(QString, path);
        QFETCH(QString, yes);
        QFETCH(QString, coins);
        QFETCH(QString, bills);
        QFETCH(QString, faceValue);
        const LanguageFile file = LanguageFile::parse(readAll(path));
        const auto shown = [&file](const char *section, const char *key) {
            return file.value(QString::fromLatin1(section), QString::fromLatin1(key)).value_or(QString()).remove(QLatin1Char('&'));
        };
        QCOMPARE(shown("Quote", "Yes"), yes);
        QCOMPARE(shown("Form", "Coins"), coins);
        QCOMPARE(shown("Form", "Bills"), bills);
        QCOMPARE(shown("Fixed", "Fixed1").toCaseFolded(), faceValue.toCaseFolded());
    }

private:
    AskedTexts m_asked;
};

QTEST_MAIN(TestLanguageKeys)
#include "test_language_keys.moc"
