// The pictures the program folder ships for the series of its country structures. Stored
// paths name them with a leading "~" (the program folder).
#pragma once

#include <QString>

namespace SamplePictures {

inline QString map() { return QStringLiteral("Map.jpg"); }
inline QString photo() { return QStringLiteral("Photo.jpg"); }
inline QString coinFront() { return QStringLiteral("Hollowfen Obverse.jpg"); }
inline QString coinBack() { return QStringLiteral("Hollowfen Reverse.jpg"); }
inline QString noteFront() { return QStringLiteral("FRN 1 2003 Front.jpg"); }
inline QString noteBack() { return QStringLiteral("FRN 1 2003 Back.jpg"); }

// The stored path of a shipped picture.
inline QString stored(const QString &fileName) { return QLatin1Char('~') + fileName; }

} // namespace SamplePictures
