// The learn data reader on any file: what reads writes back (all four tables), and that reads
// again to the same bytes; a failed read leaves the track stores' key maps numbered 0 to n - 1.
#include "evaluation/QEvLearnStore.h"

#include "FuzzFiles.h"

namespace {

bool LearnFuzzKeysDense(CQEvTrackStoreBase const& store) {
    for (auto const& [key, number] : store.KeyMap())
        if (number.part[0] < 0 || static_cast<size_t>(number.part[0]) >= store.KeyMap().size() ||
            !(store.QuinterOfKey(number) == key))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    CQEvValueStore values;
    CQEvLearnStore store(values, -1);
    store.LearnSpectrograms(true);
    const bool read = verdanfuzz::ReadInput(data, size, [&](CFile& f) { return store.ReadAndTranslateLearnTables(f); });
    FUZZ_CHECK(LearnFuzzKeysDense(values.TrackScalarStore()));
    FUZZ_CHECK(LearnFuzzKeysDense(values.TrackCurveStore()));
    if (!read)
        return 0;
    const std::string once = verdanfuzz::Written("once.bin", [&](CFile& f) { FUZZ_CHECK(store.WriteLearnTables(f)); });
    CQEvValueStore otherValues;
    CQEvLearnStore again(otherValues, -1);
    again.LearnSpectrograms(true);
    FUZZ_CHECK(verdanfuzz::ReadBytes(once, [&](CFile& f) { return again.ReadAndTranslateLearnTables(f); }));
    FUZZ_CHECK(again.LearnedSingleValue().size() == store.LearnedSingleValue().size());
    FUZZ_CHECK(again.LearnedScalarTrack().Records() == store.LearnedScalarTrack().Records());
    FUZZ_CHECK(again.LearnedSigCurveMap().size() == store.LearnedSigCurveMap().size());
    FUZZ_CHECK(again.LearnedCurveTrack().Records() == store.LearnedCurveTrack().Records());
    FUZZ_CHECK(verdanfuzz::Written("twice.bin", [&](CFile& f) { again.WriteLearnTables(f); }) == once);
    // What was read can be learned on and filled into a value store.
    again.LearnNewEverything();
    again.FillValueStore(otherValues);
    return 0;
}
