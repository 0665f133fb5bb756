// The small plumbing modules in headless trees: the interval timer under a driven clock, the
// railroad switch, the binary file reader and the multi-mirror with its folder lists.
#include "MirrorTestSupport.h"

#include "basic-modules/FileReaderMDlg.h"
#include "basic-modules/IntervalTimer.h"
#include "basic-modules/MirrorModule.h"
#include "basic-modules/MultiMirrorModule.h"
#include "basic-modules/RailroadSwitch.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"
#include "module-framework/RailwayStation.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/File.h"
#include "platform/core/MessageBox.h"

#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

// Records every packet of its input wire "In".
class CPacketCounter : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CPacketCounter)
public:
    void PostCreate() override {
        CModule::PostCreate();
        if (auto* wire = dynamic_cast<CModuleInputWire*>(FindModule(L"In", RUNTIME_CLASS(CModuleInputWire), 1)))
            wire->Connect(this, AsCommandHandler(&CPacketCounter::OnPacket), L"counter", nullptr);
    }
    long OnPacket(unsigned long length, void const* data, wchar_t const*, void const*) {
        auto const* bytes = static_cast<unsigned char const*>(data);
        packets.emplace_back(bytes, bytes + (bytes != nullptr ? length : 0));
        lengths.push_back(length);
        return 0;
    }
    std::vector<std::vector<unsigned char>> packets;
    std::vector<unsigned long> lengths;
};
IMPLEMENT_DYNCREATE(CPacketCounter, CModule)

// Sends trains on its outputs.
class CTrainSource : public CRailwayStation {
    DECLARE_DYNCREATE(CTrainSource)
public:
    CTrainSource() : CRailwayStation(true) {}
    void Send(unsigned output, CTrain const& train) {
        if (CtOutputWire* wire = OutWire(output))
            wire->SendData(train);
    }
};
IMPLEMENT_DYNCREATE(CTrainSource, CRailwayStation)

// Notes every train it takes, by its own name, in one log for all sinks.
class CTrainSink : public CRailwayStation {
    DECLARE_DYNCREATE(CTrainSink)
public:
    CTrainSink() : CRailwayStation(false, [this](CTrain const& train) { log->push_back({Name(), &train}); }) {}
    static inline std::vector<std::pair<CString, CTrain const*>>* log = nullptr;
};
IMPLEMENT_DYNCREATE(CTrainSink, CRailwayStation)

namespace {

using namespace mirrortest;
namespace fs = std::filesystem;

DWORD g_now = 0;
DWORD FakeNow() { return g_now; }

class PlumbingTest : public ::testing::Test {
protected:
    PlumbingTest() {
        CIntervalTimer::SetTickSource(&FakeNow);
        m_previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            m_boxes.push_back(text.GetString());
            return IDOK;
        });
    }
    ~PlumbingTest() override {
        CIntervalTimer::SetTickSource(nullptr);
        platform::SetMessageBoxHook(m_previousBox);
    }
    std::vector<std::wstring> Lines(wchar_t const* fragment) {
        std::vector<std::wstring> lines;
        for (auto const& report : m_reports.Containing(fragment))
            lines.push_back(report.text);
        return lines;
    }

    seatest::ScopedSeas m_seas;
    seatest::TempFolder m_folder{"plumbing"};
    seatest::ReportRecorder m_reports;
    Registered m_registered;
    CModuleRegister m_counter{RUNTIME_CLASS(CPacketCounter), L"CPacketCounter"};
    CModuleRegister m_source{RUNTIME_CLASS(CTrainSource), L"CTrainSource"};
    CModuleRegister m_sink{RUNTIME_CLASS(CTrainSink), L"CTrainSink"};
    std::vector<std::wstring> m_boxes;
    platform::MessageBoxHook m_previousBox;
};

// ---- Interval timer ----

