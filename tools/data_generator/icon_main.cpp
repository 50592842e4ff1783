// Renders the program's icon for the desktop's icon theme:
//   orrindel_icon_generator <hicolor folder>
// writes <folder>/<n>x<n>/apps/orrindel.png for each size of the icon.
#include "frame/program_icon.h"
#include "generator_main.h"

#include <QDir>

int main(int argc, char *argv[])
{
    return runGenerator(argc, argv, "orrindel_icon_generator", "<hicolor folder>", 1,
                        [](const QStringList &args, QTextStream &err) {
                            for (int size : programIconSizes()) {
                                const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args.at(1)).arg(size);
                                const QString file = folder + QStringLiteral("/orrindel.png");
                                if (!QDir().mkpath(folder) || !programIconImage(size).save(file, "PNG")) {
                                    err << "orrindel_icon_generator: could not write " << file << "\n";
                                    return 1;
                                }
                            }
                            return 0;
                        });
}
