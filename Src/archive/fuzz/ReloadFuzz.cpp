// The archive reloader on any file: the first measurement that reads is loaded into a value
// store of a small parameter database; unknown keys are listed, at most 100, each name cut to
// the list's room, and nothing else happens.
#include "archive/ArchiveReloader.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "Bellcove/SeaBase.h"
#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <fstream>

namespace {

// Built once and kept for every input. Members are destroyed in reverse order, so the reloader
// goes before the value store and the database it was set up with.
struct ReloadFuzzRig {
    CSeaBase seas;
    CQtParamInstance database;
    CQEvValueStore values;
    CArchiveReloader reloader;

    ReloadFuzzRig() {
        seas.InitMemoryOnly();
        const std::filesystem::path lake = fuzz::ScratchFolder() / "reload.lake";
        // The temporary stream closes at the end of this statement, so the lake file is complete
        // on disk before the lake reads it below.
        std::ofstream(lake, std::ios::binary)
            << "\xEF\xBB\xBF<DbDesign.CacheVersion>: 215\n<DbDesign.CacheMinorVersion>: 1\n"
               "<TMode>: {\n\t3 \"Run up\"\n\t5 Drive\n}\n<TChannel>: {\n\t1 Housing\n\t2 \"Input shaft\"\n}\n"
               "<TLocation>: {\n\t2 \"Gear 1\"\n\t5 Bearing\n}\n<TInstrument>: {\n\t1001 Level\n\t2100 Spectrum\n}\n"
               "<TInstrumentParam>: {\n\t150 1001 RMS 2 0 0\n\t154 2100 Spectral 2 0 0\n}\n";
        CParameterLake::Lake().clear();
        CParameterLake::Lake().read(CString(lake.c_str()));
        database.ReadTablesFromCandidateLake();
        // The store is registered by address. That stays valid because the rig is a static of the
        // fuzz entry.
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &values);
        reloader.Create(L"Reloader", nullptr);
        reloader.PostCreate();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1024 * 1024)
        return 0;
    static ReloadFuzzRig rig;
    const std::filesystem::path path = fuzz::WriteFile("reload.mzq", data, size);
    // The rig outlives the input, so values loaded from the previous one are dropped before this
    // one starts.
    rig.values.PurgeStore();
    rig.reloader.ArchivPfad(CString(path.c_str()));
    if (!rig.reloader.ArchivPruefen(rig.reloader.ArchivPfad()))
        return 0;
    // Reached when the check accepted the archive, which must then have counted at least one
    // measurement.
    FUZZ_CHECK(rig.reloader.AnzahlMessungen() > 0);
    const bool loaded = rig.reloader.DatenEinladen();
    // Success has to mean at least one loaded entry: a true result with zero entries fails here,
    // and so does the reverse.
    FUZZ_CHECK(loaded == (rig.reloader.GeladeneEintraege() > 0));
    FUZZ_CHECK(rig.reloader.UnbekannteClavisse().size() <= size_t(CArchiveReloader::kMaxUnknownKeys));
    for (auto const& key : rig.reloader.UnbekannteClavisse())
        for (CString const& name : key)
            FUZZ_CHECK(name.GetLength() < CArchiveReloader::kUnknownNameChars);
    return 0;
}
