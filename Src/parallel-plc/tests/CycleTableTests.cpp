// The PLC's view of whole test runs, cycle by cycle: the steps and what the PLC must see come
// from an independent model (testdata/plc_model.py); the objects run the same steps and must
// issue the same flow-control commands and show the same output bytes.

#include "PluvarRig.h"

#include "parallel-plc/ParIoStatus.h"

#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using pluvartest::Hex;
using pluvartest::Rig;
using pluvartest::Testdata;
using pluvartest::Unhex;

// Writes calls the way the model's file does: "code:text" joined by single blanks, with "*" behind
// a call that found the busy bit set. Code 3 with text X gives "3:X", or "3:X*" while busy; no
// calls give an empty string.
std::string Join(std::vector<pluvartest::Call> const& calls) {
    std::string joined;
    for (pluvartest::Call const& call : calls) {
        // Code 6 stays out of the comparison, so a missing or surplus call of it fails nothing
        // here.
        if (call.code == 6)
            continue;
        if (!joined.empty())
            joined += " ";
        joined += std::to_string(call.code) + ":" + platform::WideToUtf8(call.text) + (call.busy ? "*" : "");
    }
    return joined;
}

TEST(CycleTable, MainRoadAgreesWithTheIndependentModel) {
    std::ifstream in(Testdata("main_road.cycles"));
    ASSERT_TRUE(in.good());
    std::vector<std::string> modules;
    std::vector<std::string> config;
    std::vector<std::string> steps;
    for (std::string line; std::getline(in, line);) {
        // The prefix includes its blank, hence 7 characters to cut. These lines may stand anywhere
        // in the file, as the rig is built only after the last one is read; steps keep their
        // order.
        if (line.rfind("module ", 0) == 0)
            modules.push_back(line.substr(7));
        else if (line.rfind("config ", 0) == 0)
            config.push_back(line.substr(7));
        else if (!line.empty() && line[0] != '#')
            steps.push_back(line);
    }
    // Set before the rig exists, so that its start-up already runs on the test clock.
    pluvartest::SetTime(0);
    Rig rig(modules, config, 16, 9);
    // Calls from here on take their busy mark from bit 5 of output byte 1; outputs have negative
    // byte numbers.
    rig.centre->busyPlace = CPoint(-1, 5);
    for (std::wstring const& message : rig.Messages(L":"))
        ADD_FAILURE() << platform::WideToUtf8(message);
    int cycle = -1;
    std::unique_ptr<pluvartest::ShopWithCodes> shop;
    for (std::string const& step : steps) {
        std::istringstream words(step);
        std::string kind;
        words >> kind;
        if (kind == "cycle") {
            // Only the number and the clock change here. The image runs at the "calls" step, so
            // inputs for a cycle must be set before that step.
            DWORD now = 0;
            words >> cycle >> now;
            pluvartest::SetTime(now);
        } else if (kind == "area") {
            int start = 0;
            std::string hex;
            words >> start >> hex;
            rig.Text(start, Unhex(hex));
        } else if (kind == "bit") {
            int byte = 0, bit = 0, value = 0;
            words >> byte >> bit >> value;
            rig.InBit(byte, bit, value);
        } else if (kind == "byte") {
            int byte = 0, value = 0;
            words >> byte >> value;
            rig.In(byte, value);
        } else if (kind == "answer") {
            unsigned long code = 0;
            long value = 0;
            words >> code >> value;
            rig.centre->answers[code] = value;
        } else if (kind == "broadcast") {
            std::string command, text;
            words >> command >> text;
            std::wstring const wide = platform::Utf8ToWide(command);
            // "-" stands for an empty text, which reading by words could not yield.
            std::wstring const wideText = platform::Utf8ToWide(text == "-" ? "" : text);
            rig.Broadcast(wide.c_str(), wideText.c_str());
        } else if (kind == "shop") {
            std::vector<int> codes;
            for (int code; words >> code;)
                codes.push_back(code);
            shop = std::make_unique<pluvartest::ShopWithCodes>(codes);
            EXPECT_EQ(shop->listed, codes) << "the model takes the shop's order as given";
        } else if (kind == "muxvalue") {
            int value = 0;
            words >> value;
            rig.Object(L"Process.Mux")->SetValue(value);
        } else if (kind == "calls") {
            rig.Cycle();
            // A bare "calls" has 5 characters and expects no call; cutting 6 from it would throw.
            std::string expected = step.size() > 6 ? step.substr(6) : "";
            EXPECT_EQ(Join(rig.TakeCalls()), expected) << "cycle " << cycle;
        } else if (kind == "out") {
            std::string shown;
            for (int byte = 1; byte <= 9; ++byte) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%02x", rig.Byte(-byte));
                shown += (byte > 1 ? " " : "") + std::string(hex);
            }
            EXPECT_EQ(shown, step.substr(4)) << "cycle " << cycle;
        }
    }
    // Without this, an empty or shortened step file would pass, since no step means no comparison.
    EXPECT_GT(cycle, 20);
}

}  // namespace
