// Writes the program folder's shipped data from the readable sources:
//   orrindel_data_generator <sources folder> <program folder>
#include "generator_main.h"
#include "shipped_data.h"

// Converts the data in the sources folder into the program folder's shipped files through
// generateProgramData. runGenerator calls it only when exactly two arguments follow the program
// name. A failure prints the generator's name and the message and exits with 1; success prints the
// summary's counts and exits with 0.
int main(int argc, char *argv[])
{
    return runGenerator(argc, argv, "orrindel_data_generator", "<sources folder> <program folder>", 2,
                        [](const QStringList &args, QTextStream &err) {
                            GenerationSummary summary;
                            QString error;
                            if (!generateProgramData(args.at(1), args.at(2), &summary, &error)) {
                                err << "orrindel_data_generator: " << error << "\n";
                                return 1;
                            }
                            // The file count covers every file the generation recorded, the report
                            // templates included.
                            QTextStream(stdout) << "Shipped data: " << summary.countries << " countries, "
                                                << summary.series << " series, " << summary.priceEntries
                                                << " price entries, " << summary.files.size() << " files\n";
                            return 0;
                        });
}
