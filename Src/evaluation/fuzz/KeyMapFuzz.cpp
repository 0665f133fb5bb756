// The track key map reader on any file: a map it takes has the numbers 0 to n - 1, hands out n
// next, and writes back to bytes that read again to the same map.
#include "evaluation/QEvTrackScalarStore.h"

#include "FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    CQEvTrackScalarStore store;
    const QClavis before(-5, -5, -5, -5, -5, -5);
    store.GenerateKeyOfQuinter(before);
    if (!verdanfuzz::ReadInput(data, size, [&](CFile& f) { return store.ReadKeyMap(f); })) {
        FUZZ_CHECK(store.KeyMap().size() == 1 && store.KeyOfQuinter(before).part[0] == 0);
        return 0;
    }
    const size_t n = store.KeyMap().size();
    for (auto const& [key, number] : store.KeyMap())
        FUZZ_CHECK(store.QuinterOfKey(number) == key);
    const std::string once = verdanfuzz::Written("once.bin", [&](CFile& f) { store.WriteKeyMap(f); });
    CQEvTrackScalarStore again;
    FUZZ_CHECK(verdanfuzz::ReadBytes(once, [&](CFile& f) { return again.ReadKeyMap(f); }));
    FUZZ_CHECK(verdanfuzz::Written("twice.bin", [&](CFile& f) { again.WriteKeyMap(f); }) == once);
    QClavis fresh(-7, -7, -7, -7, -7, -7);
    if (store.KeyOfQuinter(fresh).part[0] == -1)
        FUZZ_CHECK(store.GenerateKeyOfQuinter(fresh) == n);
    return 0;
}
