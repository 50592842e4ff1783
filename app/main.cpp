#include "frame/main_form.h"
#include "frame/program_icon.h"
#include "frame/splash.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orrindel"));
    QApplication::setOrganizationName(QStringLiteral("Orrindel"));
    // Every window shows the program's icon; the desktop matches the windows to orrindel.desktop.
    QApplication::setWindowIcon(programIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("orrindel"));

    auto *splash = new TSplashForm;
    splash->show();
    QApplication::processEvents();

    TMainForm form;
    form.setCommandLine(QApplication::arguments().mid(1));
    form.setSplash(splash);
    form.show();
    return app.exec();
}
