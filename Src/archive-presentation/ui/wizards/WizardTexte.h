#pragma once
// Texts of PellionUi's string table for the wizards' dialogs, in the thread's language.

#include "archive-presentation/ui/PellionUiLibrary.h"

#include "platform/core/CString.h"

inline CString PellionUiWizardText(UINT id) { return PellionUiText(id); }
