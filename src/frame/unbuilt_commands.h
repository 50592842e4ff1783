// Commands whose behaviour is not built yet. They show greyed with their usual caption, so no
// enabled command does nothing; a command leaves the list in the change that connects it.
#pragma once

#include <QStringList>

class QAction;
class QObject;
class QWidget;

// Object names of the actions, menus and menu labels concerned.
const QStringList &unbuiltCommands();
bool isUnbuiltCommand(const QObject *command);

// Disables every action, menu and label of the list found under root.
void disableUnbuiltCommands(QObject *root);

// For handlers that enable a command by its state: a command of the list stays disabled.
void setCommandEnabled(QAction *action, bool enabled);
void setCommandEnabled(QWidget *command, bool enabled);
