#include "frame/unbuilt_commands.h"

#include <QAction>
#include <QStringList>
#include <QWidget>

const QStringList &unbuiltCommands()
{
    // Every command is built today; a new one not yet working goes here, greyed.
    static const QStringList names;
    return names;
}

bool isUnbuiltCommand(const QObject *command)
{
    return command && !command->objectName().isEmpty() && unbuiltCommands().contains(command->objectName());
}

void disableUnbuiltCommands(QObject *root)
{
    QList<QObject *> candidates = root->findChildren<QObject *>();
    candidates.prepend(root);
    for (QObject *object : candidates) {
        if (!isUnbuiltCommand(object))
            continue;
        if (auto *action = qobject_cast<QAction *>(object))
            action->setEnabled(false);
        else if (auto *widget = qobject_cast<QWidget *>(object))
            widget->setEnabled(false);
    }
}

void setCommandEnabled(QAction *action, bool enabled)
{
    action->setEnabled(enabled && !isUnbuiltCommand(action));
}

void setCommandEnabled(QWidget *command, bool enabled)
{
    command->setEnabled(enabled && !isUnbuiltCommand(command));
}
