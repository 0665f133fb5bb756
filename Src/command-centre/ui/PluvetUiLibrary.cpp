// The plug-in's window library: its start-up and end, its images, and its side of the plug-in's
// window hook, registered while the library is loaded.

#include "command-centre/PluvetWindows.h"
#include "command-centre/centre/CommandCenter.h"
#include "command-centre/ui/AutoModeControllerDlg.h"
#include "command-centre/ui/BarcodeScannerDecoderDlg.h"
#include "command-centre/ui/CommandCenterManualControl.h"
#include "command-centre/ui/CommandCenterSettingsWnd.h"
#include "command-centre/ui/DecoderCommandTester.h"
#include "command-centre/ui/DialectWnd.h"
#include "command-centre/ui/MeasureCourseDisplay.h"
#include "command-centre/ui/PlaybackDecoderWnd.h"
#include "command-centre/ui/RemoteControlLogWnd.h"
#include "command-centre/ui/TypeDecoderWnd.h"
#include "command-centre/ui/WheelsDecoderDlg.h"
#include "command-centre/ui/PluvetUiLibrary.h"
#include "command-centre/ui/PruefzeitUeberwachungDlg.h"
#include "command-centre/ui/VyrDecoderWnd.h"

#include "result-views/ui/ShowUserInfo.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/HookRegistration.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ImageResources.h"

#include <map>
#include <memory>
#include <string>

// The windows pass this record to their base class to say which library their resources belong to.
// It is filled in at start-up, so it begins empty.
AFX_EXTENSION_MODULE PluvetUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Stands before the images and the window hook. Objects of one source file are constructed from
// top to bottom and destroyed in reverse, so the library joins the chain before they register and
// leaves it after they are gone.
const platform::ExtensionLibrary g_pluvetUiLifetime(PluvetUiDLL, L"PluvetUi.DLL Initializing!\n",
                                                    L"PluvetUi.DLL Terminating!\n");

// A `size` x `size` lamp: a disc of `fill` with a dark rim on the grey of a button face.
std::string PluvetUiLampXpm(char const* fill, int size) {
    // The first string of an XPM picture gives width, height, number of colours and characters per
    // pixel, here "16 16 3 1" for the usual size. Then come the three colours, with a space for
    // the background, # for the rim and a dot for the disc.
    std::string xpm = "/* XPM */\nstatic char* lamp[] = {\n\"" + std::to_string(size) + " " + std::to_string(size) +
                      " 3 1\",\n\"  c #DBDBDB\",\n\"# c #303030\",\n";
    xpm += std::string("\". c ") + fill + "\",\n";
    // The centre lies between two pixels when the size is even, so distances are measured in half
    // pixels to stay with whole numbers. For size 16 last is 15 and the rim starts beyond 12, that
    // is radii of 7.5 and 6 pixels.
    int const last = size - 1;
    // Scales the disc with the picture: 12 for size 16 and 24 for size 32.
    int const rim = size * 12 / 16;
    for (int y = 0; y < size; ++y) {
        std::string row;
        for (int x = 0; x < size; ++x) {
            int const dx = 2 * x - last;
            int const dy = 2 * y - last;
            int const r2 = dx * dx + dy * dy;
            // In row 7 of a 16-pixel lamp dy is -1. Pixel 0 gives 225 + 1 = 226, more than 225, so
            // background; pixel 1 gives 169 + 1 = 170, more than 144, so rim; pixel 2 gives 121 +
            // 1 = 122, so disc.
            row += r2 > last * last ? ' ' : r2 > rim * rim ? '#' : '.';
        }
        // The rows are elements of a C array, so each but the last is followed by a comma.
        xpm += "\"" + row + (y == last ? "\"\n" : "\",\n");
    }
    xpm += "};\n";
    return xpm;
}

// Holds the text of one picture together with its registration. The registration is given a
// pointer into xpm, so xpm must be declared first: members are constructed in the order of
// declaration and destroyed in reverse, and the text exists for as long as the registration does.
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
// The manual-control buttons: grey (off), green (on), red (on while a playback blocks the
// stand), blue (the test stand off), yellow (measuring).
const PluvetUiBitmap g_manualOff(CCommandCenterManualControl::kNormalBitmap, "#A0A0A0");
const PluvetUiBitmap g_manualOn(CCommandCenterManualControl::kCheckedBitmap, "#20C020");
const PluvetUiBitmap g_manualBlocked(CCommandCenterManualControl::kBlockedBitmap, "#E02020");
const PluvetUiBitmap g_manualStand(CCommandCenterManualControl::kStandBitmap, "#6080C0");
const PluvetUiBitmap g_manualMeasuring(CCommandCenterManualControl::kMeasuringBitmap, "#F0D020");
// The playback decoder's start button: green while running, red while stopped.
const PluvetUiBitmap g_playbackRunning(CPlaybackDecoderWnd::kRunningBitmap, "#20C020");
const PluvetUiBitmap g_playbackStopped(CPlaybackDecoderWnd::kStoppedBitmap, "#E02020");

