// Main chunks with their nested chunks (information, end spectra, value monitor) from any file,
// with the throw switch off and on.
// Every main chunk that reads is written again, and the copy must read back the same.
#include "../tests/CairnelTestSupport.h"

#include "Sibrant/SigCurveExt.h"

#include "platform/core/File.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <memory>

namespace {

void ArchiveFuzzCheckCopy(cairnel_test::ArchiveTree& read) {
    std::filesystem::path const copyPath = fuzz::ScratchFolder() / "copy.mzq";
    {
        CFile out(CString(copyPath.c_str()), CFile::modeCreate | CFile::modeWrite);
        read.main->WriteChunk(out, 1);
        read.main->CStoreModule::EndChunk(out);
    }
    cairnel_test::ArchiveTree again;
    CFile in(CString(copyPath.c_str()), CFile::modeRead);
    FUZZ_CHECK(again.main->ReadChunk(in) == 1);
    FUZZ_CHECK(again.main->TeilName() == read.main->TeilName());
    FUZZ_CHECK(again.main->SerienNr() == read.main->SerienNr());
    FUZZ_CHECK(again.main->Bewertung() == read.main->Bewertung());
    FUZZ_CHECK(again.info->ZusatzInfos()->GetCount() == read.info->ZusatzInfos()->GetCount());
    // Curves that the read left with equal names are one curve when read again (names can change
    // on the way: a directory's "Track" location, an empty parameter, a name cut to its field).
    FUZZ_CHECK(again.spectra->KurvenAnzahl() <= read.spectra->KurvenAnzahl());
    FUZZ_CHECK(again.tracks->KurvenAnzahl() <= read.tracks->KurvenAnzahl());
    FUZZ_CHECK(again.tracks->SpektrogrammAnzahl() <= read.tracks->SpektrogrammAnzahl());
}

void ArchiveFuzzReadAll(std::filesystem::path const& path, bool exceptions) {
    CFile file(CString(path.c_str()), CFile::modeRead);
    const uint64_t length = file.GetLength();
    for (int chunk = 0; chunk < 64 && file.GetPosition() < length; ++chunk) {
        if (!CStoreModuleBase::IsClassicChunk(file, "Gtr "))
            return;
        cairnel_test::ArchiveTree tree;
        tree.main->ExceptionsWerfen(exceptions);
        tree.main->SetAnsiCodepage(1252);
        const uint64_t start = file.GetPosition();
        int result = 0;
        try {
            result = tree.main->ReadChunk(file);
        } catch (CStorageException const&) {
            return;
        }
        if (result != 1)
            return;
        // A test that read ends the reading at the end of its chunk, within the file.
        FUZZ_CHECK(file.GetPosition() == start + tree.main->ChunkLength());
        FUZZ_CHECK(file.GetPosition() <= length);
        if (!exceptions)
            ArchiveFuzzCheckCopy(tree);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::path const path = fuzz::WriteFile("archive.mzq", data, size);
    ArchiveFuzzReadAll(path, false);
    ArchiveFuzzReadAll(path, true);
    return 0;
}
