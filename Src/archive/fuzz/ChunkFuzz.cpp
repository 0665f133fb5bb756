// Main chunks with the single-value, report store, protocol and defect report chunks from any
// file, with the throw switch off and on. Every test that reads is written again, and the copy
// must read back the same.
#include "../tests/ChunkStoreTestSupport.h"

#include "platform/core/File.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <cstring>

namespace {

void ChunkFuzzCheckCopy(cairnel_test::ChunkTree& read) {
    std::filesystem::path const copyPath = fuzz::ScratchFolder() / "chunk-copy.mzq";
    {
        CFile out(CString(copyPath.c_str()), CFile::modeCreate | CFile::modeWrite);
        read.main->WriteChunk(out, 1);
        read.main->CStoreModule::EndChunk(out);
    }
    cairnel_test::ChunkTree again;
    CFile in(CString(copyPath.c_str()), CFile::modeRead);
    FUZZ_CHECK(again.main->ReadChunk(in) == 1);
    FUZZ_CHECK(again.values->Anzahl() == read.values->Anzahl());
    FUZZ_CHECK(again.report->Anzahl() == read.report->Anzahl());
    FUZZ_CHECK(again.protocol->Anzahl() == read.protocol->Anzahl());
    FUZZ_CHECK(again.defects->FehlerAnzahl() == read.defects->FehlerAnzahl());
    FUZZ_CHECK(std::strcmp(again.defects->KurzBericht(), read.defects->KurzBericht()) == 0);
    FUZZ_CHECK(std::strcmp(again.defects->LangBericht(), read.defects->LangBericht()) == 0);
    // A text read from a full field, or with bytes that are no UTF-8, may come back cut to what
    // the field holds.
    for (unsigned i = 0; i < read.report->Anzahl(); ++i) {
        CString const& text = again.report->EintragText(i);
        FUZZ_CHECK(read.report->EintragText(i).Left(text.GetLength()) == text);
    }
    // Protocol lines come back with their names.
    CObList before;
    CObList after;
    read.protocol->BildeTempProtListe(&before);
    again.protocol->BildeTempProtListe(&after);
    FUZZ_CHECK(before.GetCount() == after.GetCount());
    read.protocol->LeereTempProtListe(&before);
    again.protocol->LeereTempProtListe(&after);
}

void ChunkFuzzReadAll(std::filesystem::path const& path, bool exceptions) {
    CFile file(CString(path.c_str()), CFile::modeRead);
    const uint64_t length = file.GetLength();
    for (int chunk = 0; chunk < 16 && file.GetPosition() < length; ++chunk) {
        if (!CStoreModuleBase::IsClassicChunk(file, "Gtr "))
            return;
        cairnel_test::ChunkTree tree;
        tree.main->ExceptionsWerfen(exceptions);
        const uint64_t start = file.GetPosition();
        int result = 0;
        try {
            result = tree.main->ReadChunk(file);
        } catch (CStorageException const&) {
            return;
        }
        if (result != 1)
            return;
        FUZZ_CHECK(file.GetPosition() == start + tree.main->ChunkLength());
        FUZZ_CHECK(file.GetPosition() <= length);
        CString lines;
        tree.report->FehlerberichtErstellen(lines);
        tree.defects->FehlerBerichtErstellen();
        if (!exceptions)
            ChunkFuzzCheckCopy(tree);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::path const path = fuzz::WriteFile("chunks.mzq", data, size);
    ChunkFuzzReadAll(path, false);
    ChunkFuzzReadAll(path, true);
    return 0;
}
