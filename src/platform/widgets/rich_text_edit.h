// The text box of rich texts: a paste keeps its format as far as our rich text model holds it,
// so the box shows what will be stored.
#pragma once

#include <QTextEdit>

class RichTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichTextEdit(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};