TEST_F(PlumbingTest, IntervalTimerSettingRows) {
    struct Case {
        char const* name;
        std::vector<std::pair<wchar_t const*, std::vector<int>>> entries;
        unsigned seconds;
        std::wstring line;
    } const cases[] = {
        {"count times seconds",
         {{L"T-timing", {1}}, {L"T-intervall", {5, 60}}},
         300,
         L"IntervalTimer 'T': Interval 300 seconds.\n"},
        {"the seconds setting by timing 2",
         {{L"T-timing", {2}}, {L"T_IntervalLength_Seconds", {10}}},
         10,
         L"IntervalTimer 'T': Interval 10 seconds.\n"},
        {"only the seconds setting",
         {{L"T_IntervalLength_Seconds", {10}}},
         10,
         L"IntervalTimer 'T': Interval 10 seconds.\n"},
        {"timing 0",
         {{L"T-timing", {0}}, {L"T_IntervalLength_Seconds", {10}}},
         0,
         L"IntervalTimer 'T' is deactivated."},
        {"nothing", {}, 0, L"IntervalTimer 'T' is deactivated."},
        {"beyond the tick count",
         {{L"T-timing", {1}}, {L"T-intervall", {100000, 100000}}},
         0,
         L"IntervalTimer 'T' is deactivated."},
        {"negative", {{L"T-timing", {1}}, {L"T-intervall", {-5, 60}}}, 0, L"IntervalTimer 'T' is deactivated."},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        seatest::ScopedSeas seas;
        seatest::ReportRecorder reports;
        for (auto const& [key, values] : c.entries)
            for (unsigned i = 0; i < values.size(); ++i)
                CSeaBase::ApplicationSea()->LookupSetInt(key, values[i], i);
        Tree tree;
        tree.Line(L"Root.Modules", L"CIntervalTimer T T");
        tree.Line(L"T.Modules", L"CModuleOutputWire Out Tick");
        ASSERT_TRUE(tree.Build());
        auto* timer = static_cast<CIntervalTimer*>(tree.Find(L"T"));
        EXPECT_EQ(timer->Interval(), c.seconds * 1000);
        EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"T_IntervalLength_Seconds", 0, -1),
                  static_cast<int>(c.seconds));
        auto const lines = reports.Containing(L"IntervalTimer 'T'");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().text, c.line);
        EXPECT_EQ(lines.back().style, c.seconds != 0 ? PrWin::StyleLine : PrWin::StyleWarning);
    }
}

TEST_F(PlumbingTest, IntervalTimerPacketsThroughTheTickWrap) {
    CSeaBase::ApplicationSea()->LookupSetInt(L"T-timing", 2, 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"T_IntervalLength_Seconds", 10, 0);
    g_now = 0xFFFFF000u;  // 4096 ms before the wrap
    Tree tree;
    tree.Line(L"Root.Modules", L"CIntervalTimer T T");
    tree.Line(L"T.Modules", L"CModuleOutputWire Out Tick");
    tree.Line(L"Root.Modules", L"CPacketCounter Counter Counter");
    tree.Line(L"Counter.Modules", L"CModuleInputWire In Tick");
    ASSERT_TRUE(tree.Build());
    auto* timer = static_cast<CIntervalTimer*>(tree.Find(L"T"));
    auto* counter = static_cast<CPacketCounter*>(tree.Find(L"Counter"));
    struct Step {
        DWORD advance;
        size_t packets;
    } const steps[] = {{25, 0}, {9974, 0}, {1, 1}, {25, 1}, {9974, 1}, {1, 2}, {10030, 3}, {9999, 3}, {1, 4}};
    for (Step const& step : steps) {
        g_now += step.advance;
        timer->OnTick();
        EXPECT_EQ(counter->lengths.size(), step.packets) << "at " << g_now;
    }
    for (unsigned long length : counter->lengths)
        EXPECT_EQ(length, 0u);
    EXPECT_TRUE(counter->packets[0].empty());
}

TEST_F(PlumbingTest, IntervalTimerWithoutWireTicksWithoutEffect) {
    CSeaBase::ApplicationSea()->LookupSetInt(L"T_IntervalLength_Seconds", 1, 0);
    Tree tree;
    tree.Line(L"Root.Modules", L"CIntervalTimer T T");
    ASSERT_TRUE(tree.Build());
    auto* timer = static_cast<CIntervalTimer*>(tree.Find(L"T"));
    EXPECT_EQ(timer->OutputWire(), nullptr);
    EXPECT_EQ(Lines(L"needs an output wire").size(), 1u);
    g_now += 5000;
    timer->OnTick();
}

