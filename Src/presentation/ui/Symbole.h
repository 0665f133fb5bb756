#pragma once
// The viewer's icons: glyphs drawn in up to two colours on a clear field, kept as icon resources
// of this library under their ids.

#include "platform/core/WinTypes.h"
#include "platform/ui/ImageResources.h"

#include <functional>
#include <string>

#include "presentation/RevoraraduzoUiExport.h"

namespace revoraraduzo {

// Which colour a pixel takes: 0 clear, 1 the first colour, 2 the second.
using SymbolPixel = std::function<int(int x, int y)>;

// The icon as an XPM picture of size x size pixels (colours as "#RRGGBB").
std::string SymbolXpm(int size, SymbolPixel const& pixel, char const* first, char const* second = "#000000");

// Registers the drawn icon under its id while it exists.
class SymbolRegistrierung {
public:
    SymbolRegistrierung(UINT id, int size, SymbolPixel const& pixel, char const* first, char const* second = "#000000");

private:
    std::string m_xpm;
    platform::ui::ImageResourceRegistration m_registration;
};

// An icon of this library (null when there is none under the id).
REVORARADUZOUI_EXPORT HICON Symbol(UINT id);

}  // namespace revoraraduzo
