// The plug-in's window library: its start-up and end, its images, and its side of the plug-in's
// window hook, registered while the library is loaded.

#include "command-centre/PluvetWindows.h"
#include "command-centre/ui/PluvetUiDll.h"
#include "command-centre/ui/VyrDecoderWnd.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/HookRegistration.h"
#include "platform/ui/ImageResources.h"

#include <map>
#include <memory>
#include <string>

AFX_EXTENSION_MODULE PluvetUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_pluvetUiLifetime(PluvetUiDLL, L"PluvetUi.DLL Initializing!\n",
                                                    L"PluvetUi.DLL Terminating!\n");

// A 16 x 16 lamp: a disc of `fill` with a dark rim on the grey of a button face.
std::string PluvetUiLampXpm(char const* fill) {
    std::string xpm = "/* XPM */\nstatic char* lamp[] = {\n\"16 16 3 1\",\n\"  c #DBDBDB\",\n\"# c #303030\",\n";
    xpm += std::string("\". c ") + fill + "\",\n";
    for (int y = 0; y < 16; ++y) {
        std::string row;
        for (int x = 0; x < 16; ++x) {
            int const dx = 2 * x - 15;
            int const dy = 2 * y - 15;
            int const r2 = dx * dx + dy * dy;
            row += r2 > 15 * 15 ? ' ' : r2 > 12 * 12 ? '#' : '.';
        }
        xpm += "\"" + row + (y == 15 ? "\"\n" : "\",\n");
    }
    xpm += "};\n";
    return xpm;
}

struct PluvetUiBitmap {
    std::string xpm;
    platform::ui::ImageResourceRegistration registration;
    PluvetUiBitmap(UINT id, char const* fill)
        : xpm(PluvetUiLampXpm(fill)),
          registration(platform::ui::ImageResourceKind::Bitmap, id, xpm.data(), xpm.size()) {}
};

// The "Decoder active" images: a grey lamp while clear, a green one while set.
const PluvetUiBitmap g_inactiveLamp(CVyrDecoderWnd::kInactiveBitmap, "#A0A0A0");
const PluvetUiBitmap g_activeLamp(CVyrDecoderWnd::kActiveBitmap, "#20C020");

class PluvetUiWindows : public pluvet::PluvetWindows {
public:
    bool OpenDecoderWindow(CVyrDecoder& decoder) override {
        auto& window = m_decoderWindows[&decoder];
        if (!window)
            window = std::make_unique<CVyrDecoderWnd>(decoder);
        return window->Open();
    }
    void RefreshDecoderWindow(CVyrDecoder& decoder) override {
        if (CVyrDecoderWnd* window = DecoderWindow(decoder))
            window->ShowTexts();
    }
    void ForgetDecoder(CVyrDecoder& decoder) override { m_decoderWindows.erase(&decoder); }

    CVyrDecoderWnd* DecoderWindow(CVyrDecoder& decoder) {
        auto const found = m_decoderWindows.find(&decoder);
        return found == m_decoderWindows.end() ? nullptr : found->second.get();
    }

private:
    std::map<CVyrDecoder*, std::unique_ptr<CVyrDecoderWnd>> m_decoderWindows;
};

platform::HookRegistration<PluvetUiWindows, platform::HookFunctions<pluvet::PluvetWindows, pluvet::RegisterPluvetWindows,
                                                                     pluvet::GetPluvetWindows>>
    g_pluvetUiRegistration;

}  // namespace

CVyrDecoderWnd* VyrDecoderWindow(CVyrDecoder& decoder) { return g_pluvetUiRegistration.Hook().DecoderWindow(decoder); }
