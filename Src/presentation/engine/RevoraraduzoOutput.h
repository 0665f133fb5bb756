#pragma once
// The viewer's output: reports come from any thread and are queued; the main thread takes them
// in order and shows them (the output window is not touched from the reporting thread). What a
// report's style asks for is decided here, for the frame to carry out.

#include "Bellcove/PrWin.h"

#include "platform/core/CString.h"

#include <functional>
#include <memory>

#include "presentation/RevoraraduzoEngineExport.h"

class CPrWinHelper;
class CWnd;

// What the frame does for one report's style.
struct REVORARADUZOENGINE_EXPORT RevoraraduzoOutputAction {
    bool show = false;   // bit 0x40: show the output window
    bool close = false;  // bit 0x80: close it
    bool add = false;    // the style without those bits is not 0: the text is added
    // A message box as well: 0 none, else MB_ICONINFORMATION (style 3) or MB_ICONERROR (4 and more).
    unsigned boxIcon = 0;
    bool operator==(RevoraraduzoOutputAction const&) const = default;
};
REVORARADUZOENGINE_EXPORT RevoraraduzoOutputAction RevoraraduzoOutputActionOf(int style);

class REVORARADUZOENGINE_EXPORT CRevoraraduzoOutput {
public:
    using Receiver = std::function<void(PrWin::Category category, PrWin::Style style, CString const& text)>;

    // The target window is posted `message` when the queue turns from empty to not empty (none:
    // the main thread polls).
    CRevoraraduzoOutput(CWnd* target, unsigned message);
    // Removes the handler when it is installed.
    ~CRevoraraduzoOutput();
    CRevoraraduzoOutput(CRevoraraduzoOutput const&) = delete;
    CRevoraraduzoOutput& operator=(CRevoraraduzoOutput const&) = delete;

    // The queue becomes the suite's output handler (the one before is dropped).
    void Install();
    void Uninstall();
    // Any thread.
    void Report(PrWin::Category category, PrWin::Style style, wchar_t const* text);
    // Main thread: every queued report in order; the number handed on.
    int Drain(Receiver const& receiver);

private:
    std::unique_ptr<CPrWinHelper> m_queue;
    bool m_installed = false;
};
