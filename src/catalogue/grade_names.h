// Grade titles as the collection's grade scales name them, for every list that shows a coin's
// grade outside the editor: the report bin and the reports.
#pragma once

#include <QString>

class MainData;

// The title of a grade in a kind (paper or coins) and scale; an empty user title falls back on
// the built-in one. Grade -1 and grades or scales out of range give an empty text.
QString ResolveGradeName(const MainData &data, bool isPaper, int grade, int scale);
