#pragma once
// CFilePortModule: a PLC made of a text file. It plays "playback.txt" (or the configured file)
// line by line to the decoder on its "Output" wire, one command per tick: S sends, W waits
// seconds or for an answer, A waits for a given answer, X pauses; ";" lines are comments. At the
// end of the file it starts over and counts a pass. Answers on its "Input" wire end waits, and
// "#1" / "#0" pause and resume it. Lines are read up to kMaxLine characters.
// Steps run on the main thread; answers may come on any thread.

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "Runcible/CentralMessageService.h"

#include "platform/core/CString.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <istream>
#include <memory>
#include <mutex>
#include "plc-port/PlexoExport.h"

class CLittleMessageWindow;
class CModuleOutputWire;

class PLEXO_EXPORT CFilePortModule : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CFilePortModule)
public:
    static constexpr int kMaxLine = 199;
    static wchar_t const* const kHelpText;

    CFilePortModule();
    ~CFilePortModule() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int command) override;
    void OnUpdateUserIfCommand(int command, CCmdUI* ui) override;

    virtual long OnInput(unsigned long length, void const* data, wchar_t const* text, void const* extra);
    long OnSpecialMode(unsigned long mode, void const* data, wchar_t const* text, void const* extra);
    long OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*);
    long OnTick(unsigned long, void const* data, wchar_t const*, void const*);

    bool Start();
    void Stop();
    void SetPaused(bool paused);
    void Send(CString const& text);
    void SetTickPeriod(int milliseconds);
    int TickPeriod() const { return m_tickPeriod; }
    void LookupParams(int mode);
    // One step of the playback.
    void Step();
    // Opens the playback file in the user's editor ($VISUAL, else xdg-open); false when none starts.
    bool EditFile() const;

    bool Playing() const { return m_playing; }
    bool Paused() const;
    int PassCount() const { return m_passCount; }
    CString const& CurrentCommand() const { return m_currentCommand; }
    CString ElapsedText() const;

    // The next line of a playback file without its line end, cut at kMaxLine characters (`cut`
    // tells); false at the end of the file.
    static bool ReadPlaybackLine(std::istream& file, CString& line, bool& cut);
    // The command letter of a line (the wait alias's letter read as 'W') and its argument: from
    // the separator after the first word up to the first CR or LF.
    static wchar_t ParsePlaybackLine(CString const& line, CString const& waitAlias, CString& argument);

    CString m_fileName = L"playback.txt";
    CString m_waitAlias = L"W";
    int m_trace = 0;

protected:
    // Milliseconds of the system's tick counter.
    virtual uint32_t TickCount() const;

private:
    // The next line of the file, cut at kMaxLine characters; false at its end.
    bool ReadLine(CString& line);
    bool NextCommandLine(CString& line);
    void StartTicking();
    void StopTicking();

    std::unique_ptr<CLittleMessageWindow> m_tickWindow;
    int m_tickPeriod = 100;
    CModuleOutputWire* m_output = nullptr;
    std::ifstream m_file;
    bool m_playing = false;
    int m_passCount = 0;
    int64_t m_startTime = 0;
    unsigned int m_regularCallback = 0;
    uint32_t m_waitStart = 0;
    uint32_t m_waitLength = 0;
    CString m_currentCommand;
    bool m_commandSincePass = false;
    CCentralMessageService m_messageService;

    // Shared with the answer path.
    mutable std::mutex m_answerLock;
    bool m_paused = false;
    bool m_waitingForAnswer = false;
    bool m_answered = false;
    CString m_expectedAnswer;
    // The answers that came since the last send while nothing waited, for a later "A" line.
    static constexpr size_t kKeptAnswers = 32;
    std::deque<CString> m_answersSinceSend;
};
