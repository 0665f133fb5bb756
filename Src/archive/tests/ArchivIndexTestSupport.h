#pragma once
// Archives for the tests of the archive index assistant and the curve packages: tests of a type
// and bench with end spectra, tracks and spectrograms of given names and values, and the id
// tables of a parameter database that knows those names.

#include "archive/ArchivIdNameService.h"
#include "archive/AssignDialogs.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace cairnel_test {

// Six names in key order: mode, instrument, channel, location, parameter, sensor.
using KeyNames = std::array<std::wstring, 6>;

struct IndexedTest {
    std::wstring type = L"GBX-1";
    std::wstring bench = L"PS1";
    std::wstring serial = L"SN";
    // The information chunk names the software that wrote the archive.
    bool software = true;
    // The main chunk carries the delete mark.
    bool deleted = false;
    struct Spectrum {
        KeyNames names;
        std::vector<float> values;
        // A limit of the values plus 10.
        bool limit = false;
    };
    struct Track {
        KeyNames names;
        std::vector<std::pair<float, float>> pairs;
        std::vector<std::pair<float, float>> limit;
    };
    struct Spectrogram {
        KeyNames names;
        // One curve per position 0, 1, 2 ...
        std::vector<std::vector<float>> curves;
    };
    std::vector<Spectrum> spectra;
    std::vector<Track> tracks;
    std::vector<Spectrogram> spectrograms;
};

void WriteIndexedArchive(std::filesystem::path const& path, std::vector<IndexedTest> const& tests);

// The database of the tests: test steps 3 Drive and 5 Coast; instruments 2001 "Level track",
// 2100 Spectrum, 3500 Waterfall and 5000 "Shift force"; channels 1 Ch1, 2 Ch2; locations 2
// "Gear 1", 3 "Gear 2"; parameters 152 Max (of 2100), 153 RMS (of 2001), 154 Map (of 3500), 155
// Force (of 5000); sensor 7 Mic; types 1 GBX-1, 2 GBX-2; benches 1 PS1, 2 PS2.
void InitIndexDatabase(CArchivIdNameService& service);
inline KeyNames SpectrumNames(wchar_t const* mode = L"Drive", wchar_t const* location = L"Gear 1") {
    return {mode, L"Spectrum", L"Ch1", location, L"Max", L"Mic"};
}
inline KeyNames TrackNames(wchar_t const* location = L"Gear 1", wchar_t const* instrument = L"Level track",
                           wchar_t const* parameter = L"RMS") {
    return {L"Drive", instrument, L"Ch1", location, parameter, L"Mic"};
}
inline KeyNames SpectrogramNames() { return {L"Drive", L"Waterfall", L"Ch2", L"Gear 1", L"Map", L"Mic"}; }

// The assignment dialogs as the tests answer them: each call goes to the function set for it
// (none: cancelled); registered while it lives.
class ScriptedAssignDialogs : public cairnel::AssignDialogs {
public:
    ScriptedAssignDialogs() { cairnel::RegisterAssignDialogs(this); }
    ~ScriptedAssignDialogs() override { cairnel::RegisterAssignDialogs(nullptr); }

    int AssignClavis(CClavisZuordnung& assignment) override;
    int AssignTypeBench(CArchivIdNameService& service, cairnel::TypBankZuordnung& choice) override;
    int ShowManager(CArchivIdNameService&) override { return 2; }

    std::function<int(CClavisZuordnung&)> key;
    std::function<int(CArchivIdNameService&, cairnel::TypBankZuordnung&)> typeBench;
    int keyCalls = 0;
    int typeBenchCalls = 0;
};

}  // namespace cairnel_test
