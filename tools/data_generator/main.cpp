// Writes the program folder's shipped data from the readable sources:
//   orrindel_data_generator <sources folder> <program folder>
#include "shipped_data.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // The pictures are drawn off screen; no display is needed during a build.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3) {
        err << "usage: orrindel_data_generator <sources folder> <program folder>\n";
        return 2;
    }
    GenerationSummary summary;
    QString error;
    if (!generateProgramData(args.at(1), args.at(2), &summary, &error)) {
        err << "orrindel_data_generator: " << error << "\n";
        return 1;
    }
    QTextStream(stdout) << "Shipped data: " << summary.countries << " countries, " << summary.series << " series, "
                        << summary.priceEntries << " price entries, " << summary.files.size() << " files\n";
    return 0;
}
