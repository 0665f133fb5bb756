#pragma once
// CVyrDecoder speaks the PLC's line protocol. A port delivers each line on the input wire
// "CommandInput" (or the dispatcher command "ProcessSerialCommand" from inside the program); the
// decoder cuts it into name and arguments, looks the name up in its command table, drives the
// command centre with the flow-control command and answers on the output wire "CommandOutput",
// in plain numbers or, in Quarn mode, in the older "<R>" syntax (a reply travels as the wire's
// data, a wide text, with its length as the number, as the ports take it). Replies that wait for the
// centre (insert, test step, measurement stop) follow at the centre's broadcast. Main thread: a
// line that a port delivers on a thread of its own is handled there at the next pass.
// Its window (PluvetUi) opens through the plug-in's window hook.

#include "command-centre/decoders/MainThreadLines.h"

#include "module-framework/LifeCycleClient.h"

#include "Dunmere/QtParamInstance.h"

#include "evaluation/ResultShop.h"

#include "platform/core/CString.h"

#include "command-centre/PluvetEngineExport.h"

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CModuleInputWire;
class CModuleOutputWire;
class CVyrDecoderPlugin;

class PLUVETENGINE_EXPORT CVyrDecoder : public CSpecialModeClient {
    DECLARE_DYNCREATE(CVyrDecoder)
public:
    using Handler = int (CVyrDecoder::*)(CString const& arguments, int parameter);
    // Arguments longer than this are cut ("Insert", "Serial", "SerialA", "InstrResult").
    static constexpr int kArgumentLimit = 999;
    // The same for "SetInfo" and "SetAddInfo".
    static constexpr int kInfoLimit = 499;

    CVyrDecoder();
    ~CVyrDecoder() override;

