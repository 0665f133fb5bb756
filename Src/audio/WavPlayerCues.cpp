// The replayed test run: the Insert, Remove and Reset steps and the recorded cue points, issued
// as flow-control commands on the main thread.

#include "audio/WavPlayer.h"

#include "module-framework/CommandNames.h"

#include "Dunmere/QtParamInstance.h"

#include "Runcible/SystemControlState.h"

#include "Bellcove/PrWin.h"

namespace {

// The bench and type texts of the Insert step fit a buffer of 200 characters.
constexpr int kInsertTextLength = 199;

}  // namespace

// A special step wins over the cue, so cue may be null for Insert, Remove and Reset. Slot 0 of
// m_kinds enables those three steps together; slots 1 to 5 enable the recorded kinds one by one. A
// disabled step returns before it logs or sends anything.
void CWavPlayerModuleT::ExecuteCuePoint(AudioFile::CuePointInfo const* cue, int special) {
    bool const log = m_options.logCuePoints != 0;
    if (special == cueInsert) {
        if (!m_kinds[0])
            return;
        // The start control stays disabled while the commands below go out and is enabled again
        // after the last one. A return added in between would leave it disabled.
        sondrel::WavPlayerWindows* const windows = sondrel::GetWavPlayerWindows();
        if (windows != nullptr)
            windows->EnableStart(*this, false);
        if (log)
            PrWin::Output(PrWin::CatDebugging, L"00000 ms (0000000): Executing Cue Point 'Insert'\n");
        Options const& o = m_options;
        // With the override on, the bench command goes out in any case, and an empty override text
        // falls back to the file's bench. Without it, a file that names no bench sends no command
        // 19.
        if (o.benchOverride)
            FlowCommand(19, 0, (o.benchText.IsEmpty() ? m_infoFile.Testbench() : o.benchText.Left(kInsertTextLength)));
        else if (!m_infoFile.Testbench().IsEmpty())
            FlowCommand(19, 0, m_infoFile.Testbench());
        CString const type =
            o.typeOverride && !o.typeText.IsEmpty() ? o.typeText.Left(kInsertTextLength) : m_infoFile.TypeName();
        FlowCommand(1, 3, type);
        // Unlike the bench, an empty serial override does not fall back to the file: no command 8
        // is sent at all.
        if (!o.serialOverride)
            FlowCommand(8, 0, m_infoFile.SerialNr());
        else if (!o.serialText.IsEmpty())
            FlowCommand(8, 0, o.serialText);
        if (o.timestampOverride)
            FlowCommand(9, 0, o.timestampText.IsEmpty() ? m_infoFile.Timestamp() : o.timestampText);
        m_inserted = true;
        if (windows != nullptr)
            windows->EnableStart(*this, true);
        return;
    }
    if (special == cueRemove) {
        if (!m_kinds[0])
            return;
        // Remove has no cue of its own, so the log shows the end of the recording as its position.
        if (log)
            PrWin::Output(PrWin::CatDebugging, L"%05d ms (%07d): Executing Cue Point 'Remove'\n",
                          int(m_infoFile.AudioLength()), int(m_infoFile.NumSamplesPerChannel()));
        FlowCommand(2, 0, nullptr);
        m_inserted = false;
        return;
    }
    if (special == cueReset) {
        if (!m_kinds[0])
            return;
        if (log)
            PrWin::Output(PrWin::CatDebugging, L"xxxxx: Executing Cue Point 'Reset'\n");
        FlowCommand(7, 0, nullptr);
        m_inserted = false;
        return;
    }
    // The range test must come before the index into m_kinds. Kind 0 is refused here because its
    // slot belongs to the special steps.
    if (cue == nullptr || cue->m_kind < 1 || cue->m_kind > 5 || !m_kinds[size_t(cue->m_kind)])
        return;
    int const ms = int(m_infoFile.SampleTime(cue->m_sample));
    int const sample = int(cue->m_sample);
    int const value = cue->m_param;
    switch (cue->m_kind) {
    case 1: {
        CQtParamInstance parameters;
        // An unknown mode may have no name; the null becomes an empty string, and the command
        // still carries the number.
        wchar_t const* name = parameters.ModeName(value);
        CString const modeName = name != nullptr ? CString(name) : CString();
        if (log)
            PrWin::Output(PrWin::CatDebugging, L"%05d ms (%07d): Executing Cue Point 'Mode' %d %s\n", ms, sample, value,
                          modeName.GetString());
        FlowCommand(3, value, modeName);
        break;
    }
    case 2:
        if (log)
            PrWin::Output(PrWin::CatDebugging, L"%05d ms (%07d): Executing Cue Point 'Measure' %d\n", ms, sample,
                          value);
        // Values 0 and 3 send command 5, values 1 and 4 send command 4, and the rest, such as 2,
        // send 16.
        FlowCommand(value == 0 || value == 3 ? 5 : value == 1 || value == 4 ? 4 : 16, 0, nullptr);
        break;
    case 3: {
        if (log)
            PrWin::Output(PrWin::CatDebugging, L"%05d ms (%07d): Executing Cue Point 'Ratio/Diff' %d\n", ms, sample,
                          value);
        wchar_t const* text = value == 1 ? L"Ratio" : value == 2 ? L"Diff" : value == 3 ? L"Finished" : L"---";
        FlowCommand(13, 0, text);
        break;
    }
    case 4:
        if (log)
            PrWin::Output(PrWin::CatDebugging, L"%05d ms (%07d): Executing Cue Point 'SGW/EGW'  %s %d %d\n", ms, sample,
                          CSgwEgwMachine::IsSGW(value) ? CSgwEgwMachine::SgwText : CSgwEgwMachine::EgwText,
                          CSgwEgwMachine::PhysMode1FromCode(value), CSgwEgwMachine::PhysMode2FromCode(value));
        // The code is passed on undivided; only the log line splits it into its two modes.
        FlowCommand(14, value, L"Replay SGW/EGW");
        break;
    case 5:
        if (log)
            PrWin::Output(PrWin::CatDebugging, L"%05d ms (%07d): Executing Cue Point 'Cut mark' %d\n", ms, sample,
                          value);
        FlowCommand(21, value, L"");
        break;
    default: break;
    }
}
