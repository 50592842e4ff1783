// Filling the series information box with a series text.
#pragma once

#include <QString>

class QTextEdit;

// Shows the text in the box, formatted when it is rich, with its tags expanded when `expand`
// (reading) and as stored otherwise (editing). The box's signals stay quiet meanwhile, and its
// undo history starts afresh.
void LoadBioText(QTextEdit &edit, const QString &text, bool expand);
