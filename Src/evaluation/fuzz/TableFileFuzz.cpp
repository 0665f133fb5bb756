// The typed-table file reader on any file, as a table of single values, of learn records or of
// learned curves: what reads writes back, and that reads again to the same bytes.
#include "evaluation/QEvFileTable.h"

#include "FuzzFiles.h"

#include <map>

namespace {

template <class Table>
void RoundTrip(const uint8_t* data, size_t size) {
    Table table(L"<Fuzz>");
    if (!verdanfuzz::ReadInput(data, size, [&](CFile& f) { return table.ReadFromFile(f); }))
        return;
    const std::string once = verdanfuzz::Written("once.bin", [&](CFile& f) { table.WriteToFile(f); });
    Table again(L"<Fuzz>");
    FUZZ_CHECK(verdanfuzz::ReadBytes(once, [&](CFile& f) { return again.ReadFromFile(f); }));
    FUZZ_CHECK(again.size() == table.size());
    FUZZ_CHECK(verdanfuzz::Written("twice.bin", [&](CFile& f) { again.WriteToFile(f); }) == once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    RoundTrip<CQParamFileTypedTable<CUniqueTreeMap<QClavis, QEvStoreSValue>>>(data, size);
    RoundTrip<CQParamFileTypedTable<std::map<QClavis, QEvLearnSValue>>>(data, size);
    RoundTrip<CQParamFileTypedTable<std::map<QClavis, QEvLearnCurve>>>(data, size);
    return 0;
}
