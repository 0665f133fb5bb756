// Lines that reach a module on another thread are handled on the main thread, in the order they
// came; a module that is gone handles nothing more.

#include "SeaTestSupport.h"

#include "DecoderRig.h"

#include "command-centre/decoders/MainThreadLines.h"
#include "command-centre/decoders/VyrDecoderRemoteControl.h"
#include "command-centre/drivers/BarcodeScannerDecoder.h"
#include "command-centre/drivers/ExtResultString.h"
#include "command-centre/type-decoders/TypeDecoders.h"

#include "Bellcove/SeaBase.h"

#include "module-framework/Module.h"

#include "Runcible/CentralMessageService.h"

#include "platform/core/Thread.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using platform::testing::PumpUntil;

// Records each line with the thread that ran the handler: IsMainThread is asked inside the lambda,
// not at Take, so a line taken on the port's thread but handled later still counts as main. The
// lambda keeps this, so the object must stay in place for as long as the lines object that holds
// the handler.
struct Handled {
    std::vector<std::pair<std::wstring, bool>> lines;  // text, on the main thread
    std::function<void(wchar_t const*)> Handler() {
        return [this](wchar_t const* line) {
            // A std::wstring can't be built from a null pointer, so a null line is recorded as
            // readable text.
            lines.emplace_back(line != nullptr ? line : L"(null)", platform::IsMainThread());
        };
    }
};

// The service is declared before the owner, so it exists when the owner is created and is
// destroyed after it.
class MainThreadLines : public ::testing::Test {
protected:
    // The module has a name and no parent; the name is what a report about its lines begins with.
    MainThreadLines() { owner.Create(L"Decoder", nullptr); }
    CCentralMessageService service;
    CModule owner;
    Handled handled;
};

// Covers three states of the queue: filled from another thread, joined by a main thread line, and
// empty again.
TEST_F(MainThreadLines, LinesFromAnotherThreadAreHandledOnTheMainThreadInOrder) {
    pluvet::CMainThreadLines lines(owner, handled.Handler());
    // Take runs on this second thread, so the handler must not run here.
    std::thread port([&] {
        for (wchar_t const* line : {L"Insert: A", L"Mode: 1", L"Measure: On"})
            lines.Take(line);
    });
    // Handled has no lock. Joining first ends the port's thread before the vector is read, and
    // since nothing has been pumped yet, the empty result doesn't depend on timing.
    port.join();
    EXPECT_TRUE(handled.lines.empty()) << "nothing before the main thread's next pass";
    EXPECT_EQ(lines.Waiting(), 3u);
    // A line of the main thread waits behind them.
    lines.Take(L"Status");
    // Had Take handled "Status" directly because it was called on the main thread, it would have
    // overtaken the three waiting lines.
    EXPECT_TRUE(handled.lines.empty());
    ASSERT_TRUE(PumpUntil([&] { return handled.lines.size() == 4; }));
    using Line = std::pair<std::wstring, bool>;
    EXPECT_EQ(handled.lines,
              (std::vector<Line>{{L"Insert: A", true}, {L"Mode: 1", true}, {L"Measure: On", true}, {L"Status", true}}));
    // With none waiting the main thread's line is handled at once.
    lines.Take(L"Remove");
    // There is no pump between Take and this check, so the fifth entry proves a direct call.
    ASSERT_EQ(handled.lines.size(), 5u);
    EXPECT_EQ(handled.lines.back(), Line(L"Remove", true));
    EXPECT_EQ(lines.Waiting(), 0u);
}

TEST_F(MainThreadLines, AModuleThatIsGoneHandlesNothingMore) {
    // Held by pointer so that the test can end its life while a line is still waiting.
    auto lines = std::make_unique<pluvet::CMainThreadLines>(owner, handled.Handler());
    std::thread port([&] { lines->Take(L"Insert: A"); });
    port.join();
    lines.reset();
    // The condition is never true, so the loop pumps for the full 200 ms and gives a late delivery
    // time to show up. The result is ignored because it can't be true.
    PumpUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(handled.lines.empty());
}

