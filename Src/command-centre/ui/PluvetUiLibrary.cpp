// The plug-in's window library: its start-up and end, its images, and its side of the plug-in's
// window hook, registered while the library is loaded.

#include "command-centre/PluvetWindows.h"
#include "command-centre/ui/MeasureCourseDisplay.h"
#include "command-centre/ui/PluvetUiDll.h"
#include "command-centre/ui/VyrDecoderWnd.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/HookRegistration.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ImageResources.h"

#include <map>
#include <memory>
#include <string>

AFX_EXTENSION_MODULE PluvetUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_pluvetUiLifetime(PluvetUiDLL, L"PluvetUi.DLL Initializing!\n",
                                                    L"PluvetUi.DLL Terminating!\n");

// A `size` x `size` lamp: a disc of `fill` with a dark rim on the grey of a button face.
std::string PluvetUiLampXpm(char const* fill, int size) {
    std::string xpm = "/* XPM */\nstatic char* lamp[] = {\n\"" + std::to_string(size) + " " + std::to_string(size) +
                      " 3 1\",\n\"  c #DBDBDB\",\n\"# c #303030\",\n";
    xpm += std::string("\". c ") + fill + "\",\n";
    int const last = size - 1;
    int const rim = size * 12 / 16;
    for (int y = 0; y < size; ++y) {
        std::string row;
        for (int x = 0; x < size; ++x) {
            int const dx = 2 * x - last;
            int const dy = 2 * y - last;
            int const r2 = dx * dx + dy * dy;
            row += r2 > last * last ? ' ' : r2 > rim * rim ? '#' : '.';
        }
        xpm += "\"" + row + (y == last ? "\"\n" : "\",\n");
    }
    xpm += "};\n";
    return xpm;
}

struct PluvetUiBitmap {
    std::string xpm;
    platform::ui::ImageResourceRegistration registration;
    PluvetUiBitmap(UINT id, char const* fill, int size = 16)
        : xpm(PluvetUiLampXpm(fill, size)),
          registration(platform::ui::ImageResourceKind::Bitmap, id, xpm.data(), xpm.size()) {}
};

// The "Decoder active" images: a grey lamp while clear, a green one while set.
const PluvetUiBitmap g_inactiveLamp(CVyrDecoderWnd::kInactiveBitmap, "#A0A0A0");
const PluvetUiBitmap g_activeLamp(CVyrDecoderWnd::kActiveBitmap, "#20C020");
// The course display's lamps: green (ready), grey (off), yellow (measuring), 32 x 32.
const PluvetUiBitmap g_readyLamp(CMeasureCourseDisplay::kReadyBitmap, "#20C020", 32);
const PluvetUiBitmap g_offLamp(CMeasureCourseDisplay::kOffBitmap, "#A0A0A0", 32);
const PluvetUiBitmap g_measuringLamp(CMeasureCourseDisplay::kMeasuringBitmap, "#F0D020", 32);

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
    void ReplaceFirstMenuEntry(CMenu* menu, CString const& text, bool checked) override {
        UINT const base = menu->GetMenuItemID(0);
        menu->ModifyMenu(0, MF_BYPOSITION | MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), base + 1, text);
    }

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
