// Dialects below the line decoder: they see every command but "Ping" before the decoder's own
// table, the first that answers 0 or more takes it, a negative answer passes it on.

#include "DecoderRig.h"

#include "command-centre/decoders/VyrDecoderPlugin.h"
#include "command-centre/dialects/ShiftTestDialects.h"

#include "platform/core/MessageBox.h"

#include <gtest/gtest.h>

namespace {

using pluvettest::DecoderRig;

// Answers the names it is given with a fixed result and reply; logs every offer.
class TestDialect : public CVyrDecoderPlugin {
public:
    void SetDecoder(CVyrDecoder* decoder) override {
        CVyrDecoderPlugin::SetDecoder(decoder);
        log->push_back(std::wstring(Name().GetString()) + L" decoder");
    }
    int DecodeCommand(CString const& command, CString const& arguments) override {
        log->push_back(std::wstring(Name().GetString()) + L" " + command.GetString() + L"(" + arguments.GetString() +
                       L")");
        auto const found = takes.find(std::wstring(command.GetString()));
        if (found == takes.end())
            return -1;
        if (!reply.empty())
            ReplyText(reply.c_str());
        if (!redispatch.empty())
            return Decoder()->Dispatch(redispatch.c_str(), arguments);
        return found->second;
    }
    void Describe(CString const& text) { SetDescription(text); }

    std::vector<std::wstring>* log = nullptr;
    std::map<std::wstring, int> takes;
    std::wstring reply;
    std::wstring redispatch;
};

struct DialectTree {
    std::vector<std::wstring> log;
    TestDialect* first = nullptr;
    TestDialect* nested = nullptr;
    TestDialect* second = nullptr;

