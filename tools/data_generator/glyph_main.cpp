// Writes the converters' glyph strips, compiled into the program as resources:
//   orrindel_glyph_generator <output folder>
#include "converter_glyphs.h"
#include "generator_main.h"

int main(int argc, char *argv[])
{
    return runGenerator(argc, argv, "orrindel_glyph_generator", "<output folder>", 1,
                        [](const QStringList &args, QTextStream &err) {
                            QString error;
                            if (!writeConverterGlyphs(args.at(1), &error)) {
                                err << "orrindel_glyph_generator: " << error << "\n";
                                return 1;
                            }
                            return 0;
                        });
}
