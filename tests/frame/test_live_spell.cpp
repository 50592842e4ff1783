// Live spell checking of the rich text fields and the spell check of one field.
#include "frame/live_spell.h"
#include "frame/spell_check_dialog.h"
#include "platform/spell_checker.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

namespace {

// Writes the bytes to a new file at path, replacing any file already there. It returns false when
// the file cannot be opened or fewer bytes were written than given, so a QVERIFY on it stops the
// test before anything reads a half-written dictionary.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The words shown underlined in a field, in order.
QStringList underlined(const QTextEdit &field)
{
    QStringList words;
    for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next()) {
        // QTextLayout::formats() returns the layout's additional formats rather than the
        // document's character formats, so underlines laid over the text only for display are
        // found here. Each range's start and length are offsets inside the block, which is why the
        // word is cut from block.text().
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words << block.text().mid(range.start, range.length);
        }
    }
    return words;
}

} // namespace

class TestLiveSpell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // If the temporary folder could not be made, the dictionary files below could not be
        // written; checking it first makes that the failure reported.
        QVERIFY(m_dictionaries.isValid());
        // The affix file only sets the encoding and the letters tried when making suggestions. Its
        // word list starts with the count 8 and holds eight words, so "it", "and", "VDB" and
        // "münze" are unknown and the rows below expect them reported.
        QVERIFY(writeFile(m_dictionaries.filePath(QStringLiteral("en_US.aff")), "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz'\n"));
        QVERIFY(writeFile(m_dictionaries.filePath(QStringLiteral("en_US.dic")),
                          "8\nthe\ncoin\nmint\nstruck\nat\nwasn't\ndie\nPhiladelphia\n"));
        // The folder must be named before load(), which looks up en_US.aff and en_US.dic there.
        SpellChecker::setDictionaryFolders({m_dictionaries.path()});
        QVERIFY(m_checker.load(QStringLiteral("en_US")));
    }

    void misspelledWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("reported");
        // Each row gives a text and the unknown words expected back in the order they appear.
        // "wasn't" passes whole because the apostrophe is kept inside the word. "1909" and "2nd"
        // pass for holding digits, "S" passes as a single letter, and the hyphen splits "S-VDB",
        // so only "VDB" is reported.
        QTest::newRow("all known") << "the coin struck at Philadelphia" << QStringList();
        QTest::newRow("unknown words in order") << "the cion strack at the mint" << QStringList{"cion", "strack"};
        QTest::newRow("apostrophe belongs to the word") << "it wasn't struck" << QStringList{"it"};
        QTest::newRow("quotes around a word are not part of it") << "'coin' and \"mint\"" << QStringList{"and"};
        QTest::newRow("numbers and words with digits pass") << "1909 S-VDB 2nd die" << QStringList{"VDB"};
        QTest::newRow("single letters pass") << "a coin x" << QStringList();
        QTest::newRow("letters beyond Latin") << "the münze" << QStringList{"münze"};
    }

    void misspelledWords()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, reported);
        QStringList found;
        // The leading :: calls the free function, which this test slot's own name would otherwise
        // hide. Each returned span is a start and a length into text, and the test cuts the word
        // back out with them.
        for (const WordSpan &span : ::misspelledWords(text, m_checker))
            found << text.mid(span.start, span.length);
        QCOMPARE(found, reported);
    }

    // Only the watched field is checked, only while the option is on, and the underlines never
    // reach the text or its undo history.
    void liveCheckingFollowsTheWatchedField()
    {
        LiveSpell live;
        live.setLocale(QStringLiteral("en_US"));
        QTextEdit notes;
        QTextEdit variety;
        notes.setPlainText(QStringLiteral("the cion"));
        variety.setPlainText(QStringLiteral("strack die"));
        // The counter and the modified and undo checks below show that underlining changes neither
        // the text nor its history.
        int changes = 0;
        connect(&notes, &QTextEdit::textChanged, this, [&changes] { ++changes; });
        notes.document()->setModified(false);

        live.watch(&notes);
        // Watching a field underlines nothing on its own; checking starts only once
        // setActive(true) is called.
        QCOMPARE(underlined(notes), QStringList());
        live.setActive(true);
        QCOMPARE(underlined(notes), QStringList{QStringLiteral("cion")});
        QCOMPARE(underlined(variety), QStringList());
        QCOMPARE(changes, 0);
        QVERIFY(!notes.document()->isModified());
        QVERIFY(!notes.document()->isUndoAvailable());

        // The new word goes in through the normal edit path and is underlined with no further
        // call, so checking follows edits as they happen.
        notes.moveCursor(QTextCursor::End);
        notes.insertPlainText(QStringLiteral(" mnit"));
        QCOMPARE(underlined(notes), (QStringList{QStringLiteral("cion"), QStringLiteral("mnit")}));

        // Watching another field moves the checking: the old field loses its underlines and the
        // new one is checked at once.
        live.watch(&variety);
        QCOMPARE(underlined(notes), QStringList());
        QCOMPARE(underlined(variety), QStringList{QStringLiteral("strack")});
        live.setActive(false);
        QCOMPARE(underlined(variety), QStringList());
    }

    void spellCheckStepsThroughTheField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectFrom"); // -1: no selection
        QTest::addColumn<int>("selectTo");
        QTest::addColumn<QString>("firstWord");
        QTest::addColumn<QString>("result"); // after changing every word to its first suggestion
        QTest::newRow("whole text without a selection") << "the cion struck at the mnit" << -1 << -1
                                                        << "cion" << "the coin struck at the mint";
        // In "cion at the mnit", positions 7 to 16 cover " the mnit". The unselected "cion" is
        // therefore never reported or changed.
        QTest::newRow("only the selection") << "cion at the mnit" << 7 << 16 << "mnit" << "cion at the mint";
        QTest::newRow("nothing to correct") << "the coin" << -1 << -1 << "" << "the coin";
    }

    void spellCheckStepsThroughTheField()
    {
        QFETCH(QString, text);
        QFETCH(int, selectFrom);
        QFETCH(int, selectTo);
        QFETCH(QString, firstWord);
        QFETCH(QString, result);
        QTextEdit field;
        field.setPlainText(text);
        if (selectFrom >= 0) {
            QTextCursor cursor(field.document());
            cursor.setPosition(selectFrom);
            cursor.setPosition(selectTo, QTextCursor::KeepAnchor);
            field.setTextCursor(cursor);
        }
        // The translation callback returns its second argument, the English text, so the dialog's
        // labels stay in English.
        SpellCheckDialog dialog(&field, m_checker, [](const QString &, const QString &english) { return english; });
        // findNext returns whether a misspelled word was found. In the "nothing to correct" row it
        // must be false.
        QCOMPARE(dialog.findNext(), !firstWord.isEmpty());
        if (!firstWord.isEmpty()) {
            QCOMPARE(dialog.WordLabel->text(), firstWord);
            QCOMPARE(field.textCursor().selectedText(), firstWord);
        }
        // The guard stops the loop after nine changes, so a dialog that never reaches Accepted
        // cannot hang the test. Each changeWord is expected to replace the current word and move
        // on to the next one.
        int guard = 0;
        while (dialog.result() != QDialog::Accepted && !firstWord.isEmpty() && ++guard < 10)
            dialog.changeWord();
        QCOMPARE(field.toPlainText(), result);
    }

    void ignoreAllPassesTheWordEverywhere()
    {
        SpellChecker checker;
        // This checker loads "en", not the en_US files written in initTestCase. Here "Lincoln" is
        // the first word reported.
        QVERIFY(checker.load(QStringLiteral("en")));
        QTextEdit field;
        field.setPlainText(QStringLiteral("Lincoln cion, Lincoln"));
        SpellCheckDialog dialog(&field, checker, [](const QString &, const QString &english) { return english; });
        QVERIFY(dialog.findNext());
        QCOMPARE(dialog.WordLabel->text(), QStringLiteral("Lincoln"));
        // ignoreAll passes every occurrence of the word, so the second "Lincoln" is skipped and
        // "cion" comes next.
        dialog.ignoreAll();
        QCOMPARE(dialog.WordLabel->text(), QStringLiteral("cion"));
        // The text in ChangeEdit is what changeWord puts in place of the word. Once nothing is
        // left to check, the dialog is accepted.
        dialog.ChangeEdit->setText(QStringLiteral("coin"));
        dialog.changeWord();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(field.toPlainText(), QStringLiteral("Lincoln coin, Lincoln"));
    }

private:
    // QTemporaryDir removes the folder and its files when destroyed. Members are destroyed in
    // reverse order, so m_checker goes first while the dictionary is still there.
    QTemporaryDir m_dictionaries;
    SpellChecker m_checker;
};

QTEST_MAIN(TestLiveSpell)
#include "test_live_spell.moc"
