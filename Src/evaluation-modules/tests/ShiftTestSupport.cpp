/*
 * Puts one module between a scripted source and a sink and drives it with commands and signal
 * blocks. The parameter lake, the value store server and the sea databases are reached through
 * static accessors and outlive a single test, so SetUp fills what the tables need and TearDown
 * empties it again for the next test. Build must run before Command and Shift, because it creates
 * the States object that makes their keys; the wagons then leave in one train through the source.
 */
#include "ShiftTestSupport.h"

#include "evaluation/QEvStoreServer.h"

#include "module-framework/CommandNames.h"

#include "Sibrant/FueGroeHop.h"

#include "platform/testing/Waiting.h"

#include <bit>
#include <cstdio>
#include <random>

namespace shifttest {

void ShiftLakeTest::SetUp() {
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(CString((OstrelData() + "/" + LakeName()).c_str())));
    // The result is held back so that the assertion can print the messages reported during the
    // read.
    bool const read = params.ReadTablesFromCandidateLake();
    std::wstring told;
    for (std::wstring const& text : Messages())
        told += text;
    ASSERT_TRUE(read) << platform::ToUtf8(CString(told.c_str()));
    // The server gets the address of a fixture member, so TearDown releases it while the store
    // still exists.
    CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &store);
}

void ShiftLakeTest::TearDown() {
    CEvStoreServer<CQEvValueStore>::Object().Release(-1);
    CSeaBase::ApplicationSea()->PurgeDataBase();
    CSeaBase::PreferenceSea()->PurgeDataBase();
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->PurgeDataBase();
    params.PurgeTables();
    CParameterLake::Lake().clear();
}

std::vector<std::wstring> ShiftLakeTest::Messages() {
    std::vector<std::wstring> texts;
    for (auto const& report : reports.Reports())
        texts.push_back(report.text);
    return texts;
}

size_t ShiftLakeTest::Told(std::wstring const& part) {
    size_t count = 0;
    for (std::wstring const& text : Messages())
        count += text.find(part) != std::wstring::npos ? 1 : 0;
    return count;
}

void ShiftTree::TearDown() {
    // The module goes before the base class purges the tables and the lake it was built from.
    tree.Destroy();
    states.reset();
    ShiftLakeTest::TearDown();
}

void ShiftTree::Build(std::wstring const& cls, std::vector<std::pair<std::wstring, std::wstring>> const& settings,
                      bool insert, std::vector<std::wstring> const& extra) {
    for (auto const& [key, line] : settings)
        CSeaBase::ApplicationSea()->SetLine(key.c_str(), line.c_str());
    tree.Build(ChannelTree(cls, L"M", extra));
    tree.Manager().CommandDispatcher()->AddClient(mcAblaufsteuerKommando, &flows,
                                                  AsCommandHandler(&FlowRecorder::OnCommand), L"flows", nullptr);
    // The old states end the synchronisation service: they go before the new ones start it.
    states.reset();
    // Assigning without the reset would construct the new States before deleting the old one.
    states = std::make_unique<States>();
    if (!insert)
        return;
    tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, L"");
    Command(L"InsertCandidate");
    Pump();
}

void ShiftTree::Command(wchar_t const* command, long arg, CTypedSignal<uint32_t>* block) {
    CThreadSynch::Key key = states->Command(command, arg);
    CTrain train;
    // The block is coupled ahead of the key, so the key is the last wagon.
    if (block != nullptr)
        train.couple(*block);
    train.couple(key);
    tree.Source().Send(train);
}

void ShiftTree::Shift(bool start, int from, int to, CTypedSignal<uint32_t>* block) {
    Command(L"SGW", start ? CSgwEgwMachine::CodeForSGW(from, to) : CSgwEgwMachine::CodeForEGW(from, to), block);
}

void ShiftTree::Send(CTypedSignal<uint32_t>& block) {
    CTrain train;
    train.couple(block);
    tree.Source().Send(train);
}

void ShiftTree::SendControlValues(float torque, float temperature) {
    CTypedSignal<uint32_t> block = Block(std::vector<float>(50, 0.0f), {41}, 0.001f, 920);
    CFueGroeHopListe a;
    a.SetSignalId(45);
    a.AddEntry(50, torque);
    a.ListeAbschliessen(50);
    CFueGroeHopListe b;
    b.SetSignalId(46);
    b.AddEntry(50, temperature);
    b.ListeAbschliessen(50);
    CTrain train;
    train.couple(block);
    train.couple(a);
    train.couple(b);
    tree.Source().Send(train);
}

void ShiftTree::Pump() {
    // Later rounds reach messages that were queued while earlier ones were handled; the fixed
    // count ends the loop even if handlers keep queuing more.
    for (int i = 0; i < 20; ++i)
        platform::testing::DispatchQueued();
}

std::vector<float> Noise(size_t count, unsigned seed, float amplitude) {
    std::mt19937 random(seed);
    std::normal_distribution<float> value(0.0f, amplitude);
    std::vector<float> x(count);
    for (float& v : x)
        v = value(random);
    return x;
}

std::string Arg(double value) {
    char text[40];
    // 17 significant digits bring a double back unchanged; with sign, point and exponent the text
    // stays below the 40 characters.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

CTypedSignal<uint32_t> Block(std::vector<float> const& interleaved, std::vector<int> const& ids, float delta,
                             unsigned id) {
    CDescription description;
    description.XDims(1);
    description.YDims(static_cast<unsigned>(ids.size()));
    // ids must not be empty, and the samples must fill whole frames: 6 values for 2 ids give n = 3
    // per channel.
    size_t const n = interleaved.size() / ids.size();
    description.X(0).size(static_cast<int>(n));
    description.X(0).delta(delta);
    description.X(0).unit() = CMeasuringUnit(CMeasuringUnit::muSecond, 0, 1, 1.0f, 0);
    for (size_t c = 0; c < ids.size(); ++c) {
        description.Y(static_cast<unsigned>(c)).AppSigId(ids[c]);
        description.Y(static_cast<unsigned>(c)).unit() = CMeasuringUnit(CMeasuringUnit::muNewton, 0, 1, 1.0f, 0);
    }
    CTypedSignal<uint32_t> block(description);
    block.reshape_array();
    // The bits are stored, not the numeric value: 1.0f becomes 0x3F800000.
    for (size_t i = 0; i < interleaved.size(); ++i)
        block.begin()[i] = std::bit_cast<uint32_t>(interleaved[i]);
    block.set_id(id);
    return block;
}

}  // namespace shifttest
