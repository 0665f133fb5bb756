// The limit editor's loading and backup against their baselines: opening a parameter database
// with 100 000 curve limits against the database library's own reads of the same tables, and the
// backup copy of a 200 MB file against cp, and the points of a polygon of 10 000 points written by
// the polygon store against a plain prepared insert loop. Every run checks what it read, copied
// or wrote. The calculation-parameter tables' load of 50 000 IpCalcParameter rows against the
// database library's plain read of the same rows, in turns in one run.
//
//   KestrimBench (the fixture script of the database library writes the database)

#include "limit-editor/IpPolygonContainer.h"
#include "limit-editor/KestrimDoc.h"
#include "limit-editor/ParamDbFiles.h"
#include "limit-editor/PolygonGenerator.h"
#include "platform/testing/BenchRounds.h"
#include "platform/testing/BuildPaths.h"

#include "databases/VyrDbConnection.h"

#include "Sibrant/VisDataPolygon.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Curve limits added to the fixture. The checks expect kRows + 2 table entries, 100 002, so the
// fixture script's own two rows count as well and must stay two.
constexpr int kRows = 100000;
// 200 times 1 MiB, 209 715 200 bytes. It must stay a multiple of the 1 MiB block in Files(), since
// the write loop divides by the block size and the copies are checked for exactly this length.
constexpr size_t kBackupBytes = 200u << 20;
constexpr unsigned kPoints = 10000;
// IpCalcParameter rows: 5000 instrument parameters of ten values each.
constexpr int kCalcRows = 50000;

