/*
 * Loads stored series text into a rich-text box, expanding tags only for reading.
 */
#include "catalogue/ui/series_text_box.h"

#include "catalogue/series_text.h"
#include "platform/text/rich_text_document.h"

#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>

void LoadBioText(QTextEdit &edit, const QString &text, bool expand)
{
    const QSignalBlocker quietBox(&edit);
    const QSignalBlocker quietDocument(edit.document());
    const QString shown = expand ? ExpandBioTags(text, readCountryFactFile) : text;
    setRichDocument(*edit.document(), readRichText(shown));
    // Cleared after the load, so the load itself cannot be undone and the box starts unmodified.
    edit.document()->clearUndoRedoStacks();
    edit.document()->setModified(false);
    edit.moveCursor(QTextCursor::Start);
}
