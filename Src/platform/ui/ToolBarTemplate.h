#pragma once
// Toolbar templates declared in C++ tables, in place of toolbar resources: the button size and
// the command ids of the buttons, registered under the id of the toolbar.

#include "platform/ui/PlatformUiExport.h"
#include "platform/ui/Window.h"

#include <vector>

struct PLATFORMUI_EXPORT ToolBarTemplate {
    WORD buttonWidth;  // image size in pixels
    WORD buttonHeight;
    std::vector<UINT> ids;  // ID_SEPARATOR for separators
};

namespace platform::ui {
class PLATFORMUI_EXPORT ToolBarTemplateRegistration {
public:
    ToolBarTemplateRegistration(UINT id, const ToolBarTemplate& toolBar);
    ~ToolBarTemplateRegistration();
    ToolBarTemplateRegistration(const ToolBarTemplateRegistration&) = delete;
    ToolBarTemplateRegistration& operator=(const ToolBarTemplateRegistration&) = delete;

private:
    HINSTANCE m_module;
    UINT m_id;
};
PLATFORMUI_EXPORT const ToolBarTemplate* FindToolBarTemplate(UINT id);
}  // namespace platform::ui
