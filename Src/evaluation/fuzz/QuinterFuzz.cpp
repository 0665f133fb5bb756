// The quinter base table reader on any file, over a small parameter database: a saved id that
// translates names the same thing now, one that does not has no namesake; the database's own
// block reads back to ids that stand for themselves and writes the same bytes again.
#include "evaluation/QuinterTranslator.h"

#include "FuzzFiles.h"

#include "Bellcove/SeaBase.h"
#include "Dunmere/Lake.h"

#include <fstream>

namespace {

const char kQuinterFuzzLake[] =
    "<DbDesign.CacheVersion>: 215\n<DbDesign.CacheMinorVersion>: 1\nCandidateDbVersion: 12\n"
    "<TMode>: {\n\t1 Idle\n\t3 \"Run up\"\n\t5 Drive\n}\n"
    "<TInstrument>: {\n\t1001 Level\n\t2001 \"Level track\"\n}\n"
    "<TChannel>: {\n\t1 Housing\n\t2 \"Input shaft\"\n}\n"
    "<TLocation>: {\n\t5 Bearing\n\t6 Gear\n}\n"
    "<TInstrumentParam>: {\n\t150 1001 RMS 2 0 0\n\t152 2001 \"Track max\" 3 0 0\n\t153 2001 RMS 3 0 0\n}\n";

CQtParamInstance& QuinterFuzzDatabase() {
    static CSeaBase seas;
    static CQtParamInstance instance;
    static const bool loaded = [] {
        seas.InitMemoryOnly();
        const auto path = fuzz::ScratchFolder() / "quinter.lake";
        std::ofstream(path) << kQuinterFuzzLake;
        return CParameterLake::Lake().read(CString(path.c_str())) && instance.ReadTablesFromCandidateLake();
    }();
    FUZZ_CHECK(loaded);
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    CQtParamInstance const& database = QuinterFuzzDatabase();
    CQuinterTranslator translator;
    const bool read = verdanfuzz::ReadInput(data, size, [&](CFile& f) { return translator.Read(f); });
    FUZZ_CHECK(read == translator.HasTables());
    for (unsigned table = 0; table < CQuinterTranslator::NrQTables; ++table) {
        auto const& part = translator.Table(table);
        if (!read)
            FUZZ_CHECK(part.Translation().empty());
        if (table == 4 || !read)
            continue;
        auto const& names = static_cast<CQuinterIdNameTableTranslator const&>(part).FileMap();
        FUZZ_CHECK(names.size() == part.Translation().size());
        for (auto const& [saved, name] : names) {
            int32_t current = -1;
            const auto match = part.Translate(saved, current);
            auto const& now = database.IdNameMap(table);
            if (match == CQuinterTableTranslator::matchFound) {
                const auto row = now.find(QIdx1(current));
                FUZZ_CHECK(row != now.end() && name == row->second.name);
            } else {
                FUZZ_CHECK(match == CQuinterTableTranslator::matchNone && current == 0);
                for (auto const& [id, known] : now)
                    FUZZ_CHECK(name != known.name);
            }
        }
    }
    const std::string once = verdanfuzz::Written("once.bin", [&](CFile& f) { translator.Write(f); });
    CQuinterTranslator again;
    FUZZ_CHECK(verdanfuzz::ReadBytes(once, [&](CFile& f) { return again.Read(f); }));
    for (unsigned table = 0; table < CQuinterTranslator::NrQTables; ++table)
        for (auto const& [saved, current] : again.Table(table).Translation())
            FUZZ_CHECK(saved == current);
    FUZZ_CHECK(verdanfuzz::Written("twice.bin", [&](CFile& f) { again.Write(f); }) == once);
    return 0;
}
