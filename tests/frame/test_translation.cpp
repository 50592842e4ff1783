// Language files: how they are read, how a text is looked up, and switching the language.
#include "frame/language.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns true only if the file opened for writing and every byte went out; opening WriteOnly
// empties any file already at the path, so each row's bytes stand alone.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Builds UTF-16 file bytes by hand: the byte order mark, then each QChar's 16-bit code split into
// low and high byte in the order the flag asks for. For example € (U+20AC) becomes AC 20
// little-endian and 20 AC big-endian.
QByteArray utf16(const QString &text, bool littleEndian)
{
    // FF FE is the little-endian UTF-16 byte order mark and FE FF the big-endian one.
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

} // namespace

// Each test writes its language file into a fresh temporary program folder before it makes a
// Language, so a file left by one row cannot be read by the next.
class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode points the standard locations at test-only folders, so nothing written there
        // reaches the user's real settings.
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        // Assigning a new QTemporaryDir destroys the previous one, which removes its folder
        // together with every file a test wrote.
        m_program = std::make_unique<QTemporaryDir>();
        QVERIFY(m_program->isValid());
        // Paths below are built by plain concatenation with programFolder(), so these tests expect
        // it to end in a separator.
        Folders::setProgramFolder(m_program->path());
    }

    // Rows expecting DEFAULT are the cases in which the lookup finds nothing and must hand back
    // the default it was given.
    void lookup_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // the default is "DEFAULT"

        const QByteArray quote = "[Quote]\nYes=Ja\n";
        QTest::newRow("exact") << quote << "Quote" << "Yes" << "Ja";
        QTest::newRow("section in other case") << quote << "QUOTE" << "Yes" << "Ja";
        QTest::newRow("key in other case") << quote << "Quote" << "yES" << "Ja";
        // Spaces and tabs around the brackets, the section name, the key, the equals sign and the
        // value are all dropped before comparing.
        QTest::newRow("blanks around everything")
            << QByteArray("  [ Quote ]  \n\t Yes  =  Ja  \n") << "Quote" << "Yes" << "Ja";
        // A key present with nothing after the equals sign yields an empty text, not the default:
        // present and empty is not the same as absent.
        QTest::newRow("empty value") << QByteArray("[Quote]\nYes=\n") << "Quote" << "Yes" << "";
        QTest::newRow("absent key") << quote << "Quote" << "No" << "DEFAULT";
        QTest::newRow("absent section") << quote << "Form" << "Yes" << "DEFAULT";
        // The entry belongs to Form, so it must not leak into the Quote section that follows,
        // which is empty.
        QTest::newRow("key of another section") << QByteArray("[Form]\nYes=Ja\n[Quote]\n")
                                                << "Quote" << "Yes" << "DEFAULT";
        QTest::newRow("line without equals") << QByteArray("[Quote]\nYes\n") << "Quote" << "Yes" << "DEFAULT";
        // A semicolon starts a comment line, also after leading blanks, so its entry is not read.
        QTest::newRow("comment") << QByteArray("[Quote]\n;Yes=Ja\n") << "Quote" << "Yes" << "DEFAULT";
        QTest::newRow("indented comment") << QByteArray("[Quote]\n  ;Yes=Ja\n") << "Quote" << "Yes" << "DEFAULT";
        // An entry before the first section header belongs to no section.
        QTest::newRow("entry before any section") << QByteArray("Yes=Ja\n[Quote]\n")
                                                  << "Quote" << "Yes" << "DEFAULT";
        // Keys compare regardless of case, so yes repeats Yes, and the first one wins.
        QTest::newRow("first of a repeated key") << QByteArray("[Quote]\nYes=Ja\nyes=Jawohl\n")
                                                 << "Quote" << "Yes" << "Ja";
        // [quote] repeats [Quote] in other case; only the first section's entries count, so Yes,
        // held only by the second, is absent.
        QTest::newRow("repeated section is not read")
            << QByteArray("[Quote]\nNo=Nein\n[quote]\nYes=Ja\n") << "Quote" << "Yes" << "DEFAULT";
        // Only the first equals sign divides key from value; a later one stays in the value.
        QTest::newRow("split at the first equals") << QByteArray("[Quote]\nSum=a=b\n")
                                                   << "Quote" << "Sum" << "a=b";
        // Inner blanks are part of the key, which still matches in any case.
        QTest::newRow("key with blanks inside") << QByteArray("[Quote]\nSave check 1=Nicht gespeichert.\n")
                                                << "Quote" << "save CHECK 1" << "Nicht gespeichert.";
        // CR LF line ends must leave no CR on the value: the result is Ja, not Ja followed by a
        // CR.
        QTest::newRow("windows line ends") << QByteArray("[Quote]\r\nNo=Nein\r\nYes=Ja\r\n")
                                           << "Quote" << "Yes" << "Ja";
        // A bare CR also ends a line, and the last line needs no line end at all.
        QTest::newRow("old mac line ends") << QByteArray("[Quote]\rNo=Nein\rYes=Ja")
                                           << "Quote" << "Yes" << "Ja";
        // After the UTF-8 mark, C2 A0 must come through as U+00A0 inside the value.
        QTest::newRow("no-break space is text") << QByteArray("[Quote]\nAsk=Question\xC2\xA0:\n").prepend("\xEF\xBB\xBF")
                                                << "Quote" << "Ask" << QStringLiteral("Question\u00A0:");
        // An empty file still counts as loaded, since SetLanguage must succeed; every lookup then
        // gives the default.
        QTest::newRow("empty file") << QByteArray() << "Quote" << "Yes" << "DEFAULT";
    }

    // Writes the row's bytes as Spanish.INI, switches to Spanish, which must succeed, and compares
    // one lookup with the row's expectation.
    void lookup()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QVERIFY(writeFile(Folders::programFolder() + QStringLiteral("Spanish.INI"), file));
        Language language;
        QVERIFY(language.SetLanguage(LanguageSpanish));
        QCOMPARE(language.Translate(section, key, QStringLiteral("DEFAULT")), expected);
    }

    // The same text in four encodings must read back identically; three files open with a byte
    // order mark, the fourth has none.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QString text = QStringLiteral("[Quote]\nModified=Geändert €\n");
        QTest::newRow("UTF-8 with mark") << text.toUtf8().prepend("\xEF\xBB\xBF");
        QTest::newRow("UTF-16 little-endian") << utf16(text, true);
        QTest::newRow("UTF-16 big-endian") << utf16(text, false);
        // No mark and bytes that are not valid UTF-8: the comparison needs E4 to read as ä and 80
        // as €.
        QTest::newRow("8-bit code page") << QByteArray("[Quote]\nModified=Ge\xE4ndert \x80\n");
    }

    // A null default makes a failed lookup show up as an empty text rather than as a plausible
    // one.
    void encodings()
    {
        QFETCH(QByteArray, file);
        QVERIFY(writeFile(Folders::programFolder() + QStringLiteral("German.INI"), file));
        Language language;
        QVERIFY(language.SetLanguage(LanguageGerman));
        QCOMPARE(language.Translate(QStringLiteral("Quote"), QStringLiteral("Modified"), QString()),
                 QStringLiteral("Geändert €"));
    }

    // A file name starting with a slash asks for a folder of that name in place of the file;
    // readable says whether SetLanguage must succeed.
    void languageChoice_data()
    {
        QTest::addColumn<QString>("fileName"); // written into the program folder, if not empty
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("readable");

        // Even with English.INI present and holding Si, English answers with the built-in Yes.
        QTest::newRow("English reads no file") << "English.INI" << int(LanguageEnglish) << "Yes" << true;
        QTest::newRow("missing file gives English") << "" << int(LanguageDutch) << "Yes" << true;
        // A lowercase german.ini must be found for German, also on file systems where names are
        // case-sensitive.
        QTest::newRow("file name in other case") << "german.ini" << int(LanguageGerman) << "Si" << true;
        QTest::newRow("file of another language") << "French.INI" << int(LanguageGerman) << "Yes" << true;
        // Code 9 has no language file even though Spanish.INI exists; lookups fall back to
        // English, yet Currentlanguage still reports 9.
        QTest::newRow("code beyond the languages") << "Spanish.INI" << 9 << "Yes" << true;
        QTest::newRow("unreadable file gives English") << "/Italian.INI" << int(LanguageItalian) << "Yes" << false;
    }

    void languageChoice()
    {
        QFETCH(QString, fileName);
        QFETCH(int, code);
        QFETCH(QString, expected);
        QFETCH(bool, readable);
        // mid(1) drops the slash; a folder created under the file's name leaves nothing readable
        // there.
        if (fileName.startsWith(QLatin1Char('/'))) // a folder in the file's place cannot be read
            QVERIFY(QDir().mkpath(Folders::programFolder() + fileName.mid(1)));
        else if (!fileName.isEmpty())
            QVERIFY(writeFile(Folders::programFolder() + fileName, "[Quote]\nYes=Si\n"));

        // QtTest fails the row if an ignored message never appears, so this also checks that the
        // unreadable file is reported.
        if (!readable)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read")));
        Language language;
        // SetLanguage returns false only in the unreadable row, while every row keeps the chosen
        // code and then answers in English.
        QCOMPARE(language.SetLanguage(code), readable);
        QCOMPARE(language.Currentlanguage(), code);
        QCOMPARE(language.Translate(QStringLiteral("Quote"), QStringLiteral("Yes"), QStringLiteral("Yes")),
                 expected);
    }

    // Once English is chosen again, lookups must no longer see the table read for Spanish.
    void switchingBackToEnglishDropsTheFile()
    {
        QVERIFY(writeFile(Folders::programFolder() + QStringLiteral("Spanish.INI"), "[Quote]\nYes=Si\n"));
        Language language;
        QVERIFY(language.SetLanguage(LanguageSpanish));
        QVERIFY(language.SetLanguage(LanguageEnglish));
        QCOMPARE(language.Translate(QStringLiteral("Quote"), QStringLiteral("Yes"), QStringLiteral("Yes")),
                 QStringLiteral("Yes"));
    }

    // Windows re-apply their texts in the order they registered, already seeing the new
    // language, and a closed window is left out.
    void clientsFollowTheLanguage()
    {
        QVERIFY(writeFile(Folders::programFolder() + QStringLiteral("German.INI"), "[Form]\nOK=Gut\n"));
        Language language;
        QStringList applied;
        QObject first;
        auto second = std::make_unique<QObject>();
        // The callback translates through the same Language, so its text shows whether the new
        // file was already loaded when clients were called.
        language.addClient(&first, [&] {
            applied << QStringLiteral("first ")
                           + language.Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK"));
        });
        // Registered after first; the expected list checks that calls follow registration order.
        language.addClient(second.get(), [&] { applied << QStringLiteral("second"); });

        QVERIFY(language.SetLanguage(LanguageGerman));
        QCOMPARE(applied, (QStringList{QStringLiteral("first Gut"), QStringLiteral("second")}));

        applied.clear();
        // Destroys the object second was registered with; the next switch must call only first.
        second.reset();
        QVERIFY(language.SetLanguage(LanguageEnglish));
        // Back in English the lookup finds no file and gets its default OK.
        QCOMPARE(applied, QStringList{QStringLiteral("first OK")});
    }

    // The German file of the program folder covers the texts of the windows made so far.
    void shippedGermanFile_data()
    {
        // Each row pairs a key with its English text; the shipped German file must give a
        // non-empty text for it that differs from the English.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("english");
        const char *quote = "Quote";
        QTest::newRow("Save check 1") << quote << "Save check 1" << "Your changes have not been saved.";
        QTest::newRow("Save check 2") << quote << "Save check 2" << "Do you want to save your changes before exiting?";
        QTest::newRow("Save check 3") << quote << "Save check 3" << "Your price list changes have not been saved.";
        QTest::newRow("Save check 4") << quote << "Save check 4" << "Do you want to save your changes before continuing?";
        QTest::newRow("Save check 5") << quote << "Save check 5" << "Your eBook changes have not been saved.";
        QTest::newRow("Load fail") << quote << "Load fail" << "Orrindel was unable to load the file";
        QTest::newRow("Save dialog title") << quote << "Save dialog title" << "Save this Orrindel database";
        QTest::newRow("Open dialog title") << quote << "Open dialog title" << "Open an Orrindel database";
        QTest::newRow("Yes") << quote << "Yes" << "Yes";
        QTest::newRow("No") << quote << "No" << "No";
        QTest::newRow("Save") << quote << "Save" << "Save";
        QTest::newRow("Discard") << quote << "Discard" << "Discard";
        QTest::newRow("Cancel") << quote << "Cancel" << "Cancel";
        QTest::newRow("New File") << quote << "New File" << "New File";
        QTest::newRow("Modified") << quote << "Modified" << "Modified";
        QTest::newRow("Dont ask") << quote << "Dont ask" << "Don't ask me to confirm this each time";
        // OK is the one key under Form, and its German text may equal the English, so it is exempt
        // from the comparison below.
        QTest::newRow("OK") << "Form" << "OK" << "OK";
    }

    void shippedGermanFile()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, english);
        // Literal pasting puts the shipped data folder, two levels above this test's source
        // folder, in place of the temporary one.
        Folders::setProgramFolder(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../data/program"));
        // Checked first, so a missing file fails here plainly rather than as a failed translation.
        QVERIFY(QFile::exists(Folders::programFile(QStringLiteral("German.INI"))));
        Language language;
        QVERIFY(language.SetLanguage(LanguageGerman));
        // With a null default, an empty result means the key is missing or empty in the shipped
        // file; the key is printed on failure.
        const QString german = language.Translate(section, key, QString());
        QVERIFY2(!german.isEmpty(), qPrintable(key));
        if (english != QLatin1String("OK"))
            QVERIFY2(german != english, qPrintable(german));
    }

    void shippedGermanSpotChecks()
    {
        Folders::setProgramFolder(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../data/program"));
        Language language;
        QVERIFY(language.SetLanguage(LanguageGerman));
        // Looks up a Quote key with an empty default, so a missing key fails the comparison.
        const auto quote = [&](const char *key) {
            return language.Translate(QStringLiteral("Quote"), QString::fromLatin1(key), QString());
        };
        QCOMPARE(quote("Save"), QStringLiteral("Speichern"));
        QCOMPARE(quote("Discard"), QStringLiteral("Verwerfen"));
        QCOMPARE(quote("Cancel"), QStringLiteral("Abbrechen"));
        QCOMPARE(quote("Modified"), QStringLiteral("Geändert"));
    }

private:
    // Owns the current test's program folder; it must outlive the Language in the test, which
    // reads its files from there.
    std::unique_ptr<QTemporaryDir> m_program;
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestTranslation)
#include "test_translation.moc"