// The windows of one command centre, made when first needed.
struct PluvetUiCentreWindows {
    // Makes all four window objects together, but opens none of them. The course display gets a
    // callback that captures the centre by reference, so this object must not outlive the centre;
    // ForgetCentre removes it.
    explicit PluvetUiCentreWindows(CCommandCenter& centre)
        : settings(centre), manual(centre), course([&centre] { centre.ShowManualControl(); }),
          duration(centre.DurationCheck()) {}
    CCommandCenterSettingsWnd settings;
    CCommandCenterManualControl manual;
    CMeasureCourseDisplay course;
    CPruefzeitUeberwachungDlg duration;
};

// Keeps the windows in maps keyed by the address of their module. The functions that show
// something make the window object on first use, while those that refresh, close or query look it
// up and do nothing if there is none. The Forget functions erase the entry and with it the window.
// They have to be called before the module is gone, because the windows refer to it and a later
// module could get the same address.
class PluvetUiWindows : public pluvet::PluvetWindows {
public:
    bool OpenDecoderWindow(CVyrDecoder& decoder) override {
        // The index operator adds an empty entry for a new decoder, which is filled right away. A
        // window that was closed keeps its object and is opened again.
        auto& window = m_decoderWindows[&decoder];
        if (!window)
            window = std::make_unique<CVyrDecoderWnd>(decoder);
        return window->Open();
    }
    void RefreshDecoderWindow(CVyrDecoder& decoder) override {
        if (CVyrDecoderWnd* window = DecoderWindow(decoder))
            window->ShowTexts();
    }
    // A decoder can have two windows, its own and the command tester, and both refer to it.
    void ForgetDecoder(CVyrDecoder& decoder) override {
        m_decoderWindows.erase(&decoder);
        m_testers.erase(&decoder);
    }
    // The id of the first entry serves as the base of a range, and the replaced entry gets base +
    // 1. With a first id of 1000 it becomes 1001.
    void ReplaceFirstMenuEntry(CMenu* menu, CString const& text, bool checked) override {
        UINT const base = menu->GetMenuItemID(0);
        menu->ModifyMenu(0, MF_BYPOSITION | MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), base + 1, text);
    }

    void AppendMenuEntry(CMenu* menu, int entry, CString const& text, bool checked) override {
        // Expects that ReplaceFirstMenuEntry has run once, as the first entry then has base + 1
        // and subtracting 1 gives the base back. After the example above, entry 2 gets 1001 - 1 +
        // 2 = 1002. Entry 1 is the number the replaced one already has.
        UINT const base = menu->GetMenuItemID(0) - 1;
        menu->AppendMenu(MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), base + static_cast<UINT>(entry), text);
    }

    bool ShowCentreWindow(CCommandCenter& centre, CentreWindow window) override {
        // Makes the objects of all four windows if the centre has none yet, even though just one
        // is opened.
        PluvetUiCentreWindows& windows = Centre(centre);
        switch (window) {
        case CentreWindow::Settings: return windows.settings.Open();
        case CentreWindow::ManualControl: return windows.manual.Show();
        case CentreWindow::CourseDisplay:
            windows.course.Open();
            // The title is set on every call, so it is current when the window was already open,
            // but only if there is a window to carry it.
            if (windows.course.IsWindow())
                windows.course.SetWindowText(centre.CourseDisplayTitle());
            return windows.course.Opened();
        case CentreWindow::DurationCheck: windows.duration.Open(); return windows.duration.Opened();
        }
        return false;
    }
    void CloseCentreWindow(CCommandCenter& centre, CentreWindow window) override {
        // Looks up without creating: a centre that never showed a window has nothing to close.
        PluvetUiCentreWindows* windows = FoundCentre(centre);
        if (windows == nullptr)
            return;
        switch (window) {
        case CentreWindow::Settings: windows->settings.Close(); break;
        case CentreWindow::ManualControl: windows->manual.Close(); break;
        case CentreWindow::CourseDisplay: windows->course.Close(); break;
        case CentreWindow::DurationCheck: windows->duration.Close(); break;
        }
    }
    bool CentreWindowShown(CCommandCenter& centre, CentreWindow window) override {
        // An existing object does not mean an open window, since all four are made together; so
        // the particular window is asked as well.
        PluvetUiCentreWindows* windows = FoundCentre(centre);
        if (windows == nullptr)
            return false;
        switch (window) {
        case CentreWindow::Settings: return windows->settings.IsWindow() != FALSE;
        case CentreWindow::ManualControl: return windows->manual.Shown();
        case CentreWindow::CourseDisplay: return windows->course.Opened();
        case CentreWindow::DurationCheck: return windows->duration.Opened();
        }
        return false;
    }
    // Hands the centre's present state to the manual control and the course display. The hint
    // concerns only the manual control. The settings window receives its log lines separately
    // through CentreLogLineAdded.
    void RefreshCentreWindows(CCommandCenter& centre, int hint) override {
        PluvetUiCentreWindows* windows = FoundCentre(centre);
        if (windows == nullptr)
            return;
        windows->manual.Refresh(hint);
        windows->course.SetType(centre.TypeName());
        windows->course.SetReady(centre.Inserted());
        windows->course.SetStep(centre.CurrentMode());
        windows->course.SetMeasuring(centre.Measuring());
    }
    void CentreLogLineAdded(CCommandCenter& centre, CString const& line) override {
        // A line that arrives before the centre's window objects exist is not kept here for later.
        if (PluvetUiCentreWindows* windows = FoundCentre(centre))
            windows->settings.AddLogLine(line);
    }
    void ForgetCentre(CCommandCenter& centre) override { m_centreWindows.erase(&centre); }

    bool ShowAutoModeWindow(CAutoModeController& controller) override {
        return Window(m_autoModeWindows, controller).Open();
    }
    void RefreshAutoModeWindow(CAutoModeController& controller, bool runChanged) override {
        if (CAutoModeControllerDlg* window = Found(m_autoModeWindows, controller)) {
            // The menu for adding is rebuilt only when the run has changed; the contents are
            // refilled in either case.
            if (runChanged)
                window->BuildAddMenu();
            window->Refill();
        }
    }
    void ForgetAutoModeController(CAutoModeController& controller) override { m_autoModeWindows.erase(&controller); }

    bool ShowPlaybackWindow(CPlaybackDecoder& decoder) override { return Window(m_playbackWindows, decoder).Open(); }
    bool PlaybackWindowShown(CPlaybackDecoder& decoder) override {
        CPlaybackDecoderWnd* window = Found(m_playbackWindows, decoder);
        // Both tests are needed, as the object stays in the map after its window was closed.
        return window != nullptr && window->IsWindow();
    }
    void RefreshPlaybackWindow(CPlaybackDecoder& decoder) override {
        if (CPlaybackDecoderWnd* window = Found(m_playbackWindows, decoder))
            window->Fill();
    }
    void ForgetPlaybackDecoder(CPlaybackDecoder& decoder) override { m_playbackWindows.erase(&decoder); }

    bool ShowBarcodeWindow(CBarcodeScannerDecoder& decoder) override {
        return Window(m_barcodeWindows, decoder).Open();
    }
    void ShowUserInfoPicture(CBarcodeScannerDecoder& decoder, CString const& title, CString const& picture) override {
        auto& window = m_userInfoWindows[&decoder];
        if (!window)
            window = std::make_unique<CShowUserInfo>();
        // A picture still on the screen is closed first, then the title is set, and then the new
        // picture is shown, so that the title belongs to it.
        window->FensterSchliessen();
        window->SetDialogTitle(title);
        window->AufDenSchirm(picture);
    }
    void CloseUserInfoPicture(CBarcodeScannerDecoder& decoder) override {
        if (CShowUserInfo* window = Found(m_userInfoWindows, decoder))
            window->FensterSchliessen();
    }
    // The scanner's own window and its picture window are kept in separate maps, so both entries
    // have to go.
    void ForgetBarcodeDecoder(CBarcodeScannerDecoder& decoder) override {
        m_barcodeWindows.erase(&decoder);
        m_userInfoWindows.erase(&decoder);
    }

    bool ShowRemoteControlWindow(CVyrDecoderRemoteControl& decoder) override {
        return Window(m_remoteWindows, decoder).Open();
    }
    void RemoteControlLogLineAdded(CVyrDecoderRemoteControl& decoder, CString const& line) override {
        if (CRemoteControlLogWnd* window = Found(m_remoteWindows, decoder))
            window->AddLine(line);
    }
    void ForgetRemoteControl(CVyrDecoderRemoteControl& decoder) override { m_remoteWindows.erase(&decoder); }

    // The window of the decoder's class: the type window or a master-wheel window.
    bool ShowTypeDecoderWindow(CTypeDecoderModule& decoder) override {
        // The class of the window depends on the decoder, so a factory makes it instead of the
        // Window template, which makes one fixed class.
        auto& window = m_typeWindows[&decoder];
        if (!window)
            window = MakeTypeDecoderWindow(decoder);
        return window->Open();
    }
    void RefreshTypeDecoderWindow(CTypeDecoderModule& decoder) override {
        if (CTypeDecoderWnd* window = Found(m_typeWindows, decoder))
            window->Fill();
    }
    void ForgetTypeDecoder(CTypeDecoderModule& decoder) override { m_typeWindows.erase(&decoder); }

    bool ShowWheelsDecoderWindow(CWheelsDecoder& decoder) override { return Window(m_wheelsWindows, decoder).Open(); }
    void ForgetWheelsDecoder(CWheelsDecoder& decoder) override { m_wheelsWindows.erase(&decoder); }

    // The factory may return null for a module without a window. The empty entry then stays in the
    // map, the result is false, and the next call asks the factory again.
    bool ShowDialectWindow(CModule& module) override {
        auto& window = m_dialectWindows[&module];
        if (!window)
            window = MakeDialectWindow(module);
        return window != nullptr && window->Open();
    }
    bool DialectWindowShown(CModule& module) override {
        CDialectWnd* window = Found(m_dialectWindows, module);
        return window != nullptr && window->IsWindow();
    }
    void RefreshDialectWindow(CModule& module) override {
        if (CDialectWnd* window = Found(m_dialectWindows, module))
            window->Refresh();
    }
    void DialectReplyChanged(CModule& module) override {
        if (CDialectWnd* window = Found(m_dialectWindows, module))
            window->ReplyChanged();
    }
    void CloseDialectWindow(CModule& module) override {
        if (CDialectWnd* window = Found(m_dialectWindows, module))
            window->Close();
    }
    void ForgetDialect(CModule& module) override { m_dialectWindows.erase(&module); }
    bool ShowCommandTester(CVyrDecoder& decoder) override { return Window(m_testers, decoder).OpenTester(); }
    // Returns true once the window has been shown and left again, however the user left it. It
    // returns false without showing anything if the module has no window or its window is already
    // open, since one dialog object can have only one window at a time.
    bool RunDialectWindowModal(CModule& module) override {
        auto& window = m_dialectWindows[&module];
        if (!window)
            window = MakeDialectWindow(module);
        if (window == nullptr || window->IsWindow())
            return false;
        window->DoModal();
        return true;
    }

    template <class Wnd, class Module>
    static Wnd* Found(std::map<Module*, std::unique_ptr<Wnd>>& windows, Module& module) {
        auto const found = windows.find(&module);
        return found == windows.end() ? nullptr : found->second.get();
    }
    template <class Wnd, class Module>
    static Wnd& Window(std::map<Module*, std::unique_ptr<Wnd>>& windows, Module& module) {
        auto& window = windows[&module];
        if (!window)
            window = std::make_unique<Wnd>(module);
        return *window;
    }

    PluvetUiCentreWindows* FoundCentre(CCommandCenter& centre) {
        auto const found = m_centreWindows.find(&centre);
        return found == m_centreWindows.end() ? nullptr : found->second.get();
    }
    PluvetUiCentreWindows& Centre(CCommandCenter& centre) {
        auto& windows = m_centreWindows[&centre];
        if (!windows)
            windows = std::make_unique<PluvetUiCentreWindows>(centre);
        return *windows;
    }

    CVyrDecoderWnd* DecoderWindow(CVyrDecoder& decoder) {
        auto const found = m_decoderWindows.find(&decoder);
        return found == m_decoderWindows.end() ? nullptr : found->second.get();
    }

