/*
 * Turns pixel functions into XPM text and registers that text as image resources. A single icon is
 * a strip of one picture, so both kinds go through SymbolStreifenXpm. The registering classes keep
 * the text as a member beside its registration, and Symbol later loads an icon by its id.
 */
#include "presentation/ui/Symbole.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/ui/Icons.h"

#include <stdexcept>

namespace revoraraduzo {

namespace {

// The characters of the colours: two per picture, after the clear ' '.
constexpr char kFarbzeichen[] = "#+abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

}  // namespace

std::string SymbolStreifenXpm(int width, int height, std::vector<SymbolBild> const& bilder, char const* clear) {
    // The 64 characters allow 32 pictures; the subtracted 1 is the terminating null. A 33rd
    // picture would need 66 characters and is refused.
    if (bilder.size() * 2 > sizeof(kFarbzeichen) - 1)
        throw std::invalid_argument("too many pictures for one strip");
    int const count = static_cast<int>(bilder.size());
    // The header gives width, height, number of colours and characters per pixel: two 16 x 16
    // pictures give "32 16 5 1".
    std::string xpm = "/* XPM */\nstatic char* icon[] = {\n\"" + std::to_string(width * count) + " " +
                      std::to_string(height) + " " + std::to_string(2 * count + 1) + " 1\",\n";
    xpm += std::string("\"  c ") + clear + "\",\n";
    for (int i = 0; i < count; ++i) {
        xpm += std::string("\"") + kFarbzeichen[2 * i] + " c " + bilder[i].first + "\",\n";
        xpm += std::string("\"") + kFarbzeichen[2 * i + 1] + " c " + bilder[i].second + "\",\n";
    }
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int i = 0; i < count; ++i)
            for (int x = 0; x < width; ++x) {
                int const colour = bilder[i].pixel(x, y);
                // Values other than 1 and 2 fall back to the clear character.
                row += colour == 1 ? kFarbzeichen[2 * i] : colour == 2 ? kFarbzeichen[2 * i + 1] : ' ';
            }
        xpm += "\"" + row + (y == height - 1 ? "\"\n" : "\",\n");
    }
    return xpm + "};\n";
}

std::string SymbolXpm(int size, SymbolPixel const& pixel, char const* first, char const* second) {
    return SymbolStreifenXpm(size, size, {{pixel, first, second}}, "None");
}

// m_xpm is declared before m_registration, so the text exists before its pointer is handed over
// and outlives the registration.
SymbolRegistrierung::SymbolRegistrierung(UINT id, int size, SymbolPixel const& pixel, char const* first,
                                         char const* second)
    : m_xpm(SymbolXpm(size, pixel, first, second)),
      m_registration(platform::ui::ImageResourceKind::Icon, id, m_xpm.data(), m_xpm.size()) {}

SymbolStreifenRegistrierung::SymbolStreifenRegistrierung(UINT id, int width, int height,
                                                         std::vector<SymbolBild> const& bilder)
    : m_xpm(SymbolStreifenXpm(width, height, bilder, "#FF00FF")),
      m_registration(platform::ui::ImageResourceKind::Bitmap, id, m_xpm.data(), m_xpm.size()) {}

HICON Symbol(UINT id) {
    // The address of a function in this library finds this library's module, where a null module
    // would mean the program's.
    return ::LoadIcon(platform::ModuleFromAddress(reinterpret_cast<void const*>(&SymbolXpm)), MAKEINTRESOURCE(id));
}

}  // namespace revoraraduzo
