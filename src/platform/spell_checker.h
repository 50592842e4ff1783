// Spell checking on the system's hunspell dictionaries: which dictionary serves a language,
// whether a word is spelt right, and what to offer in its place.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

class SpellChecker
{
public:
    SpellChecker();
    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    // Folders searched for "<locale>.aff" and "<locale>.dic"; tests point them elsewhere.
    static QStringList dictionaryFolders();
    static void setDictionaryFolders(const QStringList &folders);

    // The dictionary (path without extension) for a language such as "de" or a locale such as
    // "de_AT": the exact locale first, then any of its language, then English. Empty when none
    // is installed.
    static QString findDictionary(const QString &localeName);

    // Loads the dictionary findDictionary() picks; false when there is none, and then every
    // word counts as right.
    bool load(const QString &localeName);
    bool isLoaded() const { return m_hunspell != nullptr; }
    // The locale of the loaded dictionary ("en_US"), or empty.
    QString dictionaryName() const { return m_name; }

    bool check(const QString &word) const;
    QStringList suggest(const QString &word) const;
    // Words the user chose to pass for the rest of the run.
    void ignoreAll(const QString &word);

private:
    QByteArray encode(const QString &word) const;
    QString decode(const std::string &bytes) const;

    std::unique_ptr<Hunspell> m_hunspell;
    QString m_name;
    bool m_utf8 = true;
    QSet<QString> m_ignored;
};
