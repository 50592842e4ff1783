#include "frame/main_form.h"
#include "frame/splash.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orrindel"));
    QApplication::setOrganizationName(QStringLiteral("Orrindel"));

    auto *splash = new TSplashForm;
    splash->show();
    QApplication::processEvents();

    TMainForm form;
    form.setCommandLine(QApplication::arguments().mid(1));
    form.setSplash(splash);
    form.show();
    return app.exec();
}
