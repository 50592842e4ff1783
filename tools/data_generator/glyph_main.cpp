// Writes the converters' glyph strips, compiled into the program as resources:
//   orrindel_glyph_generator <output folder>
#include "converter_glyphs.h"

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
        err << "usage: orrindel_glyph_generator <output folder>\n";
        return 2;
    }
    QString error;
    if (!writeConverterGlyphs(args.at(1), &error)) {
        err << "orrindel_glyph_generator: " << error << "\n";
        return 1;
    }
    return 0;
}
