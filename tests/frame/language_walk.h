// The sections and keys the program's sources ask the translator for, read from the sources
// themselves, so the language files can be checked against them in both directions.
#pragma once

#include <QMap>
#include <QString>

struct AskedText {
    QString section;
    QString key;
    QString english; // the English default where the sources write it out; empty otherwise
    QString where;   // the file (and helper) that asks for it
};

// By "section/key", folded the way the lookup compares them.
using AskedTexts = QMap<QString, AskedText>;

QString foldedPair(const QString &section, const QString &key);

// What one source file asks for:
// - translate("section", "key", "English") and Translate(…), also through a translator
//   called tr or m_tr, written out;
// - helpers that fix the section and take the key, or take both: a function or lambda with a
//   parameter called key whose body translates with it, such as
//   `QString quote(const Translator &tr, const char *key, const char *english) { return tr("Quote", …`;
//   each call of the helper asks for its first literal (its first two when the helper also
//   takes the section);
// - the menus' caption tables: {&TMainForm::X, "section", "key", "caption", "hint key", …} for
//   commands, {&TMainForm::X, "key", "caption", "hint key", …} for menus and labels;
// - texts whose keys are computed, declared beside the code that forms them:
//     // Language keys "Graphs": "Name0".."Name6", "Lable7"
//     // Language keys "Storage": text 1 of each row below
//     // Language keys: section text 2, key text 3 of each row below
//     // Language keys "Grid": every text below
//   A range runs over the number or the letter its ends differ in; "each row below" reads
//   the rows of the next table ("{…}," lines up to "};").
void collectAskedTexts(const QString &where, const QString &source, AskedTexts &asked);

// Every .cpp and .h file under the folder.
AskedTexts collectAskedTextsUnder(const QString &folder);
