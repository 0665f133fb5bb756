#pragma once
// The hook through which the window library (StemwoodUi) gives the file mirrors and the binary
// file reader their windows. StemwoodUi registers its implementation when it loads. Without one
// no window is made: the modules work, and a request to open a window reports on the output
// window and does nothing. Main thread only.

#include "platform/core/CString.h"

#include <memory>

#include "basic-modules/StemwoodEngineExport.h"

class CCmdUI;
class CFileReaderMDlg;
class CMirrorModule;
class CMultiMirrorModule;

namespace stemwood {

// The options of a mirror as its settings dialog shows and edits them.
struct MirrorSettings {
    int move = 0;
    CString destination;
    CString source;
    unsigned maxSize = 0;
    int reportSizeError = 0;
    int sizeErrorCode = 0;
    int deleteOldest = 0;
    CString commandName = L"-";
    unsigned commandStep = 0;
    int active = 0;
    CString mask = L"*.*";
    int newerOnly = 0;
    int deleteObsolete = 0;
    int atStart = 0;
    int atShutdown = 0;
    int ownThread = 0;
};

// The settings dialog of one mirror. The module fills `values`, `triggerSource` and
// `sizeControlsEnabled` before it opens the dialog, and reads `values` back when the dialog
// notifies it (CMirrorModule::DialogNotify).
class MirrorDialog {
public:
    virtual ~MirrorDialog() = default;
    // Shows the window (or brings it to the front) for the module; the dialog's result.
    virtual int Open(CMirrorModule& module) = 0;
    // When open: the values into the controls and the file lists refilled.
    virtual void Refresh() = 0;
    virtual bool IsOpen() const = 0;

    MirrorSettings values;
    CString triggerSource = L"-";
    bool sizeControlsEnabled = true;
};

// A module's own window (multi-mirror, file reader).
class ModuleWindow {
public:
    virtual ~ModuleWindow() = default;
    virtual void Open() = 0;
    virtual bool IsOpen() const = 0;
    // The module's data changed: the window shows them again.
    virtual void Refresh() = 0;
};

class STEMWOODENGINE_EXPORT MirrorWindows {
public:
    virtual ~MirrorWindows() = default;
    virtual std::unique_ptr<MirrorDialog> MakeMirrorDialog() = 0;
    virtual std::unique_ptr<ModuleWindow> MakeMultiMirrorWindow(CMultiMirrorModule& module) = 0;
    virtual std::unique_ptr<ModuleWindow> MakeFileReaderWindow(CFileReaderMDlg& module) = 0;
    // The check mark of a menu command.
    virtual void SetCheck(CCmdUI* command, bool checked) = 0;
};

// Registers the implementation (null removes it).
STEMWOODENGINE_EXPORT void RegisterMirrorWindows(MirrorWindows* windows);
STEMWOODENGINE_EXPORT MirrorWindows* GetMirrorWindows();
// The registered implementation, or null after reporting that `what` needs the window library.
STEMWOODENGINE_EXPORT MirrorWindows* MirrorWindowsOrReport(wchar_t const* what);

}  // namespace stemwood
