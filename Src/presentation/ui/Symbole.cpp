#include "presentation/ui/Symbole.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/ui/Icons.h"

namespace revoraraduzo {

std::string SymbolXpm(int size, SymbolPixel const& pixel, char const* first, char const* second) {
    std::string const side = std::to_string(size);
    std::string xpm = "/* XPM */\nstatic char* icon[] = {\n\"" + side + " " + side + " 3 1\",\n\"  c None\",\n";
    xpm += std::string("\"# c ") + first + "\",\n";
    xpm += std::string("\"+ c ") + second + "\",\n";
    for (int y = 0; y < size; ++y) {
        std::string row;
        for (int x = 0; x < size; ++x) {
            int const colour = pixel(x, y);
            row += colour == 1 ? '#' : colour == 2 ? '+' : ' ';
        }
        xpm += "\"" + row + (y == size - 1 ? "\"\n" : "\",\n");
    }
    return xpm + "};\n";
}

SymbolRegistrierung::SymbolRegistrierung(UINT id, int size, SymbolPixel const& pixel, char const* first,
                                         char const* second)
    : m_xpm(SymbolXpm(size, pixel, first, second)),
      m_registration(platform::ui::ImageResourceKind::Icon, id, m_xpm.data(), m_xpm.size()) {}

HICON Symbol(UINT id) {
    return ::LoadIcon(platform::ModuleFromAddress(reinterpret_cast<void const*>(&SymbolXpm)), MAKEINTRESOURCE(id));
}

}  // namespace revoraraduzo
