// The German language file against the texts the program shows: every section and key that
// the sources ask the translator for, and every text the window asks for while it is built,
// switched and used, is in German.INI.
#include "frame/language.h"
#include "frame/main_form.h"
#include "frame/spell_check_dialog.h"
#include "platform/folders.h"
#include "platform/spell_checker.h"
#include "test_window.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

const QString kSourceRoot = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../src");
const QString kGermanFile = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../data/program/German.INI");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A string literal, bare or wrapped in one of Qt's string makers; the text is captured.
const QString kLiteral = QStringLiteral(
    R"re((?:QStringLiteral\(|QString::fromLatin1\(|QString::fromUtf8\(|QLatin1String\()?"((?:[^"\\]|\\.)*)"\)?)re");

using KeySet = QMap<QString, QString>; // "section/key" to the place that asks for it

void addKey(KeySet &keys, const QString &section, const QString &key, const QString &where)
{
    keys.insert(section + QLatin1Char('/') + key, where);
}

// The sections and keys one source file asks for:
// - Translate("section", "key", …) and translate("section", "key", …) written out;
// - calls of a helper that fixes the section, such as
//   `const auto hint = [&](const char *key, …) { return translate("Hints", key, …); };`
//   or `QString quote(const TMainForm &form, const char *key, …) { return form.Translate("Quote", …`,
//   with the key as the first literal of the call;
// - the caption tables of the menus: {&TMainForm::X, "section", "key", "caption", "hint key", …}
//   for commands, {&TMainForm::X, "key", "caption", "hint key", …} for menus and labels.
void scanSource(const QString &path, const QString &text, KeySet &keys)
{
    static const QRegularExpression direct(QStringLiteral(R"(\b[Tt]ranslate\(\s*)") + kLiteral +
                                           QStringLiteral(R"(\s*,\s*)") + kLiteral + QStringLiteral(R"(\s*,)"));
    static const QRegularExpression lambdaHelper(
        QStringLiteral(R"((\w+)\s*=\s*\[[^\]]*\]\s*\([^)]*\)\s*(?:->\s*\w+\s*)?\{\s*return\s+[\w.>\-]*[Tt]ranslate\(\s*)") +
        kLiteral);
    static const QRegularExpression functionHelper(
        QStringLiteral(R"(\b(?:QString|auto)\s+(?:\w+::)?(\w+)\([^)]*\)\s*(?:const\s*)?\{\s*return\s+[\w.>\-]*[Tt]ranslate\(\s*)") +
        kLiteral);
    static const QRegularExpression tableRow(QStringLiteral(R"re(\{&TMainForm::\w+,([^{}]*)\})re"));
    static const QRegularExpression rowItem(QStringLiteral(R"re("((?:[^"\\]|\\.)*)"|nullptr)re"));

    for (auto it = direct.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        addKey(keys, m.captured(1), m.captured(2), path);
    }
    for (const QRegularExpression *helper : {&lambdaHelper, &functionHelper}) {
        for (auto it = helper->globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const QString name = m.captured(1);
            const QString section = m.captured(2);
            const QRegularExpression call(QStringLiteral(R"((?<![\w.>:])%1\(\s*(?:[^"(),]*(?:\([^()]*\))?[^"(),]*,\s*)?)")
                                              .arg(QRegularExpression::escape(name)) +
                                          kLiteral);
            for (auto calls = call.globalMatch(text); calls.hasNext();)
                addKey(keys, section, calls.next().captured(1), path + QLatin1Char(':') + name);
        }
    }
    for (auto it = tableRow.globalMatch(text); it.hasNext();) {
        QStringList items; // the texts of the row, empty for nullptr
        for (auto item = rowItem.globalMatch(it.next().captured(1)); item.hasNext();)
            items << item.next().captured(1);
        if (items.size() == 5) { // section, key, caption, hint key, hint
            addKey(keys, items[0], items[1], path);
            if (!items[3].isEmpty())
                addKey(keys, QStringLiteral("Hints"), items[3], path);
        } else if (items.size() == 4) { // key, caption, hint key, hint
            addKey(keys, QStringLiteral("Action"), items[0], path);
            if (!items[2].isEmpty())
                addKey(keys, QStringLiteral("Hints"), items[2], path);
        }
    }
}

QStringList missingFrom(const LanguageFile &file, const KeySet &keys)
{
    QStringList missing;
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const QString section = it.key().section(QLatin1Char('/'), 0, 0);
        const QString key = it.key().section(QLatin1Char('/'), 1);
        if (!file.value(section, key))
            missing << it.key() + QStringLiteral(" (") + it.value() + QLatin1Char(')');
    }
    return missing;
}

} // namespace

class TestGermanKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(QFile::exists(kGermanFile), qPrintable(kGermanFile));
        m_german = LanguageFile::parse(readAll(kGermanFile));
    }

    void everyKeyOfTheSourcesIsTranslated()
    {
        KeySet keys;
        QDirIterator files(kSourceRoot, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            scanSource(QDir(kSourceRoot).relativeFilePath(path), QString::fromUtf8(readAll(path)), keys);
        }
        // The walk must see the program's texts, or it proves nothing.
        QVERIFY(keys.contains(QStringLiteral("Quote/Save check 1")));
        QVERIFY(keys.contains(QStringLiteral("Action/Properties")));
        QVERIFY(keys.contains(QStringLiteral("Hints/Menu Open")));
        QVERIFY(keys.contains(QStringLiteral("Form/Have")));
        const QStringList missing = missingFrom(m_german, keys);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("German.INI lacks:\n") + missing.join(QLatin1Char('\n'))));
    }

    // What the window asks for while it is built, switched to German and shown with a coin
    // series and a bank-note series selected, and the spelling dialog's texts.
    void everyTextTheWindowShowsIsTranslated()
    {
        QTemporaryDir program;
        QVERIFY(program.isValid());
        QVERIFY(QFile::copy(kGermanFile, program.filePath(QStringLiteral("German.INI"))));
        SeriesNode *coins = nullptr;
        SeriesNode *notes = nullptr;
        auto form = openTestWindow(program, [&](MainData &data) {
            SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
            root->info.CoinType = 1;
            coins = data.Tree.addNode(root, QStringLiteral("Cents"));
            coins->info.CoinType = 1000;
            notes = data.Tree.addNode(root, QStringLiteral("Notes"));
            notes->info.CoinType = 1001;
            notes->info.CoinShape = 5;
            for (SeriesNode *series : {coins, notes}) {
                auto coin = std::make_unique<tCoinInfo>();
                coin->CoinType = series->info.CoinType;
                coin->Year = 1900;
                coin->Have = 1;
                coin->Folder = series;
                data.CoinList.push_back(std::move(coin));
            }
        });
        form->SetLanguage(LanguageGerman);
        QCOMPARE(form->Currentlanguage(), int(LanguageGerman));
        form->show();
        for (SeriesNode *series : {coins, notes}) {
            form->selectTreeNode(series);
            QCoreApplication::processEvents();
        }
        {
            QTextEdit field;
            SpellChecker checker;
            SpellCheckDialog dialog(&field, checker, [&form](const QString &key, const QString &english) {
                return form->Translate(QStringLiteral("Form"), key, english);
            });
        }
        QStringList missing = form->language().missingKeys().values();
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("German.INI lacks:\n") + missing.join(QLatin1Char('\n'))));
    }

private:
    LanguageFile m_german = LanguageFile::parse({});
};

QTEST_MAIN(TestGermanKeys)
#include "test_german_keys.moc"
