// The value store's history file reader on any file: what reads writes back, and that reads
// again to the same bytes and the same section counters.
#include "evaluation/QEvValueStore.h"

#include "FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    CQEvValueStore store;
    const bool read = verdanfuzz::ReadInput(data, size, [&](CFile& f) { return store.ReadHistory(f); });
    FUZZ_CHECK(store.empty());
    if (!read)
        return 0;
    const std::string once = verdanfuzz::Written("once.bin", [&](CFile& f) { store.WriteHistory(f); });
    CQEvValueStore again;
    FUZZ_CHECK(verdanfuzz::ReadBytes(once, [&](CFile& f) { return again.ReadHistory(f); }));
    FUZZ_CHECK(again.HistoryCounter() == store.HistoryCounter());
    FUZZ_CHECK(again.FinalScalarStore().SectionCounterMap() == store.FinalScalarStore().SectionCounterMap());
    FUZZ_CHECK(verdanfuzz::Written("twice.bin", [&](CFile& f) { again.WriteHistory(f); }) == once);
    // The history goes on from what was read.
    again.SetHistoryDepth(2);
    again.InsertSValue(QClavis(1, 1001, 1, 1, 1, 1), QEvStoreSValue(), CMeasuringUnit(), 1);
    again.CopyToHistoryStore();
    again.AverageHistory(true, QEvValueStore::hamMax);
    return 0;
}
