// The window caption: the product, the collection's file and whether it is saved.
#include "frame/main_form.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace {
// Tells what the window shows where no screen is looked at (an offscreen start).
Q_LOGGING_CATEGORY(lcCaption, "orrindel.frame.caption", QtWarningMsg)
} // namespace

void TMainForm::SetMainCaption()
{
    const MainData &data = m_data;
    QString caption = QStringLiteral("Orrindel [");
    if (data.LastFileName.isEmpty())
        caption += Translate(QStringLiteral("Quote"), QStringLiteral("New File"), QStringLiteral("New File"));
    else
        caption += QFileInfo(data.LastFileName).fileName();
    caption += QLatin1Char(']');
    if (data.DataModified)
        caption += QStringLiteral(" (") +
                   Translate(QStringLiteral("Quote"), QStringLiteral("Modified"), QStringLiteral("Modified")) +
                   QLatin1Char(')');
    setWindowTitle(caption);
    qCDebug(lcCaption).noquote() << "caption" << caption;
    updateSaveMenuPictures();
}
