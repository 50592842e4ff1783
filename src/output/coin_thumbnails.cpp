/*
 * Picks the files the coin grid's two thumbnails show and decodes them through a small cache.
 * chooseThumbnails takes each side's own stored file first. Only for a series in
 * hasBuiltInThumbnails, and a coin that is not a placeholder, does it fill an empty side with the
 * shipped picture that builtInThumbnail names from the variety stem. ThumbnailCache::picture then
 * decodes a chosen file once per view size, keeping the most recently shown entries in front.
 */
#include "output/coin_thumbnails.h"

#include "collection/main_data.h"
#include "collection/records.h"
#include "platform/image/picture.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// Entries kept by ThumbnailCache; the ninth distinct file or view size shown pushes out the one
// used longest ago.
constexpr int kCachedThumbnails = 8;

// Only a blank or an ASCII letter survives, so digits, punctuation and accented letters are
// dropped from the stem.
bool stemLetter(QChar c)
{
    return c == QLatin1Char(' ') || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// Takes out the first match only, in any case; a second occurrence stays.
void removeFirst(QString &text, QLatin1StringView word)
{
    const qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.remove(at, word.size());
}

// The coin's own file for a side, resolved; empty when none is stored or it is not there.
QString ownFile(const QString &stored, const std::function<bool(const QString &)> &exists)
{
    const QString trimmed = stored.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const QString path = fullpath(trimmed);
    return exists(path) ? path : QString();
}

QString shippedFile(const tCoinInfo &coin, CoinSide side, const std::function<bool(const QString &)> &exists)
{
    const QString stored = builtInThumbnail(coin.CoinType, coin.Variety, side);
    if (stored.isEmpty())
        return QString();
    const QString path = fullpath(stored);
    return exists(path) ? path : QString();
}

} // namespace

QString VarietyImageStem(const QString &variety)
{
    QString stem;
    stem.reserve(variety.size());
    for (QChar c : variety) {
        if (stemLetter(c))
            stem += c;
    }
    // Example: "New Jersey (Clad)" keeps "New Jersey Clad", loses "Clad" to leave "New Jersey ",
    // and is trimmed; blanks inside the text are never collapsed.
    removeFirst(stem, QLatin1StringView("SILVER"));
    removeFirst(stem, QLatin1StringView("CLAD"));
    removeFirst(stem, QLatin1StringView("SATIN"));
    return stem.trimmed();
}

bool hasBuiltInThumbnails(qint32 series)
{
    using namespace SpecialSeries;
    return series == StateQuarters || series == PresidentialDollars || series == BeautifulQuarters
        || series == BeautifulFiveOunce || series == QuarterCovers || series == DollarCovers;
}

QString builtInThumbnail(qint32 series, const QString &variety, CoinSide side)
{
    using namespace SpecialSeries;
    // Each series ships one fixed picture for one side and names the other side's picture after
    // the variety stem; the cover series ship nothing for the reverse, so an empty name comes
    // back.
    const bool obverse = side == CoinSide::Obverse;
    const auto named = [&](const char *prefix) {
        return QString::fromLatin1(prefix) + VarietyImageStem(variety) + QStringLiteral(".jpg");
    };
    switch (series) {
    case StateQuarters: return obverse ? QStringLiteral("~SQ~Obverse.jpg") : named("~SQ~");
    case PresidentialDollars: return obverse ? named("~PD~") : QStringLiteral("~PD~Reverse.jpg");
    case BeautifulQuarters:
    case BeautifulFiveOunce: return obverse ? QStringLiteral("~SQ~ATB Obverse.jpg") : named("~SQ~");
    case QuarterCovers: return obverse ? named("~SQ~FDC ") : QString();
    case DollarCovers: return obverse ? named("~PD~FDC ") : QString();
    default: return QString();
    }
}

// The existence check is passed in, so the choice needs no disk of its own; each side is decided
// alone, so one thumbnail can be the coin's own file and the other a shipped one.
ThumbnailChoice chooseThumbnails(const tCoinInfo &coin, const std::function<bool(const QString &)> &exists)
{
    ThumbnailChoice choice;
    choice.obverse = ownFile(coin.Obverse, exists);
    choice.reverse = ownFile(coin.Reverse, exists);
    // A placeholder row (no year, mint or variety) names no design to show.
    const bool placeholder = coin.Year <= 0 && coin.Mint.trimmed().isEmpty() && coin.Variety.trimmed().isEmpty();
    if (placeholder || !hasBuiltInThumbnails(coin.CoinType))
        return choice;
    if (choice.obverse.isEmpty())
        choice.obverse = shippedFile(coin, CoinSide::Obverse, exists);
    if (choice.reverse.isEmpty())
        choice.reverse = shippedFile(coin, CoinSide::Reverse, exists);
    return choice;
}

ThumbnailLayout layoutThumbnails(bool open, int clientHeight, int buttonWidth)
{
    ThumbnailLayout layout;
    if (!open) {
        layout.clientWidth = buttonWidth;
        layout.buttonText = QStringLiteral("<");
        return layout;
    }
    // A negative height counts as 0: at 301 high with a 20-wide button, h is 150, the panel 170
    // wide, and one pixel row stays unused.
    const int h = std::max(0, clientHeight) / 2;
    layout.clientWidth = h + buttonWidth;
    layout.obverse = QRect(buttonWidth, 0, h, h);
    layout.reverse = QRect(buttonWidth, h, h, h);
    layout.buttonText = QStringLiteral(">");
    return layout;
}

bool ThumbnailCache::picture(const QString &path, QSize viewSize, QImage &out)
{
    // A file written again since (the images page saves over pictures) is decoded again.
    const QFileInfo file(path);
    const QDateTime modified = file.lastModified();
    const qint64 bytes = file.size();
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry &held = m_entries[i];
        // A hit needs the same path, view size, modification time and byte count, and moves the
        // entry to the front so the least recently used one sits last.
        if (held.path == path && held.viewSize == viewSize && held.modified == modified && held.bytes == bytes) {
            m_entries.move(i, 0);
            out = m_entries.first().image;
            return m_entries.first().ok;
        }
    }
    Entry entry;
    entry.path = path;
    entry.viewSize = viewSize;
    entry.modified = modified;
    entry.bytes = bytes;
    Picture read;
    QString error;
    ++m_decodes;
    // A failed read is cached too, with an empty image, so an unchanged file is not tried again
    // while it stays cached.
    entry.ok = loadPictureForView(path, viewSize, read, error);
    if (entry.ok)
        entry.image = std::move(read.image);
    m_entries.prepend(entry);
    while (m_entries.size() > kCachedThumbnails)
        m_entries.removeLast();
    out = entry.image;
    return entry.ok;
}
