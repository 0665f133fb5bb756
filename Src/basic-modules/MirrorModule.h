#pragma once
// CMirrorModule keeps a destination folder supplied with the files of a source folder: one pass
// lists both folders through a file mask, copies (or moves) every source file missing in the
// destination (optionally only newer ones) and optionally deletes destination files without a
// source file. Passes start at creation, on a configured dispatcher command, on any packet of the
// input wire "Input" (or "Trigger"), on the user's request and at shutdown; with "own thread"
// the first three run on the module's worker thread. At every insert the destination's size is
// checked against a maximum.
//
// Copies are written under a temporary name in the destination and renamed, so a reader of the
// destination never sees half a file. A folder without a trailing separator gets one. Source
// names that hold a backslash (a separator where the settings come from) are refused, so no copy
// lands outside the destination. Connect commands run without a shell (platform/core/CommandLine.h
// gives the rule that splits them into arguments).
//
// Threads: settings, dialog and commands on the main thread; a pass on the thread that starts it
// or on the worker. One pass runs at a time; the dialog's values are never taken over during one.

#include "basic-modules/MirrorWindows.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "Runcible/ThreadController.h"

#include "platform/core/CString.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "basic-modules/StemwoodEngineExport.h"

class CModuleInputWire;

namespace stemwood {

// The folder with a trailing separator, of the kind the folder already uses ("/" for a folder
// written with slashes only, else "\\"); an empty folder stays empty.
STEMWOODENGINE_EXPORT CString WithTrailingSeparator(CString const& folder);

}  // namespace stemwood

class STEMWOODENGINE_EXPORT CMirrorModule : public CModule, public CCommandDispatcherClient, public CThreadController {
    DECLARE_DYNCREATE(CMirrorModule)
public:
    enum Reason : int {
        ReasonStart = 0,
        ReasonCommand = 1,
        ReasonWire = 2,
        ReasonUser = 3,
        ReasonShutdown = 4
    };
    // What the report state says was reported last.
    enum ReportState : int {
        ReportedNothing = 0,
        ReportedSource = 1,
        ReportedDestination = 2,
        ReportedCopy = 3,
        ReportedMoreCopies = 4
    };
    // Message codes of our own beside the Windows error codes.
    static constexpr int kCodeEmptyMask = -2;
    static constexpr int kCodeIdentical = -3;

    CMirrorModule();
    ~CMirrorModule() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int n) override;
    void OnUpdateUserIfCommand(int n, CCmdUI* ui) override;
    void OnDialogNotify(CDialog*, int what) override { DialogNotify(what); }

    // The dialog's hand-over: 0 takes its values (later when a pass runs), non-zero runs a pass.
    void DialogNotify(int what);
    long OnTriggerCommand(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    void StartMirroring(int reason);
    // A pass on the calling thread whatever the thread setting, as StartMirroring's own; false
    // when the module was not ready (a user request always runs).
    bool MirrorNow(int reason);
    bool IsReady() const;
    void RunConnectCommands();
    // One pass on the calling thread.
    void MirrorFiles();
    // The pending message to the output window (one line), then cleared.
    void ReportInformation();
    void LookupParams(int mode);

    // Used by the multi-mirror for its inner mirror.
    void SetOwned(bool owned) { m_owned = owned; }
    void SetFolders(CString const& source, CString const& destination);
    void SetConnectCommands(CStringA const& source, CStringA const& destination);

    // "CMirrorModule: " with the kind of the code, a blank, the subject and a line end.
    static CString FormatMirrorMessage(int code, CString const& subject);

    stemwood::MirrorSettings Settings() const;
    void SetSettings(stemwood::MirrorSettings const& settings);
    CStringA SourceConnect() const { return m_sourceConnect; }
    CStringA DestinationConnect() const { return m_destinationConnect; }
    CString const& TriggerSource() const { return m_triggerSource; }
    void SetTriggerSource(CString const& source) { m_triggerSource = source; }
    bool Owned() const { return m_owned; }
    bool Busy() const { return m_busy.load(); }
    int ReportStateNow() const { return m_reportState.load(); }
    CString PendingMessage() const;
    // Passes that got past the check for a running one.
    unsigned Passes() const { return m_passes.load(); }
    stemwood::MirrorDialog* Dialog() const { return m_dialog.get(); }
    CModuleInputWire* TriggerWire() const { return m_triggerWire; }

protected:
    UINT Thread() override;

private:
    long OnSpecialMode(unsigned long code, void const* data, wchar_t const* text, void const* userData);
    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    void ReportTargetSizeError(unsigned sizeMiB);
    void SetMessage(int code, CString const& subject);
    void RefreshDialog();
    void TakeOverDialog();
    void LookupFolder(int mode, wchar_t const* suffix, CString& member);
    void LookupCommand(int mode, wchar_t const* suffix, CStringA& member);

    std::unique_ptr<stemwood::MirrorDialog> m_dialog;
    CModuleInputWire* m_triggerWire = nullptr;
    stemwood::MirrorSettings m_settings;
    CStringA m_sourceConnect;
    CStringA m_destinationConnect;
    CString m_triggerSource = L"-";
    std::atomic<bool> m_busy{false};
    bool m_owned = false;
    std::atomic<bool> m_dialogChangePending{false};
    CString m_pendingMessage;
    std::atomic<int> m_reportState{ReportedNothing};
    std::atomic<unsigned> m_passes{0};
    // Guards the settings (passes read a copy) and the pending message.
    mutable std::mutex m_lock;
    // Scheduled main-thread calls hold it weakly: they do nothing once the module is gone.
    std::shared_ptr<CMirrorModule*> m_alive;
};