// All input files of the benchmarks, made in one temporary folder. A script that fails aborts the
// process, so no benchmark ever measures a half-filled database.
struct Files {
    fs::path folder;
    std::string database;
    std::string big;
    std::string polygons;
    std::string calcParams;
    Files() {
        // mkdtemp overwrites the six X in place, so the pattern has to be a writable string and
        // not a literal.
        std::string pattern = (fs::temp_directory_path() / "kestrim-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        database = (folder / "Params.mdb").string();
        const std::string script = platform::testing::TreePath(FENMARK_FIXTURES);
        // This program goes to the shell inside double quotes, so it may use only single quotes
        // itself. The empty text passes through three readers: the shell keeps \'\' as it is,
        // Python turns it into '' within its own single-quoted string, and SQL reads an empty
        // text. The ids run from 100 to 100 099.
        const std::string fill =
            "import sqlite3,sys; db=sqlite3.connect(sys.argv[1]); db.executemany('INSERT INTO LimCValue VALUES "
            "(?,2,1,1003,1,1,77,1,1,10,11,\\'\\',0,-1)', [(100+i,) for i in range(" +
            std::to_string(kRows) + ")]); db.commit()";
        // The order matters: the fixture script writes the database, and only then can the second
        // command insert into LimCValue.
        if (std::system(("python3 '" + script + "' '" + database + "' current").c_str()) != 0 ||
            std::system(("python3 -c \"" + fill + "\" '" + database + "'").c_str()) != 0)
            std::abort();
        polygons = (folder / "Polygons.mdb").string();
        if (std::system(("python3 '" + platform::testing::TreePath(KESTRIM_TESTDATA "/polygon_store_model.py") +
                         "' make '" + polygons + "' store")
                            .c_str()) != 0)
            std::abort();
        calcParams = (folder / "CalcParams.mdb").string();
        // The table is emptied first, so that it ends with exactly kCalcRows rows. Row i gets the
        // instrument parameter 1000 + i/10, the value number i%10 and i as text: the last one, 49
        // 999, becomes (5999, 9, "49999"), which both sides of the comparison look for.
        const std::string calcFill =
            "import sqlite3,sys; db=sqlite3.connect(sys.argv[1]); db.execute('DELETE FROM IpCalcParameter'); "
            "db.executemany('INSERT INTO IpCalcParameter VALUES (?,?,?)', [(1000+i//10, i%10, str(i)) for i in "
            "range(" +
            std::to_string(kCalcRows) + ")]); db.commit()";
        if (std::system(("python3 '" + script + "' '" + calcParams + "' current").c_str()) != 0 ||
            std::system(("python3 '" + platform::testing::TreePath(KESTRIM_TESTDATA "/calc_param_tables.py") +
                         "' write '" + calcParams + "' current")
                            .c_str()) != 0 ||
            std::system(("python3 -c \"" + calcFill + "\" '" + calcParams + "'").c_str()) != 0)
            std::abort();
        big = (folder / "big.mdb").string();
        std::ofstream out(big, std::ios::binary);
        std::string block(1 << 20, '\x5A');
        // 200 blocks are written. The stream is closed, and so flushed, when the constructor ends,
        // before a benchmark can copy the file.
        for (size_t i = 0; i < kBackupBytes / block.size(); ++i)
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    ~Files() {
        // The overload with an error code does not throw on a file system error, which in a
        // destructor would end the program.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

// Built at the first call and removed at program exit. A run filtered to the two mean and
// deviation benchmarks never calls this and so makes no files.
Files& TheFiles() {
    static Files files;
    return files;
}

CString Wide(const std::string& text) { return platform::Utf8ToWide(text).c_str(); }

void OpenDocument(benchmark::State& state) {
    const CString path = Wide(TheFiles().database);
    // The registry directory is set inside the temporary folder before the first document is
    // constructed, and it goes away with that folder.
    setenv("SONVARA_REGISTRY_DIR", (TheFiles().folder / "registry").string().c_str(), 1);
    for (auto _ : state) {
        // Constructed and destroyed within the round, so the time covers the document's whole life
        // and no round finds tables loaded by the one before.
        CKestrimDoc document;
        if (!document.OnOpenDocument(path) || document.LimCValueTable().GetTableMap().size() != kRows + 2u)
            state.SkipWithError("the document did not read every curve limit");
    }
}

// The baseline for OpenDocument: the same file, opened anew in every round, with the id names, the
// test setup and the curve limits read by the library's classes alone.
void LibraryReads(benchmark::State& state) {
    const CString path = Wide(TheFiles().database);
    for (auto _ : state) {
        CVyrParamDbConnection connection;
        CVyrDbIdNameService names;
        CVyrDbTestSetupService setup;
        CVyrDbLimCValueTable limits;
        // The return values differ: names.ReadData reports success with 0, the other two with
        // true. The && chain stops at the first read that fails.
        const bool read = connection.OpenAccessDb(path) && names.ReadData(&connection) == 0 &&
                          setup.ReadData(&connection) && limits.ReadData(&connection);
        if (!read || limits.GetTableMap().size() != kRows + 2u)
            state.SkipWithError("the library did not read every curve limit");
    }
}

// Only the length of the copy is compared, not its bytes, which keeps the check cheap inside the
// timed loop. The target stays in place between rounds, so later rounds copy to a name that
// exists.
void BackupCopy(benchmark::State& state) {
    const CString source = Wide(TheFiles().big);
    const CString target = Wide(TheFiles().big + ".kestrim-bak");
    for (auto _ : state) {
        CString failure;
        if (!CParamDbFiles::CopyLocked(nullptr, source, target, failure) ||
            fs::file_size(TheFiles().big + ".kestrim-bak") != kBackupBytes)
            state.SkipWithError("the backup is not whole");
    }
    // Gives a throughput, set in the same way in the three copy benchmarks, so that their bytes
    // per second can be compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBackupBytes));
}

// The time includes starting a shell and the cp process, a cost that BackupCopy does not have.
void CpCopy(benchmark::State& state) {
    const std::string command = "cp '" + TheFiles().big + "' '" + TheFiles().big + ".cp'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0 || fs::file_size(TheFiles().big + ".cp") != kBackupBytes)
            state.SkipWithError("cp failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBackupBytes));
}

// cp and then the file synchronised: the backup reaches the disc before the first change does.
void CpSyncCopy(benchmark::State& state) {
    const std::string copy = TheFiles().big + ".cp";
    // With && a failed cp skips sync and gives a nonzero status, so the round is reported and not
    // timed as a success.
    const std::string command = "cp '" + TheFiles().big + "' '" + copy + "' && sync '" + copy + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0 || fs::file_size(copy) != kBackupBytes)
            state.SkipWithError("cp failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBackupBytes));
}

// The points read back: as many as were written.
int64_t StoredPoints(CVyrDbConnection& connection) {
    platform::db::Statement rows;
    // Any failure gives -1, which can never equal kPoints, so callers need only the one
    // comparison.
    if (!connection.Database().QueryBracketed(rows, L"SELECT count(*) FROM [IpPolygonValue] WHERE [Id] = 3") ||
        rows.Fetch() != platform::db::FetchResult::Row)
        return -1;
    int64_t count = -1;
    return rows.Cell(0).ToInt64(count) ? count : -1;
}

// The id 3 is repeated in the query of StoredPoints and in the DELETE and INSERT of
// PlainInsertLoop; change them together. The points ascend in steps of 0.5 and the values cycle
// through 0 to 96: the last point, i = 9999, is (4999.5, 8).
CVisDataPolygon BenchPolygon() {
    CVisDataPolygon polygon;
    polygon.SetItemId(3);
    polygon.StartPolygon(kPoints);
    for (unsigned i = 0; i < kPoints; ++i)
        polygon.AddPoint(static_cast<float>(i) * 0.5f, static_cast<float>(i % 97));
    return polygon;
}

void StoreWritePoints(benchmark::State& state) {
    CVyrDbConnection connection;
    // The store asks for its connection through the lambda, which refers to the local variable.
    // The connection is therefore declared first, so that it is destroyed after the store.
    CIpPolygonContainer store([&connection] { return &connection; });
    if (!connection.OpenAccessDb(Wide(TheFiles().polygons)) || !store.Load()) {
        state.SkipWithError("the polygon store did not load");
        return;
    }
    const CVisDataPolygon polygon = BenchPolygon();
    // The row count is queried inside the timed loop here and in PlainInsertLoop, so both carry
    // the same extra cost.
    for (auto _ : state)
        if (!store.WritePoints(polygon) || StoredPoints(connection) != kPoints)
            state.SkipWithError("the points were not written");
}

// The same rows by a prepared statement in one transaction, without the store.
void PlainInsertLoop(benchmark::State& state) {
    CVyrDbConnection connection;
    if (!connection.OpenAccessDb(Wide(TheFiles().polygons))) {
        state.SkipWithError("the database did not open");
        return;
    }
    const CVisDataPolygon polygon = BenchPolygon();
    platform::db::Connection& database = connection.Database();
    std::wstring sql;
    // Prepare is given the statement already translated into the connection's dialect, while
    // ExecuteBracketed takes the bracketed form. Translating once before the loop keeps it out of
    // the time.
    connection.Dialect().Translate(L"INSERT INTO [IpPolygonValue] ([Id], [Nr], [x], [y]) VALUES (?, ?, ?, ?)", sql);
    for (auto _ : state) {
        // The old rows go first, in the same transaction, so every round ends with exactly 10 000
        // rows of this id and the count check holds from the second round on.
        bool written =
            database.Begin() && database.ExecuteBracketed(L"DELETE FROM [IpPolygonValue] WHERE [Id] = ?", {3});
        platform::db::Statement insert;
        written = written && insert.Prepare(database, sql);
        // Nr counts from 1: point 0 is stored as Nr 1 and point 9999 as Nr 10 000. The loop ends
        // at the first insert that fails.
        for (unsigned i = 0; written && i < polygon.NPoints(); ++i)
            written = insert.Execute({3, static_cast<int>(i + 1), static_cast<double>(polygon.Point(i)),
                                      static_cast<double>(polygon.Value(i))});
        // Commit stands on the left so that it is called even when a write failed; the next
        // round's Begin then does not follow a transaction nobody tried to end.
        written = database.Commit() && written;
        if (!written || StoredPoints(connection) != kPoints)
            state.SkipWithError("the points were not written");
    }
}

// The library's plain read of the IpCalcParameter rows: the count of rows whose three cells were
// read, and the text of the row of the last instrument parameter's last value.
int LibraryReadCalcParams(CVyrParamDbConnection& connection, CString& lastText) {
    CVyrDbRowSet rows;
    int count = 0;
    // A table that does not open leaves the count at 0, and a move that ends early for whatever
    // reason leaves it short; the caller sees both as a wrong count.
    if (connection.OpenTableQuiet(rows, L"IpCalcParameter"))
        for (auto move = rows.MoveNext(); move == CVyrDbRowSet::Moved; move = rows.MoveNext()) {
            int32_t ipParam = -1, calcParam = -1;
            CString text;
            // Cells are numbered from 1 here, unlike Statement::Cell, which StoredPoints asks for
            // cell 0.
            if (rows.GetInt(1, ipParam) && rows.GetInt(2, calcParam) && rows.GetText(3, text)) {
                ++count;
                // The last row is recognised by its ids, 5999 and 9, so the check does not depend
                // on the order in which rows arrive.
                if (ipParam == 1000 + (kCalcRows - 1) / 10 && calcParam == (kCalcRows - 1) % 10)
                    lastText = text;
            }
        }
    return count;
}

// The calculation-parameter tables' load against the library's plain read of the same rows, in
// turns (the read first in every other round): "of_library_read" is the load's time over the
// read's, the median of the rounds' own ratios. Both must hold every row and the same text of the
// last value; the read's rounds must agree (upper over lower quartile within kMostSpread).
void CalcParamTablesAgainstLibraryRead(benchmark::State& state) {
    constexpr double kMostSpread = 1.5;
    const platform::testing::Refusals refusals("CalcParamTablesAgainstLibraryRead");
    if (refusals.Earlier(state))
        return;
    setenv("SONVARA_REGISTRY_DIR", (TheFiles().folder / "registry").string().c_str(), 1);
    CKestrimDoc document;
    CVyrParamDbConnection connection;
    // Document and connection are opened once, before the rounds, and the session is held until
    // after the loop, so neither side's time includes opening the database.
    if (!document.OnOpenDocument(Wide(TheFiles().calcParams)) ||
        !connection.OpenAccessDb(Wide(TheFiles().calcParams)) || !connection.StartSession()) {
        refusals.RefuseBeforeRounds(state, "the database did not open");
        return;
    }
    CIpCalcParamTables& tables = document.CalcParamTables();
    const CString expected = std::to_wstring(kCalcRows - 1).c_str();
    platform::testing::PairedRounds rounds;
    // Both flags only ever go from true to false: a bad round is not hidden by a good one after
    // it.
    bool loaded = true;
    bool read = true;
    int round = 0;
    for (auto _ : state) {
        double load = 0.0, reference = 0.0;
        auto runLoad = [&] {
            // Load stands before && so that it runs, and is timed, in every round even after an
            // earlier failure. The checks below lie outside the timed part.
            load = platform::testing::TimedSeconds([&] { loaded = tables.Load() && loaded; });
            const auto& entries = tables.GeneralEntries();
            // 50 000 rows make 5000 entries of ten values. The last entry must be 5999, so this
            // also requires the entries to be in ascending order at their end. FindValue is tested
            // for null before its text is read.
            loaded = loaded && entries.size() == kCalcRows / 10u && entries.back()->Values.size() == 10u &&
                     entries.back()->IpParamId == 1000 + (kCalcRows - 1) / 10 &&
                     entries.back()->FindValue((kCalcRows - 1) % 10) != nullptr &&
                     entries.back()->FindValue((kCalcRows - 1) % 10)->Text == expected;
        };
        auto runRead = [&] {
            CString last;
            int count = 0;
            reference = platform::testing::TimedSeconds([&] { count = LibraryReadCalcParams(connection, last); });
            read = read && count == kCalcRows && last == expected;
        };
        // Rounds 0, 2, 4 and so on load first, the others read first, so that whatever the first
        // run leaves in the caches favours neither side throughout.
        if (round++ % 2 == 0) {
            runLoad();
            runRead();
        } else {
            runRead();
            runLoad();
        }
        rounds.Add(load, reference);
    }
    connection.EndSession();
    state.counters["load_ms"] = rounds.MedianSubject() * 1e3;
    state.counters["read_ms"] = rounds.MedianReference() * 1e3;
    state.counters["read_spread"] = rounds.ReferenceSpread();
    state.counters["of_library_read"] = rounds.Ratio();
    // Content comes before steadiness: a ratio over incomplete data means nothing, however even
    // the times are.
    if (!loaded)
        refusals.Refuse(state, "the tables did not hold every row");
    else if (!read)
        refusals.Refuse(state, "the library did not read every row");
    else
        refusals.RefuseUnsteady(state, "the library's reads", rounds.ReferenceSpread(), kMostSpread);
}

// Rule 0 of the polygon generator over 200 curves of 4 096 points against the collection's mean
// and deviation vectors alone (goal: at most 1.3 times).
constexpr unsigned kCurves = 200;
// A multiple of the grid width 16 used below: 4096 / 16 gives 256 vector elements and a polygon of
// 257 points.
constexpr unsigned kCurvePoints = 4096;

// One collection, built at the first call and shared by both benchmarks, so that they work on
// identical curves and neither times the building.
CVisDataVectorCollection& ReferenceCurves() {
    static CVisDataVectorCollection curves = [] {
        CVisDataVectorCollection made;
        std::vector<float> values(kCurvePoints);
        for (unsigned c = 0; c < kCurves; ++c) {
            // Values lie between 40.0 and 51.0 in steps of 0.5; curve 1 at point 2 has (14 + 13) %
            // 23 = 4, so 42.0. The curve number shifts the pattern, which makes the curves differ
            // at each point and gives a deviation above zero.
            for (unsigned i = 0; i < kCurvePoints; ++i)
                values[i] = 40.0f + static_cast<float>((i * 7 + c * 13) % 23) * 0.5f;
            made.NewObject(nullptr)->CopyCurve(values.data(), kCurvePoints, 0.0f, 1.0f);
        }
        return made;
    }();
    return curves;
}

void GeneratorMeanDeviation(benchmark::State& state) {
    CVisDataVectorCollection& curves = ReferenceCurves();
    CPolygonGenerator generator;
    generator.SetGrid(16.0f, 1.0f, 0.0f, true);
    generator.SetMeanDeviationRule(5.0f, 3.0f);
    for (auto _ : state) {
        CVisDataPolygon polygon;
        // The comparison is negated, not written as <= 40, so that a NaN is refused too.
        if (!generator.Calculate(curves, polygon) || polygon.NPoints() != kCurvePoints / 16 + 1 ||
            !(polygon.Value(0) > 40.0f))
            state.SkipWithError("the generator did not make the polygon");
        benchmark::DoNotOptimize(polygon.FData());
    }
}

// The baseline for GeneratorMeanDeviation: the same curves and the same width of 16, without
// making a polygon.
void CollectionMeanDeviation(benchmark::State& state) {
    CVisDataVectorCollection& curves = ReferenceCurves();
    for (auto _ : state) {
        CVisDataVector mean;
        CVisDataVector deviation;
        if (!curves.CalcMeanStddevVectors(mean, deviation, 16.0f) || mean.DLen() != kCurvePoints / 16)
            state.SkipWithError("the collection did not make its vectors");
        benchmark::DoNotOptimize(mean.FData());
    }
}

BENCHMARK(GeneratorMeanDeviation)->Unit(benchmark::kMillisecond);
BENCHMARK(CollectionMeanDeviation)->Unit(benchmark::kMillisecond);
// A fixed number of rounds, not one chosen by the library from the elapsed time: 11 load first and
// 10 read first.
BENCHMARK(CalcParamTablesAgainstLibraryRead)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21)
    ->Apply(platform::testing::OneFigure);
BENCHMARK(OpenDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BackupCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(CpCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(CpSyncCopy)->Unit(benchmark::kMillisecond);
// Both writers work on the same Polygons.mdb and the same id, and each must leave exactly kPoints
// rows, so neither depends on the other having run.
BENCHMARK(StoreWritePoints)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainInsertLoop)->Unit(benchmark::kMillisecond);

}  // namespace
