// A main window holding a collection of the test's own, without the start-up's collection.
#pragma once

#include "frame/main_form.h"
#include "platform/folders.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

// The program folder and settings file live in `program`; `fill` builds the collection before
// the series tree shows it. The window is enabled but not yet shown.
inline std::unique_ptr<TMainForm> openTestWindow(const QTemporaryDir &program,
                                                 const std::function<void(MainData &)> &fill)
{
    Folders::setProgramFolder(program.path());
    Folders::setSettingsFile(program.filePath(QStringLiteral("Coins.ini")));
    auto form = std::make_unique<TMainForm>();
    form->setStartupDelay(24 * 3600 * 1000); // the start-up collection would replace the test's
    fill(form->data());
    form->resetSeriesTree();
    form->setEnabled(true);
    return form;
}
