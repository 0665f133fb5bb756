// The archive reader over any file: the catalogue scan, the resynchronising search behind
// damage, each listed test read whole and copied into memory, and compaction of a copy, with the
// throw switch off and on. Compaction must keep every test the catalogue listed.
#include "archive/GtrExtraktor.h"
#include "archive/MainChunkStore.h"

#include "platform/core/File.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

CString ExtraktorFuzzWide(std::filesystem::path const& path) { return CString(path.c_str()); }

// The catalogue's tests, without their positions; empty when the scan raised.
std::vector<std::wstring> ExtraktorFuzzCatalogue(CGtrExtraktor& reader, std::filesystem::path const& path) {
    std::vector<std::wstring> tests;
    try {
        if (!reader.ArchivOeffnen(ExtraktorFuzzWide(path), nullptr))
            return tests;
        reader.ArchivBesichtigen();
    } catch (CStorageException const&) {
        return tests;
    }
    const uint64_t length = reader.Datei().GetLength();
    uint64_t last = 0;
    bool first = true;
    for (POSITION pos = reader.StartEintraege(); pos;) {
        CGtrChunkInfo const* entry = reader.NaechsterEintrag(pos);
        FUZZ_CHECK(entry->m_startInFile < length);
        FUZZ_CHECK(first || entry->m_startInFile > last);
        first = false;
        last = entry->m_startInFile;
        tests.push_back(std::wstring(entry->m_typeName.GetString()) + L"|" + entry->m_serial.GetString() + L"|" +
                        std::to_wstring(entry->m_time));
    }
    return tests;
}

void ExtraktorFuzzRead(std::filesystem::path const& path, bool exceptions) {
    CGtrExtraktor reader;
    reader.Initialisieren(true);
    reader.ExceptionsWerfen(exceptions);
    const std::vector<std::wstring> listed = ExtraktorFuzzCatalogue(reader, path);
    if (!reader.IstOffen())
        return;
    // The search goes forward only, and ends.
    try {
        int count = 0;
        uint64_t last = reader.Datei().GetPosition();
        for (int i = 0; i < 64 && reader.FindeNaechstenMainChunk(count, true); ++i) {
            const uint64_t found = reader.MainChunk()->StartImFile();
            // A header may begin up to 8 bytes before the place where its magic was searched from.
            FUZZ_CHECK(i == 0 ? found + 8 >= last : found > last);
            last = found;
            reader.MainChunk()->MoveToEnd(reader.Datei());
            if (reader.Datei().GetPosition() <= found)
                break;
        }
    } catch (CStorageException const&) {
    }
    std::vector<CGtrChunkInfo> entries;
    for (POSITION pos = reader.StartEintraege(); pos;)
        entries.push_back(*reader.NaechsterEintrag(pos));
    unsigned char* buffer = nullptr;
    int size = 0;
    for (CGtrChunkInfo const& entry : entries) {
        try {
            reader.ChunkExtrahieren(&entry);
        } catch (CStorageException const&) {
        }
        try {
            const int length = reader.InSpeicherKopieren(&entry, buffer, size);
            FUZZ_CHECK(length <= size);
            FUZZ_CHECK(uint64_t(length) <= reader.Datei().GetLength() - entry.m_startInFile);
            reader.AusSpeicherExtrahieren(reader.MainChunk(), buffer, unsigned(length));
        } catch (int) {
        } catch (CStorageException const&) {
        }
    }
    delete[] buffer;
    if (exceptions)
        return;
    // Compaction of a copy keeps what the catalogue listed, and never grows the file.
    reader.ArchivSchliessen();
    const std::filesystem::path copy = fuzz::ScratchFolder() / "compacted.mzq";
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    const uint64_t before = std::filesystem::file_size(copy);
    CGtrExtraktor editor;
    editor.Initialisieren(true);
    if (!editor.ArchivSetzen(ExtraktorFuzzWide(copy)))
        return;
    editor.ChunksAufraeumen();
    FUZZ_CHECK(std::filesystem::file_size(copy) <= before);
    // A foreign block moved to the front reads as project information afterwards, and tests
    // behind it may then be listed that were not before: the old list stays a subsequence.
    const std::vector<std::wstring> after = ExtraktorFuzzCatalogue(editor, copy);
    auto at = after.begin();
    for (std::wstring const& test : listed) {
        at = std::find(at, after.end(), test);
        FUZZ_CHECK(at != after.end());
        ++at;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::path const path = fuzz::WriteFile("extraktor.mzq", data, size);
    ExtraktorFuzzRead(path, false);
    ExtraktorFuzzRead(path, true);
    return 0;
}
