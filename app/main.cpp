#include "frame/main_form.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orrindel"));
    QApplication::setOrganizationName(QStringLiteral("Orrindel"));

    TMainForm form;
    form.show();
    return app.exec();
}
