// Code 128 (set B, with set C for runs of digits would be shorter; B reads everywhere): the bar
// and space widths in modules, starting with a bar, for the printable ASCII of the text.
#pragma once

#include <QString>

#include <vector>

// Characters outside space to "~" are dropped. Empty text: no bars.
std::vector<int> code128Widths(const QString &text);
