#pragma once
// CPlaybackDecoder drives test runs from a text file of commands: it reads the playback file into
// a command list and, while it runs, takes one command per 100 ms step on the main thread and
// issues it as a flow-control command to the centre, as a named dispatcher command, or as a raw
// line on its optional output wire "CannedSpsCommands" (to a line decoder). The list is played
// in cycles until a "Finish" command; waits, an operator's "next step" and a pending insert hold
// it. A watcher thread notices when the file is saved and has it reloaded on the main thread.
// Its window is in PluvetUi.

#include "module-framework/LifeCycleClient.h"

#include "Runcible/ThreadController.h"

#include "platform/core/CString.h"

#include "command-centre/PluvetEngineExport.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CModuleOutputWire;

class PLUVETENGINE_EXPORT CPlaybackDecoder : public CSpecialModeClient, private CThreadController {
    DECLARE_DYNCREATE(CPlaybackDecoder)
public:
    // One entry of the command list; `number` by code: mode 1 begin / -1 end, wait
    // milliseconds, message 1 wait for the operator / 0 plain / -1 close, dispatch number.
    struct Command {
        int code = 0;
        CString text;
        CString command;
        int number = 0;
    };
    enum class Parsed {
        Ignored,
        Taken,
        Syntax
    };

    // Characters of a line are read into a buffer of this size; a longer line is refused.
    static constexpr unsigned int kLineBuffer = 1000;
    static constexpr int kStepMs = 100;
    // How long an accepted insert may wait for its broadcast before the playback stops.
    static constexpr uint32_t kInsertTimeoutMs = 30000;
    static wchar_t const* const kHelpText;

    CPlaybackDecoder();
    ~CPlaybackDecoder() override;

    void Create(CString const& name, CModule* parent) override;
    long OnSpecialPostCreate() override;
    long OnSpecialShutdown() override;
    void Lookup(lookup::mode mode) override;
    void OnPopupDialog() override;
    // 1 next step, 2 break, 3 start; only in manual single step.
    void OnUserIfCommand(int command) override;

    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    // One line of a playback file into a command; `canned`: the raw-line wire is connected.
    static Parsed ParseLine(CString const& line, bool canned, Command& command);
    // Reads the file into the list; whether the list holds a command. An empty path or a file
    // that cannot be opened leaves everything as it was (the second with message 102).
    bool Load(CString const& path);
    // The 100 ms step.
    void Step();
    // The watcher's reload, on the main thread.
    void Reload();

    // The window's actions.
    void StartButton(bool running);
    void SetMode(int mode);
    void Acknowledge();
    // Opens a chosen file; false when none was chosen or it holds no command.
    bool Browse();
    bool OpenEditor() const;
    void ShowHelp();
    // OK (take the settings over and write them) and Cancel.
    void CloseWindow(bool ok);

    std::vector<Command> const& Commands() const { return m_commands; }
    bool Running() const { return m_running; }
    bool HasPosition() const { return m_position >= 0; }
    int Position() const { return m_position; }
    int StepCount() const { return m_stepCount; }
    int CompletedCycles() const { return m_cycles; }
    int Mode() const { return m_mode; }
    bool Echo() const { return m_echo != 0; }
    void SetEcho(bool echo) { m_echo = echo ? 1 : 0; }
    bool Acknowledged() const { return m_acknowledged; }
    bool InsertPending() const { return m_insertPending; }
    // 0 none, 1 timed, 2 operator; one wait for every playback decoder of the process.
    static int WaitKind();
    CString Path() const;
    CString const& Listing() const { return m_listing; }
    // Grows with every change of the listing.
    unsigned int ListingGeneration() const { return m_listingGeneration; }
    CString const& CurrentText() const { return m_currentText; }
    CString const& Parameter() const { return m_parameter; }
    void SetParameter(CString const& parameter) { m_parameter = parameter; }
    bool SettingsExpanded() const { return m_expanded; }
    void SetSettingsExpanded(bool expanded) { m_expanded = expanded; }
    // Percent of the current cycle.
    int Progress() const;
    // Lines refused as too long at the last load.
    int LongLines() const { return m_longLines; }

protected:
    // Milliseconds of the system's tick counter.
    virtual uint32_t TickCount() const;
    // The watcher's poll interval, for tests.
    int m_watchPollMs = 200;

private:
    UINT Thread() override;
    void Issue(Command const& command);
    long Flow(unsigned long code, wchar_t const* text);
    void Refresh();
    void SetCurrent(CString const& text);
    void StopRunning();
    bool StartAtFirst();
    void SetPath(CString const& path);

    std::vector<Command> m_commands;
    int m_position = -1;
    int m_stepCount = 0;
    int m_cycles = 0;
    bool m_running = false;
    int m_mode = 1;
    int m_echo = 1;
    bool m_acknowledged = false;
    bool m_insertPending = false;
    uint32_t m_insertTick = 0;
    CString m_path;
    mutable std::mutex m_pathLock;
    CString m_listing;
    unsigned int m_listingGeneration = 0;
    CString m_parameter;
    CString m_currentText;
    bool m_expanded = false;
    int m_longLines = 0;
    CModuleOutputWire* m_canned = nullptr;
    unsigned int m_callback = 0;
    bool m_watching = false;
};
