/*
 * Translates the texts of flow-control code 13 into pairs of sequencer commands and closes the
 * ratio test when its end is acknowledged. OnCommand sends the pair and returns without waiting
 * for the sequencer. The receipt methods then recognise the plug-in's commands by name. The final
 * receipt of TestFinished does the closing work: it announces the end, refreshes the report and
 * passes on the verdict drawn from the result shop.
 */
#include "command-centre/plugins/RatioPlugin.h"

#include "command-centre/centre/CommandCenter.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "evaluation/CommandCenterServer.h"
#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "Runcible/SystemControlState.h"

#include "Bellcove/PrWin.h"

IMPLEMENT_DYNCREATE(CCommandCenterPluginRatio, CCommandCenterPlugin)

namespace {

constexpr unsigned int kPaneShift = 32776;

}  // namespace

bool CCommandCenterPluginRatio::OnCommand(int code, void const*, wchar_t const* text, long* result) {
    CCommandCenter* centre = CommandCenter();
    if (code != 13 || centre == nullptr || !centre->Inserted())
        return false;
    CString const command = text != nullptr ? text : L"";
    using Machine = CRatioTestMachine;
    struct Sequence {
        wchar_t const* text;
        wchar_t const* first;
        long firstArg;
        wchar_t const* second;
        long secondArg;
        bool secondFirstReceipt;
        wchar_t const* pane;
    };
    // Both starts cancel first, so "Ratio" sends TestCancelled with 4 and then StartRatioTest with
    // 1. "Finished" reports the end, goes to Intermediate and posts an empty pane text. The
    // comparison is exact, so a text with different case or added blanks matches no row.
    static Sequence const sequences[] = {
        {L"Ratio", Machine::TestCancelled, 4, Machine::StartRatioTest, 1, true, L"Ratio"},
        {L"Diff", Machine::TestCancelled, 4, Machine::StartDifferentialTest, 2, true, L"Diff"},
        {L"Finished", Machine::TestFinished, 3, Machine::Intermediate, 0, false, L""},
    };
    bool matched = false;
    for (Sequence const& sequence : sequences) {
        if (command != sequence.text)
            continue;
        matched = true;
        centre->SendSequencerCommand(CControlSequencerCommand(sequence.first, sequence.firstArg, -1),
                                     &CCommandCenter::OnPluginFinalReceipt, nullptr);
        // Sent after the first command, since a test must be cancelled or finished before the next
        // state is requested. The two starts also ask for a first receipt; Intermediate asks for
        // the final one alone.
        centre->SendSequencerCommand(CControlSequencerCommand(sequence.second, sequence.secondArg, -1),
                                     &CCommandCenter::OnPluginFinalReceipt,
                                     sequence.secondFirstReceipt ? &CCommandCenter::OnPluginFirstReceipt : nullptr);
        StatusBarInfo::PostStatusBarInfo(kPaneShift, sequence.pane, 0);
        break;
    }
    if (centre->VerboseSetting(0) == 1)
        PrWin::Output(PrWin::CatCommunication, L"MCC+ Ratio/Diff: %s\n", command.GetString());
    // An unknown text still counts as handled, because the method returns true, but it sends
    // nothing and leaves the caller's result as it was.
    if (matched)
        *result = 1;
    return true;
}

// Intermediate is missing from the names here and in OnFinalReceipt, so both answer false for its
// receipt.
bool CCommandCenterPluginRatio::OnFirstReceipt(CControlSequencerCommand const& command) {
    CString const& name = command.Command();
    return name == CRatioTestMachine::StartRatioTest || name == CRatioTestMachine::StartDifferentialTest ||
           name == CRatioTestMachine::TestCancelled || name == CRatioTestMachine::TestFinished;
}

bool CCommandCenterPluginRatio::OnFinalReceipt(CControlSequencerCommand const& command) {
    CString const& name = command.Command();
    // Starting or cancelling needs no further work, so these receipts are claimed at once.
    // Dropping a name here would make its receipt fall through to the false return below.
    if (name == CRatioTestMachine::StartRatioTest || name == CRatioTestMachine::StartDifferentialTest ||
        name == CRatioTestMachine::TestCancelled)
        return true;
    CCommandCenter* centre = CommandCenter();
    if (name != CRatioTestMachine::TestFinished || centre == nullptr)
        return false;
    // The mode is read once, so the message, the measure-finished command, the report and the
    // error filter below all refer to the same one.
    int const mode = centre->CurrentMode();
    CCommandCenterServer::Server().Message(QEval::se_end_ratiotest, _variant_t(static_cast<long>(mode)));
    if (CCommandDispatcher* dispatcher = centre->CommandDispatcher())
        dispatcher->ProcessCommand(mcMeasureFinished, static_cast<unsigned long>(mode), nullptr, nullptr);
    centre->RefreshReport(mode, 13);
    // One matching error is enough to fail. In mode 2 an entry with key parts 2 and
    // kDiffInstrument gives 0, while the same instrument under mode 1 is ignored. With no matching
    // entry, or no shop, the verdict stays at passed.
    bool passed = true;
    if (CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1))
        for (auto const& [key, error] : shop->ErrorList())
            if (key.part[0] == mode && (key.part[1] == kRatioInstrument || key.part[1] == kDiffInstrument)) {
                passed = false;
                break;
            }
    // The verdict travels as the command's number, 1 for passed and 0 for failed, and goes out
    // last, after the report has been refreshed.
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->ProcessCommand(L"CC-RatioTest-R\u00fcckruf", passed ? 1 : 0, nullptr, L"RatioTestFinished");
    return true;
}