TEST_F(PlumbingTest, IntervalTimerMakesMirroringPeriodic) {
    Plant(m_folder / "outbox", {{"a.gtr", "A"}});
    fs::create_directories(m_folder / "inbox");
    CResourceSea* sea = CSeaBase::ApplicationSea();
    sea->LookupSetInt(L"T_IntervalLength_Seconds", 60, 0);
    sea->LookupSetString(L"M-Source", Folder(m_folder / "outbox"), 0);
    sea->LookupSetString(L"M-Dest", Folder(m_folder / "inbox"), 0);
    sea->LookupSetInt(L"M-Mirror", 0, 0);  // copy
    sea->LookupSetInt(L"M-Mirror", 0, 1);  // every file
    sea->LookupSetInt(L"M-Mirror", 1, 2);  // active
    Tree tree;
    tree.Line(L"Root.Modules", L"CIntervalTimer T T");
    tree.Line(L"T.Modules", L"CModuleOutputWire Out Tick");
    tree.Line(L"Root.Modules", L"CMirrorModule M M");
    tree.Line(L"M.Modules", L"CModuleInputWire Input Tick");
    ASSERT_TRUE(tree.Build());
    auto* timer = static_cast<CIntervalTimer*>(tree.Find(L"T"));
    auto* mirror = static_cast<CMirrorModule*>(tree.Find(L"M"));
    g_now += 59999;
    timer->OnTick();
    EXPECT_EQ(mirror->Passes(), 0u);
    g_now += 1;
    timer->OnTick();
    EXPECT_EQ(mirror->Passes(), 1u);
    EXPECT_TRUE(fs::exists(m_folder / "inbox" / "a.gtr"));
    Plant(m_folder / "outbox", {{"b.gtr", "B"}});
    g_now += 60000;
    timer->OnTick();
    EXPECT_EQ(mirror->Passes(), 2u);
    EXPECT_TRUE(fs::exists(m_folder / "inbox" / "b.gtr"));
}

// ---- Railroad switch ----

TEST_F(PlumbingTest, SwitchServesEveryOutputInOrderFromEveryInput) {
    std::vector<std::pair<CString, CTrain const*>> log;
    CTrainSink::log = &log;
    Tree tree;
    tree.Line(L"Root.Modules", L"CTrainSource Producer Producer");
    tree.Line(L"Producer.Modules", L"CtOutputWire P1 A");
    tree.Line(L"Producer.Modules", L"CtOutputWire P2 B");
    tree.Line(L"Root.Modules", L"CRailroadSwitch Switch Switch");
    tree.Line(L"Switch.Modules", L"CtInputWire In1 A");
    tree.Line(L"Switch.Modules", L"CtInputWire In2 B");
    tree.Line(L"Switch.Modules", L"CtOutputWire Out0 X");
    tree.Line(L"Switch.Modules", L"CtOutputWire Out1 Y");
    tree.Line(L"Switch.Modules", L"CtOutputWire Out2 Z");
    // Declared in another order than the outputs, so the log shows the switch's order.
    for (wchar_t const* sink : {L"Zeta", L"Xi", L"Ypsilon"})
        tree.Line(L"Root.Modules", (std::wstring(L"CTrainSink ") + sink + L" " + sink).c_str());
    tree.Line(L"Zeta.Modules", L"CtInputWire In Z");
    tree.Line(L"Xi.Modules", L"CtInputWire In X");
    tree.Line(L"Ypsilon.Modules", L"CtInputWire In Y");
    ASSERT_TRUE(tree.Build());
    auto* producer = static_cast<CTrainSource*>(tree.Find(L"Producer"));
    CTrain first;
    CTrain second;
    producer->Send(0, first);
    producer->Send(1, second);
    std::vector<std::pair<CString, CTrain const*>> const expected = {
        {L"Xi", &first},  {L"Ypsilon", &first},  {L"Zeta", &first},
        {L"Xi", &second}, {L"Ypsilon", &second}, {L"Zeta", &second},
    };
    EXPECT_EQ(log, expected);
    tree.Shutdown();
    CTrainSink::log = nullptr;
}

TEST_F(PlumbingTest, SwitchWithoutOutputsTakesTrains) {
    Tree tree;
    tree.Line(L"Root.Modules", L"CTrainSource Producer Producer");
    tree.Line(L"Producer.Modules", L"CtOutputWire P1 A");
    tree.Line(L"Root.Modules", L"CRailroadSwitch Switch Switch");
    tree.Line(L"Switch.Modules", L"CtInputWire In1 A");
    ASSERT_TRUE(tree.Build());
    auto* producer = static_cast<CTrainSource*>(tree.Find(L"Producer"));
    producer->Send(0, CTrain());
    auto* input = dynamic_cast<CtInputWire*>(tree.Find(L"In1"));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->Received(), 1);
}

// ---- Binary file reader ----

