#include "platform/spell_checker.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <hunspell/hunspell.hxx>

namespace {

Q_LOGGING_CATEGORY(lcSpell, "orrindel.platform.spell")

QStringList &folders()
{
    static QStringList list{QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell"),
                            QStringLiteral("/usr/share/myspell/dicts")};
    return list;
}

bool dictionaryExists(const QString &base)
{
    return QFileInfo::exists(base + QStringLiteral(".aff")) && QFileInfo::exists(base + QStringLiteral(".dic"));
}

// Locale names of the installed dictionaries in one folder, sorted so the choice is stable.
QStringList installed(const QString &folder)
{
    QStringList names;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.dic")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString name = file.chopped(4);
        if (dictionaryExists(folder + QLatin1Char('/') + name))
            names.append(name);
    }
    return names;
}

QString findLocale(const QString &localeName)
{
    for (const QString &folder : folders()) {
        const QString base = folder + QLatin1Char('/') + localeName;
        if (dictionaryExists(base))
            return base;
    }
    return QString();
}

QString findLanguage(const QString &language)
{
    const QString prefix = language + QLatin1Char('_');
    for (const QString &folder : folders()) {
        for (const QString &name : installed(folder)) {
            if (name == language || name.startsWith(prefix))
                return folder + QLatin1Char('/') + name;
        }
    }
    return QString();
}

} // namespace

SpellChecker::SpellChecker() = default;
SpellChecker::~SpellChecker() = default;

QStringList SpellChecker::dictionaryFolders()
{
    return folders();
}

void SpellChecker::setDictionaryFolders(const QStringList &list)
{
    folders() = list;
}

QString SpellChecker::findDictionary(const QString &localeName)
{
    QString name = localeName;
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    const QString language = name.section(QLatin1Char('_'), 0, 0);
    if (!language.isEmpty()) {
        if (QString base = findLocale(name); !base.isEmpty())
            return base;
        if (QString base = findLanguage(language); !base.isEmpty())
            return base;
    }
    if (QString base = findLocale(QStringLiteral("en_US")); !base.isEmpty())
        return base;
    return findLanguage(QStringLiteral("en"));
}

bool SpellChecker::load(const QString &localeName)
{
    const QString base = findDictionary(localeName);
    if (!base.isEmpty() && base.section(QLatin1Char('/'), -1) == m_name && m_hunspell)
        return true;
    m_hunspell.reset();
    m_name.clear();
    if (base.isEmpty()) {
        qCInfo(lcSpell) << "no spelling dictionary installed for" << localeName;
        return false;
    }
    const QByteArray aff = QFile::encodeName(base + QStringLiteral(".aff"));
    const QByteArray dic = QFile::encodeName(base + QStringLiteral(".dic"));
    m_hunspell = std::make_unique<Hunspell>(aff.constData(), dic.constData());
    const QString encoding = QString::fromStdString(m_hunspell->get_dict_encoding()).toUpper();
    m_utf8 = encoding.isEmpty() || encoding == QStringLiteral("UTF-8");
    if (!m_utf8 && encoding != QStringLiteral("ISO8859-1"))
        qCInfo(lcSpell) << "dictionary" << base << "uses" << encoding << "; read as Latin-1";
    m_name = base.section(QLatin1Char('/'), -1);
    return true;
}

QByteArray SpellChecker::encode(const QString &word) const
{
    return m_utf8 ? word.toUtf8() : word.toLatin1();
}

QString SpellChecker::decode(const std::string &bytes) const
{
    const QByteArray raw = QByteArray::fromStdString(bytes);
    return m_utf8 ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
}

bool SpellChecker::check(const QString &word) const
{
    if (!m_hunspell || word.isEmpty() || m_ignored.contains(word))
        return true;
    // A word the dictionary's code page cannot hold is left alone rather than reported.
    if (!m_utf8) {
        for (QChar c : word) {
            if (c.unicode() > 0xFF)
                return true;
        }
    }
    return m_hunspell->spell(encode(word).toStdString());
}

QStringList SpellChecker::suggest(const QString &word) const
{
    QStringList result;
    if (!m_hunspell || word.isEmpty())
        return result;
    for (const std::string &suggestion : m_hunspell->suggest(encode(word).toStdString()))
        result.append(decode(suggestion));
    return result;
}

void SpellChecker::ignoreAll(const QString &word)
{
    m_ignored.insert(word);
}
