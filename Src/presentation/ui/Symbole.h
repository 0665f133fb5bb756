#pragma once
// The viewer's icons: glyphs drawn in up to two colours on a clear field, kept as icon resources
// of this library under their ids.

#include "platform/core/WinTypes.h"
#include "platform/ui/ImageResources.h"

#include <functional>
#include <string>
#include <vector>

#include "presentation/RevoraraduzoUiExport.h"

namespace revoraraduzo {

// Which colour a pixel takes: 0 clear, 1 the first colour, 2 the second.
using SymbolPixel = std::function<int(int x, int y)>;

// The icon as an XPM picture of size x size pixels (colours as "#RRGGBB").
std::string SymbolXpm(int size, SymbolPixel const& pixel, char const* first, char const* second = "#000000");

// One picture of a strip: its pixels and its two colours.
struct SymbolBild {
    SymbolPixel pixel;
    char const* first;
    char const* second = "#000000";
};

// The pictures of width x height side by side as one XPM picture, clear pixels in the colour
// `clear` ("None" for a clear field; toolbars take magenta as clear).
std::string SymbolStreifenXpm(int width, int height, std::vector<SymbolBild> const& bilder, char const* clear);

// Registers the drawn icon under its id while it exists.
class SymbolRegistrierung {
public:
    SymbolRegistrierung(UINT id, int size, SymbolPixel const& pixel, char const* first, char const* second = "#000000");

private:
    std::string m_xpm;
    platform::ui::ImageResourceRegistration m_registration;
};

// Registers the strip as bitmap `id` while it exists (magenta clear, as toolbars take it).
class SymbolStreifenRegistrierung {
public:
    SymbolStreifenRegistrierung(UINT id, int width, int height, std::vector<SymbolBild> const& bilder);

private:
    std::string m_xpm;
    platform::ui::ImageResourceRegistration m_registration;
};

// An icon of this library (null when there is none under the id).
REVORARADUZOUI_EXPORT HICON Symbol(UINT id);

}  // namespace revoraraduzo