class FileReaderTest : public PlumbingTest {
protected:
    CFileReaderMDlg* Build(bool withWire = true) {
        m_tree->Line(L"Root.Modules", L"CFileReaderMDlg Reader Reader");
        if (withWire) {
            m_tree->Line(L"Reader.Modules", L"CModuleOutputWire Output Replay");
            m_tree->Line(L"Root.Modules", L"CPacketCounter Counter Counter");
            m_tree->Line(L"Counter.Modules", L"CModuleInputWire In Replay");
        }
        EXPECT_TRUE(m_tree->Build());
        return static_cast<CFileReaderMDlg*>(m_tree->Find(L"Reader"));
    }
    CPacketCounter* Counter() { return static_cast<CPacketCounter*>(m_tree->Find(L"Counter")); }
    CString File(char const* name, size_t bytes) {
        std::string content;
        for (size_t i = 0; i < bytes; ++i)
            content += static_cast<char>('a' + i);
        std::ofstream(m_folder / name, std::ios::binary) << content;
        return m_folder.File(name);
    }
    std::unique_ptr<Tree> m_tree = std::make_unique<Tree>();
};

TEST_F(FileReaderTest, SendsTheFileInBlocks) {
    struct Case {
        size_t bytes;
        std::vector<unsigned long> lengths;
    } const cases[] = {{10, {4, 4, 2}}, {8, {4, 4, 0}}, {0, {0}}, {3, {3}}};
    CFileReaderMDlg* reader = Build();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.bytes);
        Counter()->lengths.clear();
        Counter()->packets.clear();
        reader->Apply(File(("f" + std::to_string(c.bytes) + ".bin").c_str(), c.bytes), 4);
        reader->OnSendData();
        EXPECT_EQ(Counter()->lengths, c.lengths);
        std::string joined;
        for (auto const& packet : Counter()->packets)
            joined.append(packet.begin(), packet.end());
        EXPECT_EQ(joined, std::string("abcdefghij").substr(0, c.bytes));
        EXPECT_TRUE(m_boxes.empty());
    }
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Reader-Block", 0, 0), 4);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetString(L"Reader-File", 0, L""), m_folder.File("f3.bin"));
}

TEST_F(FileReaderTest, EachFailureGivesOneBox) {
    struct Case {
        char const* name;
        bool wire;
        int block;
        CString file;
        std::wstring box;
    };
    CString const present = File("present.bin", 6);
    Case const cases[] = {
        {"block 0 without a wire", false, 0, present, L"CFileReaderMDlg::OnStart(): Invalid Blocklength"},
        {"negative block", true, -3, present, L"CFileReaderMDlg::OnStart(): Invalid Blocklength"},
        {"no wire", false, 4, present, L"Error: No Wire"},
        {"missing file", true, 4, m_folder.File("missing.bin"), L"CFileReaderMDlg::OnStart(): File does not exist"},
        {"empty name", true, 4, L"", L"CFileReaderMDlg::OnStart(): File does not exist"},
        {"a folder", true, 4, m_folder.WidePath(), L"CFileReaderMDlg::OnStart(): Cannot access file"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_tree = std::make_unique<Tree>();
        m_boxes.clear();
        CFileReaderMDlg* reader = Build(c.wire);
        reader->Apply(c.file, c.block);
        reader->OnSendData();
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0], c.box);
        if (c.wire) {
            EXPECT_TRUE(Counter()->lengths.empty());
        }
    }
}

TEST_F(FileReaderTest, HeldFileIsNotRead) {
    CString const held = File("held.bin", 6);
    CFile holder;
    ASSERT_TRUE(holder.Open(held, CFile::modeWrite | CFile::shareDenyNone));
    CFileReaderMDlg* reader = Build();
    reader->Apply(held, 4);
    reader->OnSendData();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], L"CFileReaderMDlg::OnStart(): Cannot access file");
    holder.Close();
    reader->OnSendData();
    EXPECT_EQ(Counter()->lengths, (std::vector<unsigned long>{4, 2}));
}

TEST_F(FileReaderTest, HugeBlockLengthReadsTheFileInOneBlock) {
    CFileReaderMDlg* reader = Build();
    reader->Apply(File("small.bin", 5), 0x7fffffff);
    reader->OnSendData();
    EXPECT_EQ(Counter()->lengths, (std::vector<unsigned long>{5}));
    EXPECT_TRUE(m_boxes.empty());
}

// ---- Multi-mirror ----

class MultiMirrorTest : public PlumbingTest {
protected:
    void List(wchar_t const* suffix, std::vector<std::string> const& lines) {
        CResourceList list(CSeaBase::ApplicationSea(), (std::wstring(L"Multi") + suffix).c_str());
        for (std::string const& line : lines)
            list.AddLineTail()->SetText(platform::FromUtf8(line), 0);
    }
    std::string Logger(std::string const& word) {
        return "/usr/bin/python3 -c \"open('" + (m_folder / "log").string() + "','a').write('" + word + " ')\"";
    }
    std::string Log() {
        std::ifstream in(m_folder / "log");
        std::string text;
        std::getline(in, text);
        return text;
    }
    std::unique_ptr<CMultiMirrorModule> Make() {
        auto module = std::make_unique<CMultiMirrorModule>();
        module->ConnectCommandDispatcher(&m_dispatcher);
        module->Create(L"Multi", nullptr);
        return module;
    }
    CCommandDispatcher m_dispatcher;
};

