// The spell checker on hunspell dictionaries: which dictionary serves a language, and checking
// and suggesting in the dictionary's own code page.
#include "platform/spell_checker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // False when the file cannot be opened or when fewer bytes are written than given.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestSpellChecker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Both temporary folders must exist before any dictionary is written into them.
        QVERIFY(m_system.isValid() && m_local.isValid());
        const QByteArray tryLine = "TRY esianrtolcdugmphbyfvkwzüä\n";
        // An English dictionary in UTF-8, a German one in Latin-1, an Austrian one in UTF-8.
        QVERIFY(writeFile(m_system.filePath(QStringLiteral("en_GB.aff")), "SET UTF-8\n" + tryLine));
        // A .dic file starts with its word count.
        QVERIFY(writeFile(m_system.filePath(QStringLiteral("en_GB.dic")), "3\ncolour\ncoin\nmint\n"));
        QVERIFY(writeFile(m_system.filePath(QStringLiteral("de_DE.aff")), "SET ISO8859-1\n" + tryLine));
        // The words are written as single Latin-1 bytes to match the SET ISO8859-1 line of this
        // affix file.
        QVERIFY(writeFile(m_system.filePath(QStringLiteral("de_DE.dic")), "2\nM\xfcnze\nPr\xe4gung\n"));
        QVERIFY(writeFile(m_local.filePath(QStringLiteral("de_AT.aff")), "SET UTF-8\n" + tryLine));
        QVERIFY(writeFile(m_local.filePath(QStringLiteral("de_AT.dic")), "1\nMünze\n"));
        // A dictionary without its affix file is not usable.
        QVERIFY(writeFile(m_local.filePath(QStringLiteral("fr_FR.dic")), "1\npièce\n"));
        // The local folder is listed before the system one, and the de_AT row expects the
        // dictionary from that first folder.
        SpellChecker::setDictionaryFolders({m_local.path(), m_system.path()});
    }

    void findDictionary_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("found"); // file name of the dictionary, empty for none
        QTest::newRow("exact locale") << "de_DE" << "de_DE";
        QTest::newRow("exact locale in an earlier folder") << "de_AT" << "de_AT";
        // de_DE and de_AT both serve German; the expected de_AT is the one in the folder listed
        // first.
        QTest::newRow("language alone takes a dictionary of it") << "de" << "de_AT";
        QTest::newRow("other country of the language") << "de_CH" << "de_AT";
        QTest::newRow("locale written with a dash") << "de-DE" << "de_DE";
        QTest::newRow("no affix file falls back to English") << "fr_FR" << "en_GB";
        QTest::newRow("unknown language falls back to English") << "nb" << "en_GB";
        QTest::newRow("nothing asked falls back to English") << "" << "en_GB";
    }

    void findDictionary()
    {
        QFETCH(QString, asked);
        QFETCH(QString, found);
        // Only the file name is compared. The expected names carry no extension, so findDictionary
        // returns the path without .dic.
        QCOMPARE(QFileInfo(SpellChecker::findDictionary(asked)).fileName(), found);
    }

    void checkAndSuggest_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("suggestion"); // expected among the suggestions
        QTest::newRow("utf-8 word") << "en_GB" << "colour" << true << "";
        QTest::newRow("utf-8 misspelling") << "en_GB" << "colur" << false << "colour";
        QTest::newRow("latin-1 dictionary, accented word") << "de_DE" << "Münze" << true << "";
        QTest::newRow("latin-1 dictionary, suggestion comes back accented") << "de_DE" << "Munze" << false << "Münze";
        // The first letter is Cyrillic and cannot be written in Latin-1. Such a word is reported
        // as known rather than looked up.
        QTest::newRow("word outside the code page is left alone") << "de_DE" << "Мünze" << true << "";
    }

    void checkAndSuggest()
    {
        QFETCH(QString, locale);
        QFETCH(QString, word);
        QFETCH(bool, known);
        QFETCH(QString, suggestion);
        SpellChecker checker;
        QVERIFY(checker.load(locale));
        // Each locale here has a dictionary of exactly that name, so the loaded name equals the
        // one asked for.
        QCOMPARE(checker.dictionaryName(), locale);
        QCOMPARE(checker.check(word), known);
        if (!suggestion.isEmpty())
            QVERIFY2(checker.suggest(word).contains(suggestion), qPrintable(checker.suggest(word).join(u',')));
    }

    void ignoredWordsPass()
    {
        SpellChecker checker;
        QVERIFY(checker.load(QStringLiteral("en_GB")));
        QVERIFY(!checker.check(QStringLiteral("Lincoln")));
        checker.ignoreAll(QStringLiteral("Lincoln"));
        QVERIFY(checker.check(QStringLiteral("Lincoln")));
        // The ignored word matches only in the same case.
        QVERIFY(!checker.check(QStringLiteral("lincoln")));
    }

    void withoutDictionaryEveryWordPasses()
    {
        // The folder list is shared by every SpellChecker, so it is saved here and put back at the
        // end.
        const QStringList folders = SpellChecker::dictionaryFolders();
        SpellChecker::setDictionaryFolders({QDir::tempPath() + QStringLiteral("/no-such-folder")});
        SpellChecker checker;
        QVERIFY(!checker.load(QStringLiteral("en_US")));
        QVERIFY(!checker.isLoaded());
        // With no dictionary loaded, check passes every word and suggest gives nothing.
        QVERIFY(checker.check(QStringLiteral("cion")));
        QVERIFY(checker.suggest(QStringLiteral("cion")).isEmpty());
        SpellChecker::setDictionaryFolders(folders);
    }

private:
    // Each temporary folder, with its dictionaries, is removed when the test object is destroyed.
    QTemporaryDir m_system;
    QTemporaryDir m_local;
};

QTEST_GUILESS_MAIN(TestSpellChecker)
#include "test_spell_checker.moc"
