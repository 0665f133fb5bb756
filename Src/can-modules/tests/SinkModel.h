#pragma once
// The Python model of the CAN sink (testdata/sink_model.py) over the description of the test
// data: six signals of bus 1 tied to application signals, the model's lines for blocks of lanes
// and the same lines made from a sink's lists.

#include "KorvidRigs.h"

#include "can-modules/engine/CanSink.h"

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/DecoderSettings.h"

#include "platform/can/CanFrame.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace korvidtest {

constexpr int kModelBus = 1;
// Signals of the description and the application signals they are tied to: below 200 speed
// lists, from 200 control-value lists.
inline constexpr std::pair<wchar_t const*, int> kModelTies[] = {{L"Speed", 100}, {L"WheelSpeed", 101}, {L"Torque", 200},
                                                                {L"Level", 201}, {L"Gear", 203},       {L"Oil", 204}};

inline std::string ModelDbc() { return TestData() + "/sink.dbc"; }

// A frame of eight random bytes of one of the description's messages or of an unknown one.
inline platform::can::Frame RandomModelFrame(std::mt19937& random) {
    static constexpr uint32_t kIds[] = {291, 292, 512};
    platform::can::Frame frame;
    frame.id = kIds[random() % 3];
    frame.dlc = 8;
    for (uint8_t& byte : frame.data)
        byte = static_cast<uint8_t>(random());
    return frame;
}

// The decoder settings of bus 1 in a fresh dictionary: the description file, the six ties and an
// inactive spare.
inline void ConfigureModelDecoder() {
    Brenlo::Project::ApplicationFile::SeaDict().Replace({});
    Brenlo::ZorCanLib::DecoderSettings::DbcXmlController controller(
        CCanDbcDecoder::instance_name(kModelBus).GetString(), {});
    std::string const dbc = ModelDbc();
    EXPECT_TRUE(controller.SetFileName(std::wstring(dbc.begin(), dbc.end())));
    for (auto const& [name, id] : kModelTies)
        controller.SetTie(name, {id, id, true});
    controller.SetTie(L"Spare", {-1, 5, false});
}

// The lists of the source after one block, as the model prints them: "block id n:v n:v ...".
inline std::vector<std::string> ListLines(CSlowSinkPlugin const& sink, int source, int block) {
    std::vector<std::string> lines;
    for (auto const& tie : kModelTies) {
        int const list = tie.second;
        std::string line = std::to_string(block) + " " + std::to_string(list) + " ";
        std::vector<std::pair<unsigned, float>> entries;
        if (auto const* speeds = sink.speed_list(source, list))
            for (PulsEntry const& e : speeds->entries())
                entries.emplace_back(e.NrSamples(), e.Value());
        if (auto const* values = sink.cv_list(source, list))
            for (CFueGroeHop const& e : values->entries())
                entries.emplace_back(e.NrSamples(), e.Value());
        char text[64];
        for (size_t k = 0; k < entries.size(); ++k) {
            std::snprintf(text, sizeof text, "%s%u:%.9g", k == 0 ? "" : " ", entries[k].first,
                          static_cast<double>(entries[k].second));
            line += text;
        }
        lines.push_back(line);
    }
    return lines;
}

// The model's lines for the blocks of lanes (`frames` rows of `lanes` lanes, `delta` seconds a
// row), through a case file in `folder`.
inline std::vector<std::string> ModelLines(std::vector<std::vector<unsigned char>> const& blocks, unsigned frames,
                                           unsigned lanes, float delta, std::string const& folder) {
    std::string const path = folder + "/case.txt";
    {
        std::ofstream out(path);
        char rate[32];
        std::snprintf(rate, sizeof rate, "%.9g", static_cast<double>(1.0f / delta));
        out << rate << " " << lanes << " " << frames << " " << kModelBus << "\n";
        for (auto const& [name, tied] : kModelTies)
            out << std::string(name, name + std::wcslen(name)) << ":" << tied << ":" << (tied < 200 ? "s" : "v") << " ";
        out << "\n";
        for (auto const& block : blocks)
            out << Hex(block) << "\n";
    }
    return platform::testing::CommandOutputLines(
        "/usr/bin/python3 " + platform::testing::ShellQuoted(TestData() + "/sink_model.py") + " model " +
        platform::testing::ShellQuoted(ModelDbc()) + " " + platform::testing::ShellQuoted(path) + " 2>/dev/null");
}

// Our lines against the model's, line by line; the lists held values to compare, not only empty
// lists (more entries than `least`).
inline void ExpectModelLines(std::vector<std::string> const& ours, std::vector<std::string> const& model,
                             size_t least) {
    ASSERT_EQ(model.size(), ours.size());
    size_t filled = 0;
    for (size_t k = 0; k < model.size(); ++k) {
        EXPECT_EQ(ours[k], model[k]);
        filled += static_cast<size_t>(std::count(model[k].begin(), model[k].end(), ':'));
    }
    EXPECT_GT(filled, least);
}

}  // namespace korvidtest