TEST_F(MultiMirrorTest, EveryPairInOrderWithTheCommandsByPosition) {
    std::vector<std::string> sources;
    std::vector<std::string> destinations;
    for (int s = 1; s <= 2; ++s) {
        Plant(m_folder / ("S" + std::to_string(s)), {{"s" + std::to_string(s) + ".dat", "x"}});
        sources.push_back((m_folder / ("S" + std::to_string(s))).string() + "/");
    }
    for (int d = 1; d <= 3; ++d) {
        fs::create_directories(m_folder / ("D" + std::to_string(d)));
        destinations.push_back((m_folder / ("D" + std::to_string(d))).string() + "/");
    }
    List(L"-SourceDirs", sources);
    List(L"-DestDirs", destinations);
    List(L"-SourceConnects", {Logger("S1")});
    List(L"-DestConnects", {Logger("D1"), Logger("D2"), Logger("D3")});
    CSeaBase::ApplicationSea()->LookupSetInt(L"Multi-Mirror", 0, 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Multi-Mirror", 0, 1);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Multi-Mirror", 1, 2);
    auto module = Make();
    EXPECT_TRUE(module->InnerMirror()->Owned());
    EXPECT_EQ(module->InnerMirror()->Settings().source, CString()) << "the owner sets the folders";
    m_dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, nullptr);
    EXPECT_EQ(Log(), "S1 D1 S1 D2 S1 D3 D1 D2 D3 ");
    for (int d = 1; d <= 3; ++d)
        for (int s = 1; s <= 2; ++s)
            EXPECT_TRUE(fs::exists(m_folder / ("D" + std::to_string(d)) / ("s" + std::to_string(s) + ".dat")));
    EXPECT_EQ(module->InnerMirror()->Passes(), 6u);
    m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, nullptr);
}

TEST_F(MultiMirrorTest, InactiveOrEmptyListsRunNothing) {
    Plant(m_folder / "S", {{"a.dat", "x"}});
    List(L"-SourceDirs", {(m_folder / "S").string() + "/"});
    auto module = Make();
    EXPECT_FALSE(module->ActionsEnabled());
    module->MirrorAll();
    EXPECT_EQ(module->InnerMirror()->Passes(), 0u);
    EXPECT_EQ(module->AddFolder(false, platform::FromUtf8((m_folder / "D").string())),
              CMultiMirrorModule::AddResult::Added);
    EXPECT_TRUE(module->ActionsEnabled());
    fs::create_directories(m_folder / "D");
    module->MirrorAll();
    EXPECT_FALSE(fs::exists(m_folder / "D" / "a.dat")) << "the inner mirror is inactive";
}

TEST_F(MultiMirrorTest, FolderListsAddAndRemove) {
    List(L"-SourceDirs", {"/a/", "/b/", "/c/"});
    List(L"-SourceConnects", {"cmd-a", "cmd-b", "cmd-c"});
    auto module = Make();
    using R = CMultiMirrorModule::AddResult;
    EXPECT_EQ(module->AddFolder(false, L"/d"), R::Added);
    EXPECT_EQ(module->Destinations(), (CMultiMirrorModule::Folders{L"/d/"}));
    EXPECT_EQ(module->AddFolder(false, L"/d/"), R::AlreadyListed);
    EXPECT_EQ(module->AddFolder(true, L"/d"), R::InOtherList);
    EXPECT_EQ(module->AddFolder(true, L"C:\\data"), R::Added);
    EXPECT_EQ(module->Sources().back(), CString(L"C:\\data\\"));
    EXPECT_EQ(module->AddFolder(true, L""), R::Empty);

    EXPECT_TRUE(module->RemoveFolder(true, L"/b/"));
    EXPECT_FALSE(module->RemoveFolder(true, L"/b/"));
    EXPECT_EQ(module->Sources(), (CMultiMirrorModule::Folders{L"/a/", L"/c/", L"C:\\data\\"}));
    EXPECT_EQ(module->SourceConnects(), (CMultiMirrorModule::Folders{L"cmd-a", L"cmd-c"}))
        << "the removed folder's command goes with it";
    CResourceList stored(CSeaBase::ApplicationSea(), L"Multi-SourceConnects");
    EXPECT_EQ(stored.NrElements(), 2u);
}

}  // namespace
