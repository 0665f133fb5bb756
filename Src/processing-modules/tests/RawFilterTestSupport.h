#pragma once
// Raw sample signals and module trees of the raw filter tests: interleaved channels, noise, the
// sections of a live filter group.

#include "TessilTestSupport.h"

#include "processing-modules/FilterHub.h"

#include "Bellcove/SeaBase.h"

#include "platform/testing/TempFolder.h"

#include <filesystem>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace tessiltest {

constexpr int kRawTime = 7;  // application signals of the test lake
constexpr int kRawClock = 12;
constexpr int kRawSpeed = 20;  // a control value
constexpr int kRawOther = 21;  // no entry in the signal list

inline std::vector<std::pair<std::wstring, std::wstring>> RawFilterTree(bool withControlValues = false) {
    std::vector<std::pair<std::wstring, std::wstring>> lines = {
        {L"Root.Modules", L"CTessilSource Source Source"}, {L"Root.Modules", L"CRawFilter Filter Filter"},
        {L"Root.Modules", L"CTessilSink Sink Sink"},       {L"Source.Modules", L"CtOutputWire Out Raw 21"},
        {L"Filter.Modules", L"CtInputWire Input Raw 17"},  {L"Filter.Modules", L"CtOutputWire Output Filtered 21"},
        {L"Sink.Modules", L"CtInputWire In Filtered 17"},
    };
    if (withControlValues)
        lines.push_back({L"Root.Modules", L"CCVFilterModule Values Values"});
    return lines;
}

// Interleaved raw channels of one train: floats as their 32-bit words.
// The raw filter on the worker thread of a thread head behind a buffer wire.
inline std::vector<std::pair<std::wstring, std::wstring>> RawFilterThreadTree() {
    return {
        {L"Root.Modules", L"CTessilSource Source Source"},
        {L"Root.Modules", L"CThreadHead Head Head"},
        {L"Source.Modules", L"CtOutputWire Out Raw 21"},
        {L"Head.Modules", L"CtBufferWire In Raw 17"},
        {L"Head.Modules", L"CtOutputWire Relay Blocks 21"},
        {L"Head.Modules", L"CRawFilter Filter Filter"},
        {L"Head.Modules", L"CTessilSink Sink Sink"},
        {L"Filter.Modules", L"CtInputWire Input Blocks 17"},
        {L"Filter.Modules", L"CtOutputWire Output Filtered 21"},
        {L"Sink.Modules", L"CtInputWire In Filtered 17"},
    };
}

inline CTypedSignal<uint32_t> RawSignal(std::vector<std::vector<float>> const& channels, std::vector<int> const& ids,
                                        unsigned resultId = 500) {
    unsigned const n = static_cast<unsigned>(channels[0].size());
    CDescription description;
    description.XDims(1);
    description.YDims(static_cast<unsigned>(channels.size()));
    description.X(0).size(static_cast<int>(n));
    description.X(0).delta(1.0f / 48000.0f);
    description.X(0).unit() = CMeasuringUnit(CMeasuringUnit::muSecond, 0, 1, 1.0f, 0);
    for (unsigned c = 0; c < channels.size(); ++c) {
        description.Y(c).AppSigId(ids[c]);
        description.Y(c).kind(2);
    }
    CTypedSignal<uint32_t> signal(description);
    signal.reshape_array();
    for (unsigned i = 0; i < n; ++i)
        for (unsigned c = 0; c < channels.size(); ++c)
            std::memcpy(signal.begin() + i * channels.size() + c, &channels[c][i], 4);
    signal.set_id(resultId);
    return signal;
}

inline std::vector<float> Channel(CTypedSignal<uint32_t> const& signal, unsigned channel) {
    unsigned const channels = signal.description().YDims();
    std::vector<float> values(signal.samples() / channels);
    for (size_t i = 0; i < values.size(); ++i)
        std::memcpy(&values[i], signal.begin() + i * channels + channel, 4);
    return values;
}

inline std::vector<float> Noise(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    std::vector<float> values(n);
    for (float& v : values)
        v = noise(random);
    return values;
}

// The second-order sections of a group, with the cascade's factor in the first numerator.
inline std::vector<std::string> GroupSections(wchar_t const* name) {
    Filter::groups_t& groups = CFilterHub::Instance().Collection().FilterGroups();
    auto const group = groups.find(name);
    std::vector<std::string> values;
    if (group == groups.end())
        return values;
    CBiquad const& cascade = group->second.biquad();
    for (unsigned i = 0; i < cascade.size(); ++i) {
        Filter::zCoefs const& z = cascade.ZCoefs(i);
        float const factor = i == 0 ? cascade.factor() : 1.0f;
        for (float v : {z.b0 * factor, z.b1 * factor, z.b2 * factor, z.a0, z.a1, z.a2}) {
            char text[32];
            std::snprintf(text, sizeof text, "%.9g", v);
            values.push_back(text);
        }
    }
    return values;
}

// The filter editor's fixture: editorfilters.xml (filters Peak, Low, Rumble; groups Live with
// Peak and Low, Spare with Rumble) copied into the folder as the definition file, the signal
// Time active in Live and Clock inactive in Spare.
inline void UseEditorFilters(platform::testing::TempFolder& folder) {
    std::filesystem::copy_file(TestData() + "/editorfilters.xml", folder.Path() / "editorfilters.xml");
    CResourceSea* sea = CSeaBase::ApplicationSea();
    sea->LookupSetString(Filter::filtergroupdef_name, folder.File("editorfilters.xml"), 0);
    sea->AddListLine(L"IIRFilter", L"Time 1 Live 7");
    sea->AddListLine(L"IIRFilter", L"Clock 0 Spare 12");
    CFilterHub::Instance().Signals().clear();
}

// The first train tells the hub the channels and reads the assignment.
inline void SendFirstTrain(Tree& tree) {
    CTypedSignal<uint32_t> signal = RawSignal({Noise(64, 1), Noise(64, 2)}, {kRawTime, kRawClock});
    CTrain train;
    train.couple(signal);
    tree.Source().Send(train);
}

}  // namespace tessiltest
