// The binary table file reader on any file: the header, then records of an integer, a text of
// 32 characters and a float until one fails. What reads writes back; that reads again to the
// same bytes.
#include "Dunmere/DynTables.h"
#include "platform/core/File.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Record {
    int32_t number = 0;
    wchar_t text[32] = {};
    float value = 0.0f;
};

constexpr int kSizes[] = {4, -32, 4};

bool ReadRecord(CFile& file, Record& record) {
    void* const fields[] = {&record.number, record.text, &record.value};
    return DynTables::ReadFromFile(file, kSizes, fields, 3);
}

// The header and records written to a file of the scratch folder; its bytes.
std::string Write(const char* name, const DynTables::QtTableHeader& header, const std::vector<Record>& records) {
    {
        CFile file(CString((fuzz::ScratchFolder() / name).c_str()), CFile::modeCreate | CFile::modeWrite);
        DynTables::WriteToFile(file, header);
        for (const Record& record : records) {
            const void* const fields[] = {&record.number, record.text, &record.value};
            DynTables::WriteToFile(file, kSizes, fields, 3);
        }
    }
    return fuzz::ReadFile(fuzz::ScratchFolder() / name);
}

bool Read(const CString& path, DynTables::QtTableHeader& header, std::vector<Record>& records) {
    CFile file(path, CFile::modeRead);
    if (!DynTables::ReadFromFile(file, header))
        return false;
    Record record;
    while (records.size() < 1000 && ReadRecord(file, record))
        records.push_back(record);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    CString const input(fuzz::WriteFile("table.bin", data, size).c_str());
    DynTables::QtTableHeader header;
    std::vector<Record> records;
    if (!Read(input, header, records))
        return 0;
    // Written in the current format, as the tables write.
    header.formatVersion = DynTables::kFormatVersion;
    std::string const once = Write("once.bin", header, records);
    DynTables::QtTableHeader again;
    std::vector<Record> recordsAgain;
    FUZZ_CHECK(Read(CString((fuzz::ScratchFolder() / "once.bin").c_str()), again, recordsAgain));
    FUZZ_CHECK(recordsAgain.size() == records.size());
    FUZZ_CHECK(Write("twice.bin", again, recordsAgain) == once);
    return 0;
}
