// Reads the input as the rows of the five location tables, written into the run's SQLite file
// (kept open, emptied before each input): per table a byte narrows its columns and a byte counts
// its rows, then each pair of bytes gives a cell (an integer, a NULL, a real or a short text by
// the kind byte). The location table is read from the result and asked for every base order it
// holds.
#include "limit-editor/LocationTable.h"

#include "databases/VyrDbConnection.h"
#include "databases/fuzz/ScratchDatabase.h"

#include "platform/db/Connection.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct LocationFuzzShape {
    const wchar_t* table;
    std::vector<const wchar_t*> columns;
};

const LocationFuzzShape kLocationFuzzShapes[] = {
    {L"Location", {L"LocationId", L"Name"}},
    {L"LocationProperty", {L"LocationId", L"Properties", L"Diameter", L"Teeth", L"Remark", L"Extra"}},
    {L"Type", {L"Id", L"Name"}},
    {L"TypeProperty", {L"TypeId", L"Flags"}},
    {L"BaseOrder", {L"TypeId", L"LocationId", L"BaseOrder"}},
};

uint8_t LocationFuzzByte(const uint8_t*& data, const uint8_t* end) { return data < end ? *data++ : 0; }

platform::db::Value LocationFuzzCell(const uint8_t*& data, const uint8_t* end) {
    const uint8_t kind = LocationFuzzByte(data, end);
    const uint8_t byte = LocationFuzzByte(data, end);
    switch (kind % 5) {
    case 0: return platform::db::Value(static_cast<int>(static_cast<int8_t>(byte)));
    case 1: return platform::db::Value();
    case 2: return platform::db::Value(static_cast<double>(static_cast<int8_t>(byte)) / 3.0);
    case 3: return platform::db::Value(static_cast<double>(byte) * 1e37);
    default: return platform::db::Value(std::wstring(byte % 40, static_cast<wchar_t>(L'a' + byte % 26)));
    }
}

void LocationFuzzWriteTable(platform::db::Connection& db, const LocationFuzzShape& shape, const uint8_t*& data,
                            const uint8_t* end) {
    // A zero leaves the table out.
    const unsigned columns = LocationFuzzByte(data, end) % (shape.columns.size() + 1);
    const unsigned rows = LocationFuzzByte(data, end) % 16;
    if (columns == 0)
        return;
    std::wstring create = L"CREATE TABLE [" + std::wstring(shape.table) + L"] (";
    std::wstring insert = L"INSERT INTO [" + std::wstring(shape.table) + L"] VALUES (";
    for (unsigned i = 0; i < columns; ++i) {
        create += (i ? L", [" : L"[") + std::wstring(shape.columns[i]) + L"]";
        insert += i ? L", ?" : L"?";
    }
    if (!db.ExecuteBracketed(create + L")"))
        return;
    for (unsigned row = 0; row < rows; ++row) {
        std::vector<platform::db::Value> values;
        for (unsigned i = 0; i < columns; ++i)
            values.push_back(LocationFuzzCell(data, end));
        db.ExecuteBracketed(insert + L")", values);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::ScratchDatabase database("location.db");
    const uint8_t* end = data + size;
    CVyrDbConnection& connection = database.Fresh();
    for (const LocationFuzzShape& shape : kLocationFuzzShapes)
        LocationFuzzWriteTable(connection.Database(), shape, data, end);
    CLocationTable table(nullptr);
    table.ReadData(&connection);
    for (const auto& [pair, order] : table.BaseOrders())
        if (table.BaseOrder(pair.first, pair.second) != order)
            __builtin_trap();
    for (size_t i = 0; i < table.Locations().Count(); ++i)
        if (table.FindLocation(table.Locations().At(i)->Id) == nullptr)
            __builtin_trap();
    platform::db::TakeLastError();
    return 0;
}
