// The file dialogs moved to the platform's widget library, below every window.
#pragma once

#include "platform/widgets/file_dialog_seam.h"
