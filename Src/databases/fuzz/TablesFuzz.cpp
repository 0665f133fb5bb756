// Reads the input as rows of the parameter tables, written into the run's SQLite file (kept open,
// emptied before each input): the first byte chooses the table's shape, then each group of bytes
// gives one row's cells (an integer, a NULL, a real or a short text by the kind byte). Every
// reader runs over the result.
#include "databases/VyrDbAppSignalTable.h"
#include "databases/VyrDbConnection.h"
#include "databases/VyrDbIdNameTable.h"
#include "databases/VyrDbLimitTables.h"
#include "databases/VyrDbTestSetupService.h"
#include "databases/fuzz/ScratchDatabase.h"

#include "platform/db/Connection.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Turns the input into one parameter table in the scratch database and runs five table readers
// over it. The first two bytes choose the table and its number of columns, up to the limit in its
// Shape, and Cell then takes two bytes for each cell. Only the chosen table exists, so readers of
// other tables meet a database without them. The readers' results are ignored: the target looks
// for crashes and failed checks, not for right values.
struct Shape {
    const wchar_t* table;
    unsigned columns;
};

// No table may be wider than the 13 entries of kNames. A width of 11 also selects kSValue as the
// source of column names, so it must stay unique to LimSValue.
constexpr Shape kShapes[] = {{L"LimCValue", 13},        {L"LimSValue", 11},      {L"Mode", 2},
                             {L"TestSetup", 4},         {L"IpParamAndStore", 7}, {L"ApplicationSignal", 2},
                             {L"AppSignalProperty", 6}, {L"TypeProperty", 2},    {L"ChannelProperty", 2}};
const wchar_t* const kNames[] = {L"TypeId",     L"BenchId",     L"ModeId",       L"InstrumentId",
                                 L"AnaChanId",  L"LocationId",  L"InstrParamId", L"ApplicationSignalId",
                                 L"EvalOn",     L"MinBoundIdx", L"MaxBoundIdx",  L"LimitType",
                                 L"FixLimitIdx"};
const wchar_t* const kSValue[] = {L"TypeId",    L"BenchId",    L"ModeId",       L"InstrumentId",
                                  L"AnaChanId", L"LocationId", L"InstrParamId", L"ApplicationSignalId",
                                  L"EvalOn",    L"MinBound",   L"MaxBound"};

// Moves the caller's pointer forward, two bytes per cell: the first chooses the kind, the second
// gives the value.
platform::db::Value Cell(const uint8_t*& data, const uint8_t* end) {
    if (end - data < 2) {
        // A single leftover byte is used up here, so the row loop ends instead of adding rows of
        // NULL up to its limit.
        data = end;
        return platform::db::Value();
    }
    const uint8_t kind = *data++;
    const uint8_t byte = *data++;
    switch (kind % 4) {
    // The byte is taken as signed, so 255 becomes -1 and the range is -128 to 127.
    case 0: return platform::db::Value(static_cast<int>(static_cast<int8_t>(byte)));
    case 1: return platform::db::Value();
    case 2: return platform::db::Value(static_cast<double>(static_cast<int8_t>(byte)) / 3.0);
    // Lengths run from 0 to 39. A byte of 30 gives thirty times "e", longer than the declared
    // NVARCHAR(20), which SQLite does not enforce.
    default: return platform::db::Value(std::wstring(byte % 40, static_cast<wchar_t>(L'a' + byte % 26)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::ScratchDatabase database("tables.db");
    if (size < 2)
        return 0;
    const uint8_t* end = data + size;
    CVyrDbConnection& connection = database.Fresh();
    {
        platform::db::Connection& db = connection.Database();
        const Shape& shape = kShapes[*data++ % (sizeof kShapes / sizeof kShapes[0])];
        // The second byte narrows the table and picks each column's declared type.
        const unsigned columns = 1 + (*data++ % shape.columns);
        std::wstring create = L"CREATE TABLE [" + std::wstring(shape.table) + L"] (";
        std::wstring insert = L"INSERT INTO [" + std::wstring(shape.table) + L"] VALUES (";
        for (unsigned i = 0; i < columns; ++i) {
            const wchar_t* name = shape.columns == 11 ? kSValue[i] : kNames[i];
            // The byte is looked at but not consumed, so it is the same for every column and also
            // serves as the first cell's kind. A value of 10 makes all columns text and the first
            // cell a real.
            const bool text = data < end && (*data % 5 == 0);
            create += (i ? L", [" : L"[") + std::wstring(name) + (text ? L"] NVARCHAR(20)" : L"] INTEGER");
            insert += i ? L", ?" : L"?";
        }
        db.ExecuteBracketed(create + L")");
        // Lives only in this block, so the insert is finished before the readers use the
        // connection.
        platform::db::Statement adding;
        adding.Prepare(db, db.Dialect().Translate(insert + L")", insert) ? insert : L"");
        // The limit keeps a long input from costing too much time; bytes beyond the 64th row are
        // not read.
        for (int row = 0; row < 64 && data < end; ++row) {
            std::vector<platform::db::Value> values;
            for (unsigned i = 0; i < columns; ++i)
                values.push_back(Cell(data, end));
            adding.Execute(values);
        }
    }
    CVyrDbLimCValueTable curves;
    curves.ReadData(&connection);
    CVyrDbLimSValueTable values;
    values.ReadData(&connection);
    CVyrDbIdNameService names;
    names.ReadData(&connection);
    CVyrDbTestSetupService setup;
    setup.ReadData(&connection);
    CQIdx8Set set;
    setup.GetIpParamUsageSet(77, set);
    CVyrDbAppSignalTable signals;
    signals.ReadData(&connection);
    platform::db::TakeLastError();
    return 0;
}