private:
    std::map<CVyrDecoder*, std::unique_ptr<CVyrDecoderWnd>> m_decoderWindows;
    std::map<CCommandCenter*, std::unique_ptr<PluvetUiCentreWindows>> m_centreWindows;

public:
    // Public, unlike the two maps above, because the access functions at the end of the file pass
    // these maps to Found themselves.
    std::map<CAutoModeController*, std::unique_ptr<CAutoModeControllerDlg>> m_autoModeWindows;
    std::map<CPlaybackDecoder*, std::unique_ptr<CPlaybackDecoderWnd>> m_playbackWindows;
    std::map<CBarcodeScannerDecoder*, std::unique_ptr<CBarcodeScannerDecoderDlg>> m_barcodeWindows;
    std::map<CBarcodeScannerDecoder*, std::unique_ptr<CShowUserInfo>> m_userInfoWindows;
    std::map<CVyrDecoderRemoteControl*, std::unique_ptr<CRemoteControlLogWnd>> m_remoteWindows;
    std::map<CTypeDecoderModule*, std::unique_ptr<CTypeDecoderWnd>> m_typeWindows;
    std::map<CWheelsDecoder*, std::unique_ptr<CWheelsDecoderDlg>> m_wheelsWindows;
    std::map<CModule*, std::unique_ptr<CDialectWnd>> m_dialectWindows;
    std::map<CVyrDecoder*, std::unique_ptr<CDecoderCommandTester>> m_testers;
};

