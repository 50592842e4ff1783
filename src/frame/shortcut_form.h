// The menu-shortcuts dialog: a line for each command of the shortcut table, under the heading
// of its menu, where the user presses the keys to use for it. The dialog only edits; its
// caller stores and applies the codes it hands back.
#pragma once

#include "frame/settings.h"

#include <QDialog>
#include <QKeySequenceEdit>

#include <array>
#include <vector>

class QAction;
class QLabel;

// Holds one key combination that a stored shortcut code can express. A key without a code
// (Meta, a letter of no virtual key on this layout) is refused and the combination before it
// stays; the recording ends with the first combination.
class ShortcutKeyEdit : public QKeySequenceEdit
{
    Q_OBJECT
public:
    explicit ShortcutKeyEdit(QWidget *parent = nullptr);
    int shortcutCode() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

struct tlineitem {
    QLabel *LLabel = nullptr;
    ShortcutKeyEdit *LHotKey = nullptr;
    QAction *LAction = nullptr;
};

// A caption as shown, without its accelerator marks ("&&" shows "&").
QString captionWithoutAccelerators(const QString &caption);

class TShortcutForm : public QDialog
{
    Q_OBJECT
public:
    // `actions` in the order of ShortcutSettings(); each line shows its caption and shortcut.
    TShortcutForm(const std::vector<QAction *> &actions, int Scale1, int Scale2, QWidget *parent = nullptr);

    std::vector<tlineitem> LineList;
    QLabel *Introduction = nullptr;

    // The code of every line's control, in the table's order.
    std::array<int, kShortcutCount> shortcutCodes() const;

private:
    int scaled(int designed) const;
    void fitToScreen(QWidget *lines);

    int m_Scale1;
    int m_Scale2;
};