// Every module that takes a port's lines: a line from the port's thread changes nothing until
// the main thread's next pass, which handles it.
TEST_F(MainThreadLines, EveryLineTakingModuleHandlesThemOnTheMainThread) {
    // A case feeds one line on the port's thread and then asks for a visible trace of it; handled
    // must be false before the pump and true after it.
    struct Case {
        char const* name;
        std::function<CModule*(CModule& root)> make;
        std::function<void(CModule&)> feed;
        std::function<bool(CModule&)> handled;
    };
    // Declared before the table because the scanner case captures it by reference.
    seatest::ReportRecorder reports;
    CSeaBase::ApplicationSea()->Delete(L"BarcodeRegexSea");
    Case const cases[] = {
        {"barcode scanner",
         [](CModule& root) { return pluvettest::AddModule<CBarcodeScannerDecoder>(root, L"Scanner", L"Scanner"); },
         [](CModule& m) { static_cast<CBarcodeScannerDecoder&>(m).OnCode(0, nullptr, L"B-1", nullptr); },
         [&](CModule&) { return !reports.Containing(L"Scanner: \u00bbB-1\u00ab").empty(); }},
        {"remote control",
         [](CModule& root) { return pluvettest::AddModule<CVyrDecoderRemoteControl>(root, L"Remote", L"Remote"); },
         [](CModule& m) {
             static_cast<CVyrDecoderRemoteControl&>(m).OnCommandInput(0, nullptr, L"Status\r\n", nullptr);
         },
         [](CModule& m) { return static_cast<CVyrDecoderRemoteControl&>(m).Log().size() == 1; }},
        {"result string",
         [](CModule& root) {
             // The command is set before the module is made, and equals the line fed below without
             // its line end.
             CSeaBase::ApplicationSea()->LookupSetString(L"Result_Cmd", L"RESULT?", 0);
             return pluvettest::AddModule<CExtResultString>(root, L"Result", L"Result");
         },
         [](CModule& m) { static_cast<CExtResultString&>(m).OnInput(0, nullptr, L"RESULT?\r\n", nullptr); },
         [](CModule& m) { return static_cast<CExtResultString&>(m).ReplyPending(); }},
        {"identification type decoder",
         [](CModule& root) { return pluvettest::AddModule<CTypeIdDecoderModule>(root, L"Types", L"Types"); },
         [](CModule& m) { static_cast<CTypeIdDecoderModule&>(m).OnSerialInput(0, nullptr, L" ID-7 ", nullptr); },
         [](CModule& m) { return static_cast<CTypeIdDecoderModule&>(m).Identification() == CString(L"ID-7"); }},
    };
    for (Case const& c : cases) {
        CModule root;
        root.Create(L"Root", nullptr);
        CModule* module = c.make(root);
        std::thread port([&] { c.feed(*module); });
        port.join();
        // Read after the join and before any pump, so a true answer can only come from handling on
        // the port's thread.
        EXPECT_FALSE(c.handled(*module)) << c.name << ": handled on the port's thread";
        EXPECT_TRUE(PumpUntil([&] { return c.handled(*module); })) << c.name;
    }
    CSeaBase::ApplicationSea()->Delete(L"Result_Cmd");
    CSeaBase::ApplicationSea()->Delete(L"TypeIdDecoder-Params");
}

TEST(MainThreadLinesWithoutService, ALineFromAnotherThreadIsDroppedWithAMessage) {
    // A plain TEST is used because the fixture would create a service. If one were alive here the
    // line would be queued instead of dropped, so the test stops at once.
    ASSERT_FALSE(CCentralMessageService::Available());
    CModule owner;
    owner.Create(L"Decoder", nullptr);
    Handled handled;
    seatest::ReportRecorder reports;
    pluvet::CMainThreadLines lines(owner, handled.Handler());
    std::thread port([&] { lines.Take(L"Insert: A"); });
    port.join();
    // Dropped means not kept either: no line is left waiting for a service that might come later.
    EXPECT_EQ(lines.Waiting(), 0u);
    EXPECT_EQ(reports.Containing(L"Decoder: line dropped, no message service to hand it to the main thread: Insert: A")
                  .size(),
              1u);
    // Handled inside Take with no pump, as the line is already on the right thread.
    lines.Take(L"Status");
    ASSERT_EQ(handled.lines.size(), 1u) << "the main thread's lines need no service";
}

}  // namespace