// Owns the one PluvetUiWindows object and registers it as the plug-in's window hook. As the last
// object here it is constructed after the lamp images and destroyed before them, so the windows go
// while their images are still registered.
platform::HookRegistration<
    PluvetUiWindows,
    platform::HookFunctions<pluvet::PluvetWindows, pluvet::RegisterPluvetWindows, pluvet::GetPluvetWindows>>
    g_pluvetUiRegistration;

}  // namespace

// This and the functions below return a window object that already exists, or null, and do not
// create one. The pointer remains owned by the hook's maps and is valid until the module is
// forgotten. It says nothing about whether the window is open.
CVyrDecoderWnd* VyrDecoderWindow(CVyrDecoder& decoder) { return g_pluvetUiRegistration.Hook().DecoderWindow(decoder); }

CCommandCenterSettingsWnd* CentreSettingsWindow(CCommandCenter& centre) {
    auto* windows = g_pluvetUiRegistration.Hook().FoundCentre(centre);
    // The windows of a centre are members of one object, so they exist or are missing together,
    // and the pointer may belong to a window that was never opened.
    return windows != nullptr ? &windows->settings : nullptr;
}

CCommandCenterManualControl* CentreManualControl(CCommandCenter& centre) {
    auto* windows = g_pluvetUiRegistration.Hook().FoundCentre(centre);
    return windows != nullptr ? &windows->manual : nullptr;
}

