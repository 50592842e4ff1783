#include "tools/hebrew_converter.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

const std::array<int, kHebrewLetterCount> HebrewLetterValues{1,  2,  3,  4,  5,  6,  7,  8,   9,   10,  20,
                                                             30, 40, 50, 60, 70, 80, 90, 100, 200, 300, 400};

const std::array<const char *, 9> HebrewUnitNames{"aleph", "bet", "gimel", "dalet", "hay",
                                                  "vav",   "zayin", "khet", "tet"};

namespace {

constexpr const char *kTensAndHundredsNames[] = {"yud",  "kaf",  "lamed", "mem",  "nun", "samech", "ayin",
                                                 "pay",  "tzade", "kuf",  "resh", "shin", "tav"};

constexpr int kTet = 8;
constexpr int kHay = 4;
constexpr int kVav = 5;
constexpr int kZayin = 6;
constexpr int kYud = 9;
constexpr int kFirstHundred = 18;

// The button groups: within one at most one button is down.
constexpr int kButtonGroup[kHebrewLetterCount] = {1, 1, 1, 1, 7, 7, 1, 1, 8, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 4, 5, 6};

constexpr int kGroupOneUnits[] = {0, 1, 2, 3, 6, 7};
constexpr int kOtherUnits[] = {kHay, kVav, kTet};

int tagOfValue(int value)
{
    for (int tag = 0; tag < kHebrewLetterCount; ++tag) {
        if (HebrewLetterValues[std::size_t(tag)] == value)
            return tag;
    }
    return -1;
}

QString letterName(int tag)
{
    if (tag < 9)
        return QString::fromLatin1(HebrewUnitNames[std::size_t(tag)]);
    return QString::fromLatin1(kTensAndHundredsNames[tag - 9]);
}

bool inYears(int year)
{
    return year >= kFirstHebrewYear && year <= kLastHebrewYear;
}

} // namespace

QList<int> hebrewYearLetters(int year)
{
    QList<int> letters;
    if (!inYears(year))
        return letters;
    int rest = year % 1000;
    // Each hundred once: 800 is 400 + 300 + 100 and 900 is 400 + 300 + 200.
    for (int value : {400, 300, 200, 100, 90, 80, 70, 60, 50, 40, 30, 20}) {
        if (rest >= value) {
            letters.append(tagOfValue(value));
            rest -= value;
        }
    }
    // 15 and 16 would spell parts of the divine name: written 9 + 6 and 9 + 7.
    if (rest == 15) {
        letters.append({kTet, kVav});
    } else if (rest == 16) {
        letters.append({kTet, kZayin});
    } else {
        if (rest >= 10) {
            letters.append(kYud);
            rest -= 10;
        }
        if (rest > 0)
            letters.append(tagOfValue(rest));
    }
    return letters;
}

QString hebrewYearNames(int year)
{
    // tet-vav and tet-zayin come out of the join as the pair's names.
    QStringList names;
    for (int tag : hebrewYearLetters(year))
        names.append(letterName(tag));
    return names.join(QLatin1Char('-'));
}

HebrewPictureLayout hebrewPictureLayout(const QList<int> &letters)
{
    HebrewPictureLayout layout;
    if (letters.isEmpty())
        return layout;
    layout.width = kHebrewMarkGap;
    for (qsizetype i = letters.size() - 1; i >= 0; --i) {
        layout.width += kHebrewGlyphWidth;
        if (i == letters.size() - 1) {
            layout.glyphs.append({letters[i], 0});
            layout.glyphs.append({kHebrewMarkGlyph, kHebrewGlyphWidth});
        } else {
            layout.glyphs.append({letters[i], layout.width - kHebrewGlyphWidth});
        }
    }
    layout.width += kHebrewGlyphWidth;
    layout.glyphs.append({kHebrewThousandsGlyph, layout.width - kHebrewGlyphWidth});
    return layout;
}

HebrewButtons clickHebrewButton(HebrewButtons down, int tag)
{
    if (tag < 0 || tag >= kHebrewLetterCount)
        return down;
    const std::size_t clicked = std::size_t(tag);
    if (down.test(clicked)) {
        down.reset(clicked);
    } else {
        for (std::size_t other = 0; other < down.size(); ++other) {
            if (kButtonGroup[other] == kButtonGroup[clicked])
                down.reset(other);
        }
        down.set(clicked);
    }

    const auto isAmong = [tag](const auto &tags) {
        return std::find(std::begin(tags), std::end(tags), tag) != std::end(tags);
    };
    if (isAmong(kGroupOneUnits)) {
        for (int unit : kOtherUnits)
            down.reset(std::size_t(unit));
    } else if (isAmong(kOtherUnits)) {
        for (int unit : kGroupOneUnits)
            down.reset(std::size_t(unit));
    } else if (tag >= kFirstHundred) {
        bool allHundreds = true;
        for (int hundred = kFirstHundred; hundred < kHebrewLetterCount; ++hundred)
            allHundreds &= down.test(std::size_t(hundred));
        if (allHundreds) {
            for (int hundred = kFirstHundred; hundred < kHebrewLetterCount; ++hundred) {
                if (hundred != tag)
                    down.reset(std::size_t(hundred));
            }
        }
    }
    return down;
}

HebrewButtons hebrewButtonsOf(const QList<int> &letters)
{
    HebrewButtons down;
    for (int tag : letters)
        down.set(std::size_t(tag));
    return down;
}

int hebrewButtonsYear(HebrewButtons down)
{
    int year = kFirstHebrewYear;
    for (std::size_t tag = 0; tag < down.size(); ++tag) {
        if (down.test(tag))
            year += HebrewLetterValues[tag];
    }
    return year;
}

bool hebrewWrongSyntax(HebrewButtons down)
{
    if (!down.test(kHay) && !down.test(kVav))
        return false;
    if (down.test(kYud))
        return true;
    bool twentyToEighty = false;
    for (int tag = kYud + 1; tag <= kYud + 7; ++tag)
        twentyToEighty |= down.test(std::size_t(tag));
    return down.test(kTet) && twentyToEighty;
}

QString jewishEditText(int gregorian)
{
    const int jewish = gregorian + kHebrewYearOffset - kFirstHebrewYear;
    return jewish >= 0 && jewish <= 999 ? QString::number(jewish) : QString();
}

QString gregorianEditText(int jewish)
{
    return QString::number(jewish + kFirstHebrewYear - kHebrewYearOffset);
}