    // `first` and `second` directly below the decoder, `nested` one level further down between them.
    std::function<void(DecoderRig&)> Populate() {
        return [this](DecoderRig& rig) {
            auto make = [&](CModule& parent, wchar_t const* name) {
                auto* dialect = new TestDialect;
                dialect->log = &log;
                return pluvettest::AddModule<TestDialect>(parent, name, name, dialect);
            };
            first = make(*rig.decoder, L"First");
            auto* group = rig.Add<CModule>(*rig.decoder, L"Group", L"Group");
            nested = make(*group, L"Nested");
            second = make(*rig.decoder, L"Second");
        };
    }
    std::vector<std::wstring> Take() {
        std::vector<std::wstring> taken;
        taken.swap(log);
        return taken;
    }
};

using DialectLog = std::vector<std::wstring>;

TEST(PluvetDialects, GatheredInTreeOrder) {
    DialectTree tree;
    DecoderRig rig(tree.Populate());
    EXPECT_EQ(tree.Take(), (DialectLog{L"First decoder", L"Second decoder", L"Nested decoder"}));
    ASSERT_EQ(rig.decoder->Plugins().size(), 3u);
    EXPECT_EQ(tree.nested->Decoder(), rig.decoder);
}

TEST(PluvetDialects, FirstThatTakesEndsTheSearch) {
    DialectTree tree;
    DecoderRig rig(tree.Populate());
    tree.Take();
    rig.centre.results[3] = 1;
    // Both take "Mode": only the first listed sees it; the decoder's table is not asked.
    tree.second->takes[L"Mode"] = 1;
    tree.second->reply = L"second";
    tree.nested->takes[L"Mode"] = 1;
    EXPECT_EQ(rig.Line(L"Mode: Run1 "), DialectLog{L"second"});
    EXPECT_EQ(tree.Take(), (DialectLog{L"First Mode(Run1)", L"Second Mode(Run1)"}));
    EXPECT_TRUE(rig.centre.calls.empty());
    // A dialect that answers 0 without a reply still takes the line: no "?" follows.
    tree.first->takes[L"Status"] = 0;
    EXPECT_EQ(rig.Line(L"Status"), DialectLog{});
    EXPECT_TRUE(rig.centre.calls.empty());
}

TEST(PluvetDialects, NegativeAnswersPassTheLineOn) {
    DialectTree tree;
    DecoderRig rig(tree.Populate());
    tree.Take();
    rig.centre.results[6] = 2;
    EXPECT_EQ(rig.Line(L"Status"), DialectLog{L"2"});
    EXPECT_EQ(tree.Take(), (DialectLog{L"First Status()", L"Second Status()", L"Nested Status()"}));
    ASSERT_EQ(rig.centre.calls.size(), 1u);
    EXPECT_EQ(rig.centre.calls[0].code, 6u);
    // Nobody knows it: the decoder's unknown-command reply.
    EXPECT_EQ(rig.Line(L"Frobnicate:1"), DialectLog{L"?"});
    EXPECT_EQ(tree.Take().size(), 3u);
    // "Ping" never reaches a dialect.
    tree.first->takes[L"Ping"] = 1;
    EXPECT_EQ(rig.Line(L"Ping:x"), DialectLog{L"x"});
    EXPECT_TRUE(tree.Take().empty());
}

TEST(PluvetDialects, RedispatchOffersTheCommandAgainToAll) {
    DialectTree tree;
    DecoderRig rig(tree.Populate());
    tree.Take();
    rig.centre.results[6] = 1;
    tree.nested->takes[L"Old"] = 1;
    tree.nested->redispatch = L"Status";
    EXPECT_EQ(rig.Line(L"Old:a"), DialectLog{L"1"});
    EXPECT_EQ(tree.Take(), (DialectLog{L"First Old(a)", L"Second Old(a)", L"Nested Old(a)", L"First Status(a)",
                                       L"Second Status(a)", L"Nested Status(a)"}));
}

TEST(PluvetDialects, WithoutDialectsTheTableAnswers) {
    DecoderRig rig;
    rig.centre.results[6] = 2;
    EXPECT_TRUE(rig.decoder->Plugins().empty());
    EXPECT_EQ(rig.Line(L"Status"), DialectLog{L"2"});
    EXPECT_EQ(rig.Line(L"Mode2"), DialectLog{L"?"});
}

TEST(PluvetDialects, InformationBoxNamesTheCommands) {
    DialectTree tree;
    DecoderRig rig(tree.Populate());
    std::vector<std::pair<CString, UINT>> boxes;
    auto const previous = platform::SetMessageBoxHook([&](CString const& text, CString const&, UINT type) {
        boxes.emplace_back(text, type);
        return IDOK;
    });
    tree.first->OnPopupDialog();
    EXPECT_TRUE(boxes.empty());
    tree.first->Describe(L"Old\nNew");
    tree.first->OnPopupDialog();
    platform::SetMessageBoxHook(previous);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, CString(L"This command extension processes the commands\n\nOld\nNew"));
    EXPECT_NE(boxes[0].second & MB_ICONINFORMATION, 0u);
}

// A dialect configured outside any decoder still hears the verdicts it registered for; with nobody
// to answer to, they go nowhere.
TEST(PluvetDialects, OutsideADecoderVerdictsAnswerNobody) {
    CVyrDecoderPluginSgwEgw* shift = nullptr;
    CVyrDecoderPluginUbersee* ratio = nullptr;
    DecoderRig rig([&](DecoderRig& r) {
        shift = r.Add<CVyrDecoderPluginSgwEgw>(r.root, L"Shift", L"Shift");
        ratio = r.Add<CVyrDecoderPluginUbersee>(r.root, L"Ratio", L"Ratio");
    });
    EXPECT_EQ(shift->Decoder(), nullptr);
    EXPECT_EQ(ratio->Decoder(), nullptr);
    int const results[3] = {0, 1, 0};
    rig.dispatcher.ProcessCommand(L"CC-SGW-EGW-R\u00fcckruf", 0, results, nullptr);
    rig.dispatcher.ProcessCommand(L"CC-SGW-EGW-R\u00fcckruf", 1, nullptr, nullptr);
    rig.dispatcher.ProcessCommand(L"CC-RatioTest-R\u00fcckruf", 1, nullptr, L"RatioTestFinished");
    EXPECT_TRUE(rig.sink->replies.empty());
    // The reply path itself works.
    EXPECT_EQ(rig.Line(L"Ping"), std::vector<std::wstring>{L"OK"});
}

}  // namespace