CMeasureCourseDisplay* CentreCourseDisplay(CCommandCenter& centre) {
    auto* windows = g_pluvetUiRegistration.Hook().FoundCentre(centre);
    return windows != nullptr ? &windows->course : nullptr;
}

CAutoModeControllerDlg* AutoModeWindow(CAutoModeController& controller) {
    return PluvetUiWindows::Found(g_pluvetUiRegistration.Hook().m_autoModeWindows, controller);
}

CPlaybackDecoderWnd* PlaybackWindow(CPlaybackDecoder& decoder) {
    return PluvetUiWindows::Found(g_pluvetUiRegistration.Hook().m_playbackWindows, decoder);
}

CBarcodeScannerDecoderDlg* BarcodeScannerWindow(CBarcodeScannerDecoder& decoder) {
    return PluvetUiWindows::Found(g_pluvetUiRegistration.Hook().m_barcodeWindows, decoder);
}

CShowUserInfo* BarcodeUserInfoWindow(CBarcodeScannerDecoder& decoder) {
    return PluvetUiWindows::Found(g_pluvetUiRegistration.Hook().m_userInfoWindows, decoder);
}

CRemoteControlLogWnd* RemoteControlLogWindow(CVyrDecoderRemoteControl& decoder) {
    return PluvetUiWindows::Found(g_pluvetUiRegistration.Hook().m_remoteWindows, decoder);
}

CTypeDecoderWnd* TypeDecoderWindow(CTypeDecoderModule& decoder) {
    return PluvetUiWindows::Found(g_pluvetUiRegistration.Hook().m_typeWindows, decoder);
}

CWheelsDecoderDlg* WheelsDecoderWindow(CWheelsDecoder& decoder) {
    return PluvetUiWindows::Found(g_pluvetUiRegistration.Hook().m_wheelsWindows, decoder);
}

CPruefzeitUeberwachungDlg* CentreDurationCheck(CCommandCenter& centre) {
    auto* windows = g_pluvetUiRegistration.Hook().FoundCentre(centre);
    return windows != nullptr ? &windows->duration : nullptr;
}

CDialectWnd* DialectWindow(CModule& module) {
    return PluvetUiWindows::Found(g_pluvetUiRegistration.Hook().m_dialectWindows, module);
}

CDecoderCommandTester* CommandTesterWindow(CVyrDecoder& decoder) {
    return PluvetUiWindows::Found(g_pluvetUiRegistration.Hook().m_testers, decoder);
}