    void Create(CString const& name, CModule* parent) override;
    long OnSpecialPostCreate() override;
    long OnSpecialIdle() override;
    long OnSpecialFileSave() override;
    long OnSpecialShutdown() override;
    void Lookup(lookup::mode mode) override;
    // Shows the decoder's window.
    void OnPopupDialog() override;
    // "Command Test" in place of the menu's first item; entry 1 opens the command tester.
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int entry) override;

    // One line, on the main thread (a line from another thread waits for it); returns 0.
    long ProcessSerialCommand(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    // The same with the output wire detached for the line.
    long ProcessCannedCommand(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnRefreshReport(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnCommandCompleted(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    void ReplyText(CString const& text);
    void ReplyNumber(int n);
    // Offers the command to the dialects, then to the table; -1 when nobody takes it.
    int Dispatch(CString const& name, CString const& arguments);
    // The decoder's own table only, the dialects left out; -1 for a name it does not know.
    int TableCommand(CString const& name, CString const& arguments);
    // The dialects below the decoder, in module-tree order (gathered at "$PostCreate").
    std::vector<CVyrDecoderPlugin*> const& Plugins() const { return m_plugins; }
    // Name and arguments, trimmed; the whole line is the name without a ':' or with it first.
    static void SplitLine(CString const& line, CString& name, CString& arguments);

    bool QuarnMode() const { return m_quarn != 0; }
    void SetQuarnMode(bool on) { m_quarn = on ? 1 : 0; }
    void SetActive(bool active) { m_active = active; }
    bool Active() const { return m_active; }
    // Index 0 logging on, index 1 status polls left out of the log.
    int Verbose(int index) const { return m_verbose[index != 0 ? 1 : 0]; }
    void SetVerbose(int index, int value) { m_verbose[index != 0 ? 1 : 0] = value; }
    // Writes "-Verbose" (both values) and "-QuarnModus", as at file save.
    void WriteLoggingSettings();
    // Writes "-Verbose" index 1 only.
    void WriteQuietSetting();
    CString const& LastAnswer() const { return m_lastAnswer; }
    CString const& LastCommand() const { return m_lastCommand; }
    CString const& ReadyText() const { return m_readyText; }
    void SetReadyText(CString const& text) { m_readyText = text.Left(49); }
    // The codes whose completion is still to be answered, oldest first.
    std::deque<int> const& PendingCompletions() const { return m_pending; }
    bool CacheValid() const { return m_cacheValid; }
    void SetCacheValid(bool valid) { m_cacheValid = valid; }

    // Report requests of the PLC: result texts, error codes, digests. "Report" with a keyword and
    // a number; -1 (unknown command) for an empty or unknown keyword, else 1.
    int OnReport(CString const& arguments);
    // Digit count of "CodesLine" beyond which the request is refused.
    static constexpr int kCodeDigitsLimit = 99;
    // Brings the cached error codes to the test step (-1: all); the entries follow when first
    // asked for, from the same list (the codes are read again with them when it changed).
    void RefreshErrorCache(int mode);
    std::vector<CResultShop::error_entry_t> const& CachedErrors() const;
    std::vector<int> const& CachedCodes() const { return m_errorCodes; }
    // The report window's two texts, processed as the report settings say; false when no report
    // window publishes them (both then empty).
    bool BuildReportText(CString& result, CString& defects, bool& hasDefects) const;

private:
    long HandleLine(wchar_t const* text, bool transmit);
    long FlowControl(unsigned long code, void const* data, CString const& text) const;
    void InvalidateCache();
    // The shop's error count and last error time: what tells a changed list.
    std::pair<size_t, unsigned long> ShopStamp() const;
    void AddPending(int code, CString const& text = CString());
    void DropOwnPending(int code);
    void ErasePending(size_t index);
    void RefreshWindow();

    int OnStatus(CString const& arguments, int parameter);
    int OnInsert(CString const& arguments, int parameter);
    int OnSerial(CString const& arguments, int parameter);
    int OnTimestamp(CString const& arguments, int parameter);
    int OnTestProcedure(CString const& arguments, int parameter);
    int OnTestKind(CString const& arguments, int parameter);
    int OnTestProperty(CString const& arguments, int parameter);
    int OnEndOfTest(CString const& arguments, int parameter);
    int OnMilestone(CString const& arguments, int parameter);
    int OnMode(CString const& arguments, int parameter);
    int OnMeasure(CString const& arguments, int parameter);
    int OnReset(CString const& arguments, int parameter);
    int OnResult(CString const& arguments, int parameter);
    int OnSeverity(CString const& arguments, int parameter);
    int OnInstrResult(CString const& arguments, int parameter);
    int OnClearResult(CString const& arguments, int parameter);
    int OnPauseWaveRec(CString const& arguments, int parameter);
    int OnMessage(CString const& arguments, int parameter);
    int OnSetInfo(CString const& arguments, int parameter);
    int OnSetComment(CString const& arguments, int parameter);
    int OnSetExtError(CString const& arguments, int parameter);
    int OnReportEntry(CString const& arguments, int parameter);
    int OnReportDigest(CString const& arguments, int parameter);
    int OnReportCodesMode(CString const& arguments, int parameter);

    void ReplyCodeList(int mode, bool wrap);
    void ReplyCodesLine(int digits);
    void BuildReportTextOrWarn(CString& result, CString& defects, bool& hasDefects) const;
    void ReplyReportText(bool withResult);
    void ReplyReportLine(int n);
    CString ErrorTextLine(int n) const;
    CString DigestLine(CString const& format, size_t index) const;
    CString ModeText(int mode) const;

    struct Entry {
        Handler handler;
        int parameter;
    };
    std::map<std::wstring, Entry> m_table;
    std::vector<CVyrDecoderPlugin*> m_plugins;

    CModuleOutputWire* m_output = nullptr;
    bool m_transmit = true;
    CQtParamInstance m_instance;
    CResultShop* m_shop = nullptr;
    bool m_cacheValid = false;
    // The cache's test step; the entries are read on first use (most requests want the codes).
    int m_cacheMode = -1;
    mutable bool m_entriesFilled = false;
    mutable std::vector<CResultShop::error_entry_t> m_errorEntries;
    mutable std::vector<int> m_errorCodes;
    mutable std::pair<size_t, unsigned long> m_cacheStamp{0, 0};
    std::map<std::wstring, int> m_reportKeywords;
    wchar_t m_digestSeparator = L' ';
    int m_errorIterator = 0;
    int m_reportLines = 0;
    int m_errorMode = -1;
    CString m_readyText = L"Ready";
    std::deque<int> m_pending;
    // Beside each pending code: the test step a "Mode" line waits for.
    std::deque<CString> m_pendingTexts;
    CString m_lastAnswer;
    CString m_lastCommand;
    bool m_statusRequest = false;
    bool m_beforeIdle = true;
    bool m_active = true;

    // Settings.
    int m_verbose[2] = {0, 0};
    int m_quarn = 0;
    int m_reportMode = 0;
    int m_reportCut[2] = {0, 80};
    int m_reportFinalNewLine[2] = {0, 1};
    int m_reportCodeFormatOn = 0;
    CString m_reportCodeFormat = L"%d";

    // Lines from the ports' threads are handled on the main thread (last: gone first).
    pluvet::CMainThreadLines m_serialLines{*this, [this](wchar_t const* line) { HandleLine(line, true); }};
    pluvet::CMainThreadLines m_cannedLines{*this, [this](wchar_t const* line) { HandleLine(line, false); }};
};
