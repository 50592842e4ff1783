// Renders the program's icon for the desktop's icon theme:
//   orrindel_icon_generator <hicolor folder>
// writes <folder>/<n>x<n>/apps/orrindel.png for each size of the icon.
#include "frame/program_icon.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        err << "usage: orrindel_icon_generator <hicolor folder>\n";
        return 2;
    }
    for (int size : programIconSizes()) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args.at(1)).arg(size);
        const QString file = folder + QStringLiteral("/orrindel.png");
        if (!QDir().mkpath(folder) || !programIconImage(size).save(file, "PNG")) {
            err << "orrindel_icon_generator: could not write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
