#include "frame/main_form.h"

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Orrindel"));
    resize(800, 600);
}
