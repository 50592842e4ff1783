// What the build's generators share: a Gui application that draws off screen (no display is
// needed during a build) and a check of their arguments.
#pragma once

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include <functional>

// Runs `generate` on the program's arguments (its own name first) when `count` follow the name;
// otherwise writes "usage: <name> <usage>" and returns 2. `generate` gives the exit code and
// writes its messages to `err`.
inline int runGenerator(int argc, char *argv[], const char *name, const char *usage, int count,
                        const std::function<int(const QStringList &args, QTextStream &err)> &generate)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != count + 1) {
        err << "usage: " << name << ' ' << usage << "\n";
        return 2;
    }
    return generate(args, err);
}
