// The series information text: its tags expanded for reading, and the country fact files that
// a file tag pulls in.
#pragma once

#include <QString>

#include <functional>
#include <optional>

// The text of a country fact file by the name a tag gives, or nothing when there is none.
using FactFileReader = std::function<std::optional<QString>(const QString &name)>;

// The text with "<arabic>", then "<PCO>", each replaced by its formatted block, then the first
// "<file>name</file>" replaced by the fact file's text; each tag at its first occurrence only.
// A file tag whose name lacks ".rtf", or whose file the reader does not give, stays as it is.
QString ExpandBioTags(const QString &text, const FactFileReader &readFactFile);

// A tag's name names a file of the fact folder itself: no folder part, no "..", no drive.
bool isPlainFactFileName(const QString &name);
constexpr qint64 kMaxFactFileSize = 4 * 1024 * 1024;
// The program folder's "Country Facts" file of that name, found without regard to letter case,
// read as Windows-1252 lines joined with line breaks; nothing for a name that is not plain, a
// missing file or one larger than kMaxFactFileSize.
std::optional<QString> readCountryFactFile(const QString &name);
