// Query-list rows another program wrote, run into a lake: the bytes choose the rows of the type
// list, of a nested list and of the data table (names, kinds, parameter names and defaults from
// small vocabularies, so that lists name each other and themselves). Whatever they hold, the read
// answers 0, 1 or 2 and ends.
#include "basic-modules/ParamQueryTransformer.h"

#include "platform/core/CodePage.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::db::Value;

const wchar_t* const kNames[] = {L"q1", L"q2", L"q3", L"L1", L"C++CandidateQuery", L"", L"x]y"};
const wchar_t* const kKinds[] = {L"TableSnglLine", L"TableMultiLine", L"TableToCols", L"SingleList",
                                 L"MultiList",     L"ListOfList",     L"listoflist",  L""};
const wchar_t* const kParameters[] = {L"", L"[Getriebe-Typ]", L"[Getriebe-Typ],[Pruefstand]", L",", L"[Other]"};
const wchar_t* const kDefaults[] = {L"", L"T", L"U"};

template <size_t N>
const wchar_t* Pick(const wchar_t* const (&words)[N], const uint8_t*& data, const uint8_t* end) {
    return data < end ? words[*data++ % N] : words[0];
}

Value Cell(const uint8_t*& data, const uint8_t* end) {
    if (end - data < 2) {
        data = end;
        return Value();
    }
    const uint8_t kind = *data++;
    const uint8_t byte = *data++;
    switch (kind % 5) {
    case 0: return Value(static_cast<int>(static_cast<int8_t>(byte)));
    case 1: return Value();
    case 2: return Value(static_cast<double>(static_cast<int8_t>(byte)) / 7.0);
    case 3: return Value(std::wstring(byte % 5 == 0 ? L"ID" : byte % 5 == 1 ? L"T" : L"<K>"));
    default: return Value(std::wstring(byte % 12, static_cast<wchar_t>(L'a' + byte % 26)) + L" x");
    }
}

bool Make(platform::db::Connection& db, const std::wstring& path) {
    std::filesystem::remove(platform::WideToUtf8(path));
    if (!db.Open(platform::db::Backend::Sqlite, platform::db::Connection::SqliteConnectionString(path)))
        return false;
    const wchar_t* const list = L"([Name] TEXT, [QueryParameterName] TEXT, [P-Name] TEXT, [QueryDataStructure] TEXT, "
                                L"[QueryDefaultParameter] TEXT, [QueryDataOption] TEXT)";
    return db.ExecuteBracketed(std::wstring(L"CREATE TABLE [C++CandidateQuery] ") + list) &&
           db.ExecuteBracketed(std::wstring(L"CREATE TABLE [L1] ") + list) &&
           db.ExecuteBracketed(L"CREATE TABLE [StoredQueries] ([Name] TEXT, [SqlText] TEXT, [ParameterNames] TEXT)") &&
           db.ExecuteBracketed(L"CREATE TABLE [D] ([T] TEXT, [K] TEXT, [ID] INTEGER, [V] REAL, [W] TEXT)") &&
           db.ExecuteBracketed(
               L"INSERT INTO [StoredQueries] VALUES ('q1', 'SELECT [K], [ID], [V], [W] FROM [D] WHERE [T] = "
               L"{Getriebe-Typ}', '[Getriebe-Typ]'), ('q2', 'SELECT * FROM [L1]', ''), ('q3', 'SELECT [W], [K], "
               L"[ID], [V] FROM [D] WHERE [T] = {Getriebe-Typ} OR [W] = {Pruefstand}', '[Getriebe-Typ], "
               L"[Pruefstand]')");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096)
        return 0;
    const uint8_t* end = data + size;
    const std::wstring path = platform::Utf8ToWide((fuzz::ScratchFolder() / "params.db").string());
    {
        platform::db::Connection db;
        FUZZ_CHECK(Make(db, path));
        for (int row = 0; data < end && row < 24; ++row) {
            const uint8_t target = *data++;
            if (target % 3 == 2) {
                std::vector<Value> cells;
                for (int i = 0; i < 5; ++i)
                    cells.push_back(Cell(data, end));
                db.ExecuteBracketed(L"INSERT INTO [D] VALUES (?, ?, ?, ?, ?)", cells);
                continue;
            }
            const std::vector<Value> cells = {
                Value(Pick(kNames, data, end)), Value(Pick(kParameters, data, end)), Value(L"<P>"),
                Value(Pick(kKinds, data, end)), Value(Pick(kDefaults, data, end)),   Value()};
            db.ExecuteBracketed(target % 3 == 0 ? L"INSERT INTO [C++CandidateQuery] VALUES (?, ?, ?, ?, ?, ?)"
                                                : L"INSERT INTO [L1] VALUES (?, ?, ?, ?, ?, ?)",
                                cells);
        }
    }
    stemwood::CParamDatabase database;
    FUZZ_CHECK(database.OpenFile(CString(path.c_str()), false, PrWin::StyleLine));
    CLake lake;
    const int result = stemwood::ReadTypeData(database, lake, L"T", L"B");
    FUZZ_CHECK(result >= 0 && result <= 2);
    return 0;
}
