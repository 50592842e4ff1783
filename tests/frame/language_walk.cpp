/*
 * Gathers the language texts the program asks for by scanning its C++ sources with regular
 * expressions, keyed by a trimmed, case-folded section/key pair. collectAskedTextsUnder reads each
 * .cpp and .h under a folder and hands its text to collectAskedTexts. That function finds
 * translator calls with literal section and key, helpers and lambdas that pass a key parameter on
 * to the translator, rows of TMainForm member tables, and marker comments that declare keys or
 * tables. Every find goes through add, where the first find of a pair keeps its place and a later
 * one can only supply English that is still missing.
 */
#include "language_walk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// A string literal, bare or wrapped in one of Qt's string makers; the text is captured.
const QString kLiteral = QStringLiteral(
    R"re((?:QStringLiteral\(|QString::fromLatin1\(|QString::fromUtf8\(|QLatin1String\()?"((?:[^"\\]|\\.)*)"\)?)re");
// The calls that look a text up: the translator itself, or a std::function standing for it.
const QString kTranslator = QStringLiteral(R"(\b(?:[Tt]ranslate|tr|m_tr)\(\s*)");

// Undoes backslash escapes: \n and \r become line breaks and any other escaped character stands
// for itself, so a\"b becomes a"b and \t becomes a plain t; a lone trailing backslash is kept.
QString unescaped(const QString &literal)
{
    QString text;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        if (literal[i] == QLatin1Char('\\') && i + 1 < literal.size()) {
            ++i;
            text += literal[i] == QLatin1Char('n') ? QChar(u'\n') : literal[i] == QLatin1Char('r') ? QChar(u'\r') : literal[i];
        } else {
            text += literal[i];
        }
    }
    return text;
}

// Records one found text under its folded pair, skipping an empty key; a later find of the same
// pair only fills in the English if none was stored yet.
void add(AskedTexts &asked, const QString &section, const QString &key, const QString &english, const QString &where)
{
    if (key.isEmpty())
        return;
    // Section "Item" with key " Caption" folds to "item/caption", the same as "item"/"caption".
    const QString folded = foldedPair(unescaped(section), unescaped(key));
    // operator[] inserts an empty entry for a new pair, which is why an empty where marks it as
    // new.
    AskedText &text = asked[folded];
    if (text.where.isEmpty())
        text = {unescaped(section), unescaped(key), unescaped(english), where};
    else if (text.english.isEmpty())
        text.english = unescaped(english);
}

// "Name0".."Name6", "Store A".."Store I": the ends agree but for a trailing number or letter.
QStringList expandRange(const QString &first, const QString &last)
{
    // Lazy prefix then trailing digits: "Name0" splits into "Name" and "0", while a name with no
    // trailing digits does not match.
    static const QRegularExpression numbered(QStringLiteral(R"(^(.*?)(\d+)$)"));
    const auto a = numbered.match(first);
    const auto b = numbered.match(last);
    QStringList keys;
    // Same prefix: one key per number, so "Name0".."Name6" gives seven. Numbers are rewritten
    // without leading zeros ("Key01".."Key03" gives Key1, Key2, Key3), and a first number above
    // the last gives no keys at all.
    if (a.hasMatch() && b.hasMatch() && a.captured(1) == b.captured(1)) {
        for (int n = a.captured(2).toInt(); n <= b.captured(2).toInt(); ++n)
            keys << a.captured(1) + QString::number(n);
        return keys;
    }
    // Otherwise both ends must have equal length and differ only in the last character, which is
    // stepped: "Store A".."Store C" gives three keys.
    if (!first.isEmpty() && first.size() == last.size() && first.chopped(1) == last.chopped(1)) {
        for (char16_t c = first.back().unicode(); c <= last.back().unicode(); ++c)
            keys << first.chopped(1) + QChar(c);
        return keys;
    }
    // Ends that fit neither form count as two separate keys.
    return {first, last};
}

// Reads marker comments of the form // Language keys "Section": followed by a rest. The rest picks
// the form: every literal up to the next }; is a key; one column, or a section column and a key
// column, of each {...} row below; or else quoted keys and a..b ranges on the marker line itself.
void collectDeclared(const QString &where, const QString &source, AskedTexts &asked)
{
    static const QRegularExpression marker(
        QStringLiteral(R"re(//\s*Language keys(?:\s+"([^"]+)")?\s*:\s*(.*)$)re"), QRegularExpression::MultilineOption);
    static const QRegularExpression bothColumns(QStringLiteral(R"(^section text (\d+), key text (\d+) of each row below)"));
    static const QRegularExpression tableColumn(QStringLiteral(R"(^text (\d+) of each row below)"));
    static const QRegularExpression everyText(QStringLiteral(R"(^every text below)"));
    static const QRegularExpression item(QStringLiteral(R"re("((?:[^"\\]|\\.)*)"(?:\s*\.\.\s*"((?:[^"\\]|\\.)*)")?)re"));
    static const QRegularExpression row(QStringLiteral(R"re(\{([^{}]*)\})re"));
    static const QRegularExpression literal(kLiteral);

    for (auto it = marker.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        const QString section = m.captured(1);
        const QString rest = m.captured(2);
        if (everyText.match(rest).hasMatch()) {
            // The next }; after the marker ends the table; with none, the scan runs to the end of
            // the file.
            const qsizetype start = m.capturedEnd();
            const qsizetype end = source.indexOf(QStringLiteral("};"), start);
            for (auto l = literal.globalMatch(source.mid(start, end < 0 ? -1 : end - start)); l.hasNext();)
                add(asked, section, l.next().captured(1), QString(), where + QStringLiteral(" (table)"));
            continue;
        }
        const auto column = tableColumn.match(rest);
        const auto columns = bothColumns.match(rest);
        if (column.hasMatch() || columns.hasMatch()) {
            // 1-based places of the row's texts; no section place: the marker's section
            const int sectionAt = columns.hasMatch() ? columns.captured(1).toInt() : 0;
            const int keyAt = columns.hasMatch() ? columns.captured(2).toInt() : column.captured(1).toInt();
            const qsizetype start = m.capturedEnd();
            const qsizetype end = source.indexOf(QStringLiteral("};"), start);
            const QString table = source.mid(start, end < 0 ? -1 : end - start);
            for (auto rows = row.globalMatch(table); rows.hasNext();) {
                QStringList texts;
                for (auto l = literal.globalMatch(rows.next().captured(1)); l.hasNext();)
                    texts << l.next().captured(1);
                // Rows too short for the named places are skipped, such as key place 3 in a row of
                // two literals, as is a key place of 0.
                if (keyAt < 1 || keyAt > texts.size() || sectionAt > texts.size())
                    continue;
                add(asked, sectionAt > 0 ? texts[sectionAt - 1] : section, texts[keyAt - 1], QString(),
                    where + QStringLiteral(" (table)"));
            }
            continue;
        }
        for (auto items = item.globalMatch(rest); items.hasNext();) {
            const auto i = items.next();
            // An item without ..  has a null second capture and is one key; a range goes through
            // expandRange.
            const QStringList keys = i.captured(2).isNull() ? QStringList{i.captured(1)} : expandRange(i.captured(1), i.captured(2));
            for (const QString &key : keys)
                add(asked, section, key, QString(), where + QStringLiteral(" (declared)"));
        }
    }
}

// Functions and lambdas with a parameter called key that translate with it; their calls.
void collectHelperCalls(const QString &where, const QString &source, AskedTexts &asked)
{
    // Matches a lambda assigned to a name or a function head, both ending in an opening brace:
    // group 1 is the lambda's variable, group 2 the function name, group 3 the parameter text.
    // Parameter lists that hold parentheses do not match.
    static const QRegularExpression head(
        QStringLiteral(R"((?:\b(\w+)\s*=\s*\[[^\]]*\]\s*|\b(?:\w+::)?(\w+)\s*)\(([^()]*)\)\s*(?:const\s*)?(?:mutable\s*)?(?:->\s*[\w:]+\s*)?\{)"));
    // The key parameter is a name ending in key or Key followed by a comma or the end of the list,
    // so "const QString &hintKey" gives hintKey.
    static const QRegularExpression keyParameter(QStringLiteral(R"(\b(\w*[kK]ey)\s*(?:,|$))"));
    static const QRegularExpression sectionParameter(QStringLiteral(R"(\bsection\b)"));
    // Control statements also look like name(...) { and are passed over.
    static const QStringList keywords = {QStringLiteral("if"), QStringLiteral("for"), QStringLiteral("while"),
                                         QStringLiteral("switch"), QStringLiteral("catch")};
    // The translators themselves are read as direct calls.
    static const QStringList translators = {QStringLiteral("translate"), QStringLiteral("Translate"),
                                            QStringLiteral("tr"), QStringLiteral("m_tr")};

    for (auto it = head.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        const QString parameters = m.captured(3);
        const auto keyName = keyParameter.match(parameters);
        if (keywords.contains(name) || translators.contains(name) || !keyName.hasMatch())
            continue;
        const QString key = QRegularExpression::escape(keyName.captured(1));
        const QRegularExpression sectionInBody(kTranslator + kLiteral + QStringLiteral(R"(\s*,[^;]*\b%1\b)").arg(key));
        const QRegularExpression sectionPassedOn(kTranslator + QStringLiteral(R"([^;]*\bsection\b[^;]*\b%1\b)").arg(key));
        // Only the first 400 characters after the brace, cut at the first }, count as the body, so
        // a translator call after a nested block is not seen.
        const QString body = source.mid(m.capturedEnd(), 400).section(QLatin1Char('}'), 0, 0);
        const bool takesSection = sectionParameter.match(parameters).hasMatch();
        QString section;
        // A helper with a section parameter must pass section and key to the translator in one
        // statement; one without must call the translator with a literal section before the key,
        // and that literal becomes the section of all its calls.
        if (takesSection) {
            if (!sectionPassedOn.match(body).hasMatch())
                continue;
        } else {
            const auto s = sectionInBody.match(body);
            if (!s.hasMatch())
                continue;
            section = s.captured(1);
        }
        // The key is the first literal of the call, after at most one other argument (the
        // translator or the window); the English text follows it.
        const QString lead = QStringLiteral(R"re((?<![\w.>:])%1\(\s*(?:[^"(),]*(?:\([^()"]*\))?[^"(),]*,\s*)?)re")
                                 .arg(QRegularExpression::escape(name));
        // Section-taking helpers need two literals, section then key; others just the key; a
        // further literal is the English. The lookbehind passes over member or qualified calls
        // such as x.name( or a->name(, and longer names ending in the same word.
        const QRegularExpression call(lead + (takesSection ? kLiteral + QStringLiteral(R"(\s*,\s*)") : QString()) + kLiteral +
                                      QStringLiteral(R"((?:\s*,\s*)") + kLiteral + QStringLiteral(")?"));
        for (auto calls = call.globalMatch(source); calls.hasNext();) {
            const auto c = calls.next();
            // The where text names the file and the helper, after a colon.
            if (takesSection)
                add(asked, c.captured(1), c.captured(2), c.captured(3), where + QLatin1Char(':') + name);
            else
                add(asked, section, c.captured(1), c.captured(2), where + QLatin1Char(':') + name);
        }
    }
}

} // namespace

// Trimming and case folding keep spacing and letter case from splitting one text into two: "Main "
// and "KEY" give "main/key".
QString foldedPair(const QString &section, const QString &key)
{
    return section.trimmed().toCaseFolded() + QLatin1Char('/') + key.trimmed().toCaseFolded();
}

// Runs the scans on one file in a fixed order: direct calls, helpers, member tables, then markers.
// Since add keeps the first where, a text that is both called and declared in a file is credited
// to the call.
void collectAskedTexts(const QString &where, const QString &source, AskedTexts &asked)
{
    // The key is a literal used as it stands (not formed by .arg()), and the English follows.
    static const QRegularExpression direct(kTranslator + kLiteral + QStringLiteral(R"(\s*,\s*)") + kLiteral +
                                           QStringLiteral(R"((?!\.)\s*,\s*(?:)") + kLiteral + QStringLiteral(")?"));
    // Rows whose first entry is a TMainForm member pointer; the rest of the row is read item by
    // item.
    static const QRegularExpression tableRow(QStringLiteral(R"re(\{&TMainForm::\w+,([^{}]*)\})re"));
    // nullptr counts as an item with an empty capture, so the item count stays the same when a row
    // has no hint.
    static const QRegularExpression rowItem(QStringLiteral(R"re("((?:[^"\\]|\\.)*)"|nullptr)re"));

    for (auto it = direct.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        add(asked, m.captured(1), m.captured(2), m.captured(3), where);
    }
    collectHelperCalls(where, source, asked);
    for (auto it = tableRow.globalMatch(source); it.hasNext();) {
        QStringList items; // the texts of the row, empty for nullptr
        for (auto item = rowItem.globalMatch(it.next().captured(1)); item.hasNext();)
            items << item.next().captured(1);
        if (items.size() == 5) { // section, key, caption, hint key, hint
            add(asked, items[0], items[1], items[2], where);
            // An empty hint key, from nullptr, means the row has no hint.
            if (!items[3].isEmpty())
                add(asked, QStringLiteral("Hints"), items[3], items[4], where);
        } else if (items.size() == 4) { // key, caption, hint key, hint
            // Four-item rows carry no section; their key is filed under Action.
            add(asked, QStringLiteral("Action"), items[0], items[1], where);
            if (!items[2].isEmpty())
                add(asked, QStringLiteral("Hints"), items[2], items[3], where);
        }
    }
    collectDeclared(where, source, asked);
}

AskedTexts collectAskedTextsUnder(const QString &folder)
{
    AskedTexts asked;
    // Includes subfolders; the order files come in decides which file a pair found in several
    // files is credited to.
    QDirIterator files(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        // Files that cannot be opened are passed over; the rest are read as UTF-8, with where
        // given as the path relative to folder.
        if (file.open(QIODevice::ReadOnly))
            collectAskedTexts(QDir(folder).relativeFilePath(path), QString::fromUtf8(file.readAll()), asked);
    }
    return asked;
}
