#pragma once
// The hook through which the plug-in's window library (PluvetUi) shows the windows of the
// windowless modules: the decoders', the command centre's, the controllers' and the dialects'
// windows and context-menu entries. PluvetUi registers its implementation when it loads; the
// plug-in links it, so loading the plug-in brings the windows. Without one, opening a window
// reports on the output window and does nothing. Main thread only.

#include "platform/core/CString.h"

#include "command-centre/PluvetEngineExport.h"

class CAutoModeController;
class CBarcodeScannerDecoder;
class CCommandCenter;
class CPlaybackDecoder;
class CTypeDecoderModule;
class CVyrDecoderRemoteControl;
class CWheelsDecoder;
class CMenu;
class CModule;
class CVyrDecoder;

namespace pluvet {

class PLUVETENGINE_EXPORT PluvetWindows {
public:
    virtual ~PluvetWindows() = default;

    // Shows the decoder's window, or brings it forward; false when it could not be made.
    virtual bool OpenDecoderWindow(CVyrDecoder& decoder) = 0;
    // The decoder's last command and answer into its window, when open.
    virtual void RefreshDecoderWindow(CVyrDecoder& decoder) = 0;
    // The decoder ends: its window goes with it.
    virtual void ForgetDecoder(CVyrDecoder& decoder) = 0;
    // The first item of a module's context menu (the placeholder with the module's base id)
    // becomes the entry `text` with the base id + 1, checked or not.
    virtual void ReplaceFirstMenuEntry(CMenu* menu, CString const& text, bool checked) = 0;
    // After ReplaceFirstMenuEntry: appends the module's entry number `entry` (the base id +
    // `entry`) with `text`, checked or not.
    virtual void AppendMenuEntry(CMenu* menu, int entry, CString const& text, bool checked) = 0;

    // The command centre's windows: its settings window with the log, the manual-control window,
    // the small course display and the test-duration check.
    enum class CentreWindow {
        Settings,
        ManualControl,
        CourseDisplay,
        DurationCheck
    };
    // Shows the window, or brings it forward; false when it could not be made.
    virtual bool ShowCentreWindow(CCommandCenter& centre, CentreWindow window) = 0;
    virtual void CloseCentreWindow(CCommandCenter& centre, CentreWindow window) = 0;
    virtual bool CentreWindowShown(CCommandCenter& centre, CentreWindow window) = 0;
    // The centre's state into the manual-control window (with the hint) and the course display.
    virtual void RefreshCentreWindows(CCommandCenter& centre, int hint) = 0;
    // A line was added to the centre's log: into the settings window's list, when open.
    virtual void CentreLogLineAdded(CCommandCenter& centre, CString const& line) = 0;
    // The centre ends: its windows go with it.
    virtual void ForgetCentre(CCommandCenter& centre) = 0;

    // The automatic mode controller's window: shown or brought forward; refreshed after the
    // test run began or ended (`runChanged`) or a step was appended; gone with the controller.
    virtual bool ShowAutoModeWindow(CAutoModeController&) { return false; }
    virtual void RefreshAutoModeWindow(CAutoModeController&, bool /*runChanged*/) {}
    virtual void ForgetAutoModeController(CAutoModeController&) {}
    // The playback decoder's window, the same way; Refresh fills in state, listing and progress.
    virtual bool ShowPlaybackWindow(CPlaybackDecoder&) { return false; }
    virtual bool PlaybackWindowShown(CPlaybackDecoder&) { return false; }
    virtual void RefreshPlaybackWindow(CPlaybackDecoder&) {}
    virtual void ForgetPlaybackDecoder(CPlaybackDecoder&) {}
    // The barcode decoder's settings window, and its user-information window with a picture.
    virtual bool ShowBarcodeWindow(CBarcodeScannerDecoder&) { return false; }
    virtual void ShowUserInfoPicture(CBarcodeScannerDecoder&, CString const& /*title*/, CString const& /*picture*/) {}
    virtual void CloseUserInfoPicture(CBarcodeScannerDecoder&) {}
    virtual void ForgetBarcodeDecoder(CBarcodeScannerDecoder&) {}
    // The remote control decoder's log window; a line added to the log goes into it when open.
    virtual bool ShowRemoteControlWindow(CVyrDecoderRemoteControl&) { return false; }
    virtual void RemoteControlLogLineAdded(CVyrDecoderRemoteControl&, CString const& /*line*/) {}
    virtual void ForgetRemoteControl(CVyrDecoderRemoteControl&) {}
    // A type decoder's window (type, identification, counts or master wheels by its class).
    virtual bool ShowTypeDecoderWindow(CTypeDecoderModule&) { return false; }
    virtual void RefreshTypeDecoderWindow(CTypeDecoderModule&) {}
    virtual void ForgetTypeDecoder(CTypeDecoderModule&) {}
    // The wheels decoder's marking and severity settings.
    virtual bool ShowWheelsDecoderWindow(CWheelsDecoder&) { return false; }
    virtual void ForgetWheelsDecoder(CWheelsDecoder&) {}
    // A dialect's or small module's own window (by its class), the same way; Refresh shows the
    // module's state anew when the window is open.
    virtual bool ShowDialectWindow(CModule&) { return false; }
    virtual bool DialectWindowShown(CModule&) { return false; }
    virtual void RefreshDialectWindow(CModule&) {}
    // The module's reply changed; its open window shows it.
    virtual void DialectReplyChanged(CModule&) {}
    virtual void CloseDialectWindow(CModule&) {}
    virtual void ForgetDialect(CModule&) {}
    // The decoder's command tester: shown, or brought forward.
    virtual bool ShowCommandTester(CVyrDecoder&) { return false; }
    // The module's window run modally; false when it has none or it is open already.
    virtual bool RunDialectWindowModal(CModule&) { return false; }
};

// Registers the implementation (null removes it).
PLUVETENGINE_EXPORT void RegisterPluvetWindows(PluvetWindows* windows);
PLUVETENGINE_EXPORT PluvetWindows* GetPluvetWindows();
// The registered implementation, or null after reporting that `what` needs the window library.
PLUVETENGINE_EXPORT PluvetWindows* PluvetWindowsOrReport(wchar_t const* what);

}  // namespace pluvet
