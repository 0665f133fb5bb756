// The sequencer's history-file loading on any file: the first byte chooses the value history
// (even) or the machines' file (odd), the rest is the file. A file that does not load leaves its
// stores empty; one that loads saves, loads again into fresh stores and saves the same bytes.
#include "evaluation/QEvSequencerHistory.h"

#include "Bellcove/SeaBase.h"

#include "FuzzFiles.h"

#include "platform/core/FileSystem.h"

#include <filesystem>

namespace {

struct SequencerHistoryFuzzOwner : CObject {};

// Seas whose locals path is the scratch folder.
void SequencerHistoryFuzzSeas() {
    static CSeaBase seas;
    static const bool ready = [] {
        const std::string sea = "A: 1\n";
        const auto file = fuzz::WriteFile("app.sea", reinterpret_cast<const uint8_t*>(sea.data()), sea.size());
        return seas.InitAppDirect(CString(file.wstring().c_str()));
    }();
    FUZZ_CHECK(ready);
}

// A value history of depth 2 and two machines, one of them learning spectrograms.
struct SequencerHistoryFuzzStores {
    SequencerHistoryFuzzStores() : history(values, &owner, L"Fuzz") {
        values.SetHistoryDepth(2);
        history.SetHistoryDepths({2, 0, 0, 0});
        history.Machines() = {{L"Fuzz-A", -1, -1, nullptr}, {L"Fuzz-B", -1, -1, nullptr}};
        history.CreateMachineStores(false);
        history.Machines()[1].store->LearnSpectrograms(true);
        history.SetCandidate(L"P", L"T");
    }
    bool MachinesEmpty() const {
        for (auto const& machine : history.Machines())
            if (!machine.store->LearnedSingleValue().empty() || machine.store->LearnedScalarTrack().Records() != 0 ||
                !machine.store->LearnedSigCurveMap().empty() || machine.store->LearnedCurveTrack().Records() != 0)
                return false;
        return true;
    }

    SequencerHistoryFuzzOwner owner;
    CQEvValueStore values;
    CQEvSequencerHistory history;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 64 * 1024)
        return 0;
    SequencerHistoryFuzzSeas();
    std::error_code ignored;
    std::filesystem::remove_all(fuzz::ScratchFolder() / "History", ignored);
    std::filesystem::create_directories(fuzz::ScratchFolder() / "History");
    const bool machines = (data[0] & 1) != 0;
    const auto kind = machines ? CQEvSequencerHistory::fkMachines : CQEvSequencerHistory::fkValueHistory;

    SequencerHistoryFuzzStores first;
    const std::string path = platform::NativePath(first.history.FilePath(kind));
    fuzz::WriteFile(std::filesystem::path(path).lexically_relative(fuzz::ScratchFolder()).c_str(), data + 1, size - 1);
    if (!first.history.LoadHistory()) {
        FUZZ_CHECK(machines ? first.MachinesEmpty() : first.values.empty() && first.values.HistoryCounter() == 0);
        FUZZ_CHECK(first.history.SaveHistory());
        FUZZ_CHECK(std::filesystem::exists(path + ".unreadable"));
        return 0;
    }
    FUZZ_CHECK(first.history.SaveHistory());
    const std::string once = fuzz::ReadFile(path);
    SequencerHistoryFuzzStores again;
    FUZZ_CHECK(again.history.LoadHistory());
    FUZZ_CHECK(again.values.HistoryCounter() == first.values.HistoryCounter());
    FUZZ_CHECK(again.history.SaveHistory());
    FUZZ_CHECK(fuzz::ReadFile(path) == once);
    return 0;
}
