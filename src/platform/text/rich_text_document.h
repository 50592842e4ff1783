// Our rich text model shown in and taken from Qt's text documents, the text boxes' content.
#pragma once

#include "platform/rich_text.h"

class QTextCursor;
class QTextDocument;
class QMimeData;

// The document's content replaced by the model's. A run without a font or size takes the
// document's own; an automatic colour sets no foreground.
void setRichDocument(QTextDocument &document, const RichDocument &rich);
// Inserts the model's paragraphs at the cursor, the first joining the cursor's paragraph.
void insertRichDocument(QTextCursor &cursor, const RichDocument &rich);

// The document within the model: fonts, sizes and colours as shown (the document's own where
// a fragment sets none), pictures and other formats left out.
RichDocument richDocumentOf(const QTextDocument &document);

// What a paste brings, within the model: rich text through our reader, HTML through Qt,
// else the plain text. Empty when the data holds no text.
RichDocument richDocumentOfMime(const QMimeData &mime, const QTextDocument &target);
