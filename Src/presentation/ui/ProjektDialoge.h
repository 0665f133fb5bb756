#pragma once
// The engine's project dialogs filled with this library's windows: favourites and their entry
// dialog, new project, project folder, project settings and file types, owned by `owner`.

#include "presentation/engine/RevoraraduzoEngine.h"

#include "platform/ui/Window.h"

#include "presentation/RevoraraduzoUiExport.h"

REVORARADUZOUI_EXPORT void RevoraraduzoProjektDialogeAnbinden(CRevoraraduzoEngine& engine, CWnd* owner);
