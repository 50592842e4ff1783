// What the build tells the program about itself: its version and the project's addresses.
// The build sets them in one place (the top CMakeLists), so a packager can change them.
#pragma once

#include <QString>

// The project's version, as "0.1".
QString programVersion();
// "Version " and the version: the About box's line and the support mail's.
QString ProgramVersionText();
QString supportMailAddress();
QString homePageAddress();
