#pragma once
// Helpers of the second-level instrument tests: the database of testdata/instruments.lake, the
// numpy references of testdata/instruments.txt, and the single values the instruments stored.

#include "LearnTestSupport.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace instrumenttest {

using namespace learntest;

inline float RefFloat(uint32_t pattern) {
    float v;
    std::memcpy(&v, &pattern, 4);
    return v;
}

inline std::vector<float> RefFloats(std::vector<uint32_t> const& patterns, size_t from = 0) {
    std::vector<float> out;
    for (size_t i = from; i < patterns.size(); ++i)
        out.push_back(RefFloat(patterns[i]));
    return out;
}

// The scalar track of the key listed for validation, position -> value; empty when there is none.
inline std::map<int64_t, float> ScalarTrack(CQEvValueStore const& store, QClavis const& key, unsigned* pass = nullptr,
                                            CMeasuringUnit* unit = nullptr) {
    std::map<int64_t, float> out;
    CQEvTrackScalarStore const& tracks = store.TrackScalarStore();
    const QIdx1 track = tracks.KeyOfQuinter(key);
    const auto listed = tracks.ToValidateMap().find(track);
    if (track.part[0] < 0 || listed == tracks.ToValidateMap().end())
        return out;
    if (pass != nullptr)
        *pass = listed->second.tag;
    if (unit != nullptr)
        *unit = listed->second.entry->second.Unit();
    for (auto const& [position, point] : listed->second.entry->second.Points())
        out[position] = point.Value;
    return out;
}

class InstrumentFixture : public LearnFixture {
protected:
    void SetUp() override {
        LearnFixture::SetUp();
        LoadLake("instruments.lake");
        m_reference = ReadPatterns("instruments.txt");
    }
    QEvStoreSValue const* Single(QClavis const& key) const {
        auto const& values = m_values->SingleValueMap();
        const auto found = values.find(key);
        return found == values.end() ? nullptr : &found->second;
    }
    // The pass the key's single value is listed with for validation; 0 when it is not listed.
    unsigned Pass(QClavis const& key) const {
        auto const& waiting = m_values->FinalScalarStore().ToValidateMap();
        const auto found = waiting.find(key);
        return found == waiting.end() ? 0u : found->second.tag;
    }
    // Report texts up to their key.
    static std::vector<std::wstring> Texts(OutputCapture& output) {
        std::vector<std::wstring> texts;
        for (auto const& report : output.reports())
            texts.push_back(report.text.substr(0, report.text.find(L" Clavis ")));
        return texts;
    }

    std::map<std::string, std::vector<uint32_t>> m_reference;
};

}  // namespace instrumenttest
