/*
 * Opens test archives, lists the tests in them and reads single chunks into store modules.
 * Initialisieren builds the module tree and must come before anything that reads through m_main.
 * Opening leaves m_file positioned for the next step: ArchivBesichtigen walks on from there,
 * reading each main chunk into m_main and copying it to a catalogue entry, whose start position
 * later takes the extracting methods straight back to the test. All reading shares the one open
 * file, its position and m_throwExceptions, which is handed to a store before it reads. Dialogs
 * are reached through one registered interface and may be absent.
 */
#include "archive/GtrExtraktor.h"

#include "archive/ArchiveDialogs.h"
#include "archive/CairnelStrings.h"
#include "archive/CurveStore.h"
#include "archive/EzakeweStore.h"
#include "archive/GtrInfoStore.h"
#include "archive/GtrProtocolStore.h"
#include "archive/GtrReportStore.h"
#include "archive/MainChunkStore.h"
#include "archive/ReportStore.h"
#include "archive/ValMonStore.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "file-services/FileNames.h"
#include "module-framework/ModuleMaker.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"
#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MemFile.h"
#include "platform/core/ShareLock.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// One flag for the whole process, not one for each extractor.
bool g_storageDebugVerbose = false;

// The limit is applied twice: to the stored byte count, where 200 already ends the reading of the
// block, and to the characters after conversion.
constexpr uint32_t kProjectTextLimit = 199;
// Reading lets other readers in but keeps writers out; editing keeps everybody else out.
constexpr UINT kOpenRead = CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary;
constexpr UINT kOpenEdit = CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;

// A plain stat: the full status (with its full path name) cost as much as the opening itself,
// once for every archive indexed.
bool ExtraktorFileExists(CString const& path) {
    struct stat st {};
    // An empty path and a folder both count as no file.
    return !path.IsEmpty() && stat(platform::NativePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// A project-information text: the bytes as UTF-8, at most 199 characters.
CString ExtraktorProjectText(std::string const& bytes) {
    CString text(platform::Utf8ToWide(bytes).c_str());
    return text.GetLength() > int(kProjectTextLimit) ? text.Left(int(kProjectTextLimit)) : text;
}

// The system's text for an error, at most 999 characters.
CString ExtraktorSystemText(LONG error) {
    // The buffer starts zeroed, so an error the system has no text for gives an empty string.
    wchar_t text[1000] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, DWORD(error), 0, text, 999,
                   nullptr);
    return text;
}

}  // namespace

// The project information exists from the start, because opening an archive fills it even when
// Initialisieren has not run.
CGtrExtraktor::CGtrExtraktor() : m_projectInfo(std::make_unique<CGtrInfoStore>()) {}

CGtrExtraktor::~CGtrExtraktor() {
    // Abort closes the file without throwing, which a destructor needs.
    if (m_open)
        m_file.Abort();
    // Entries move to the pool first, so the one loop over the pool deletes both the listed and
    // the spare ones.
    InhaltLeeren();
    while (!m_pool.IsEmpty())
        delete m_pool.RemoveHead();
    if (m_tree) {
        // A window on the tree closes before its modules go.
        if (cairnel::ArchiveDialogs* dialogs = cairnel::GetArchiveDialogs())
            dialogs->ForgetModuleTree(*m_tree);
        m_tree->SetTopStoreModule(nullptr);
    }
}

bool CGtrExtraktor::StorageDebugVerbose() { return g_storageDebugVerbose; }

void CGtrExtraktor::SetStorageDebugVerbose(bool on) { g_storageDebugVerbose = on; }

// ---- set-up ----

bool CGtrExtraktor::Initialisieren(bool withSubStores) {
    // The main store has to be in the tree before the sub-stores are added, since StoreModulHinzu
    // hangs each of them below m_main.
    m_tree = std::make_unique<CStoreModuleTree>();
    CModule* made = CModuleMaker::CreateModule(L"CGtrChunkStore", L"MainChunkStore",
                                               CairnelLoadString(cairnel_text::AllMeasurements), L"Complete Test", 77,
                                               nullptr, m_tree->CommandDispatcher());
    m_main = dynamic_cast<CGtrChunkStore*>(made);
    // The factory may return nothing or a module of another class. That module is deleted and a
    // plain store takes its place, so m_main is set from here on.
    if (m_main == nullptr) {
        delete made;
        m_main = new CGtrChunkStore;
        m_main->Create(L"MainChunkStore", nullptr);
    }
    m_main->SetTopModule(m_main);
    m_main->PostCreate();
    m_tree->SetTopStoreModule(m_main);
    // Each sub-store pointer stays null when sub-stores are not wanted or its class is not
    // available. The methods that use the report and protocol stores test for this and return 0.
    m_info = nullptr;
    m_report = nullptr;
    m_singleValues = nullptr;
    m_protocol = nullptr;
    m_defectReport = nullptr;
    m_spectra = nullptr;
    m_tracks = nullptr;
    m_curveContainers.clear();
    if (withSubStores) {
        const CString report = CairnelLoadString(cairnel_text::ReportTexts);
        m_info = dynamic_cast<CGtrInfoStore*>(StoreModulHinzu(
            L"CGtrInfoStore", L"InfoStore", CairnelLoadString(cairnel_text::AdditionalData), L"Additional Infos", 66));
        m_report =
            dynamic_cast<CReportStore*>(StoreModulHinzu(L"CReportStore", L"ReportStore", report, L"Report Texts", 55));
        m_singleValues = dynamic_cast<CEzakeweStore*>(StoreModulHinzu(
            L"CEzakeweStore", L"EzakeweStore", CairnelLoadString(cairnel_text::SingleValues), L"Single Values", 55));
        m_protocol = dynamic_cast<CGtrProtocolStore*>(StoreModulHinzu(L"CGtrProtocolStore", L"ProtokollStore",
                                                                      CairnelLoadString(cairnel_text::ProtocolValues),
                                                                      L"Single Values (Quarn)", 55));
        m_defectReport = dynamic_cast<CGtrReportStore*>(
            StoreModulHinzu(L"CGtrReportStore", L"BerichtsStore", report, L"Report Texts (Quarn)", 55));
        m_spectra = dynamic_cast<CGtrCurveStore*>(StoreModulHinzu(
            L"CGtrCurveStore", L"MesskurvenStore", CairnelLoadString(cairnel_text::EndSpectra), L"Spectra", 55));
        CString tracksName;
        tracksName.Format(L"%s, %s", CairnelLoadString(cairnel_text::Spectrograms).GetString(),
                          CairnelLoadString(cairnel_text::TrackingCurves).GetString());
        m_tracks = dynamic_cast<CGtrValMonStore*>(
            StoreModulHinzu(L"CGtrValMonStore", L"ValMonStore", tracksName, L"Tracks, Spectrograms", 55));
        // Only these two stores are curve containers: ChunkStoreByName searches this list, and
        // KurvendatenSollenGelesenWerden passes its settings to it.
        if (m_spectra)
            m_curveContainers.push_back(m_spectra);
        if (m_tracks)
            m_curveContainers.push_back(m_tracks);
    }
    // Both commands are sent once the last sub-store has been added, creation before
    // post-creation.
    m_tree->DoCommand(L"SetSpecialMode", CModuleTreeManager::ModeCreate, nullptr, L"$Create");
    m_tree->DoCommand(L"SetSpecialMode", CModuleTreeManager::ModePostCreate, nullptr, L"$PostCreate");

    // The skipper stands outside the tree and is its own top module. HaveTree asks for it as well
    // as for m_main, because the walk over the archive needs both.
    m_vyrSkipper = std::make_unique<CStoreVyrModule>("    ");
    m_vyrSkipper->Create(L"Dummy", nullptr);
    m_vyrSkipper->SetTopModule(m_vyrSkipper.get());
    m_vyrSkipper->PostCreate();
    // Three stores for reading one data chunk on its own, handed out by EinzelDatenChunk; they are
    // not added to the tree.
    m_singleVector = std::make_unique<CGtrMCCStore>();
    m_singleVector->Create(L"MCC", nullptr);
    m_singlePolygon = std::make_unique<CGtrVMCStore>();
    m_singlePolygon->Create(L"VMC", nullptr);
    m_singleArray = std::make_unique<CGtrVMSStore>();
    m_singleArray->Create(L"VMS", nullptr);
    return true;
}

bool CGtrExtraktor::ExceptionsWerfen(bool on) {
    // The former setting is returned so that a caller can put it back afterwards.
    const bool before = m_throwExceptions;
    m_throwExceptions = on;
    return before;
}

CStoreModule* CGtrExtraktor::StoreModulHinzu(wchar_t const* className, wchar_t const* name, wchar_t const* displayName,
                                             wchar_t const* displayName2, int icon) {
    if (m_main == nullptr)
        return nullptr;
    // The register is asked first, so an unknown class gives null without an attempt to create it.
    CModuleRegister search;
    if (search.SearchModule(className) == nullptr)
        return nullptr;
    CModule* made = CModuleMaker::CreateModule(className, name, displayName, displayName2, icon, m_main,
                                               m_tree ? m_tree->CommandDispatcher() : nullptr);
    auto* store = dynamic_cast<CStoreModule*>(made);
    // A module that is not a store is deleted here, as nobody else holds it yet; deleting null
    // does nothing.
    if (store == nullptr) {
        delete made;
        return nullptr;
    }
    // Parent and membership are set before PostCreate, so the store is already in its place in the
    // tree when that runs.
    store->SetParent(m_main);
    m_main->AddModule(store);
    store->PostCreate();
    return store;
}

// The store remains the extractor's property and is used again by the next caller. These numbers
// differ from CGtrDataChunkInfo::Kind: 4 selects the polygon store here and is DefectReport there.
CStoreModule* CGtrExtraktor::EinzelDatenChunk(int kind) const {
    switch (kind) {
    case 4: return m_singlePolygon.get();
    case 5: return m_singleVector.get();
    case 6: return m_singleArray.get();
    default: return nullptr;
    }
}

CStoreModule* CGtrExtraktor::FindStoreModule(wchar_t const* className) const {
    // Null both when the tree has not been built and when the module found is no store module.
    return m_main ? dynamic_cast<CStoreModule*>(m_main->FindModuleByClassName(className)) : nullptr;
}

CChunkStore* CGtrExtraktor::ChunkStoreByName(CString name) const {
    for (CChunkStore* container : m_curveContainers)
        if (container->Name() == name)
            return container;
    return nullptr;
}

bool CGtrExtraktor::HaveTree(bool raise) const {
    if (m_main != nullptr && m_vyrSkipper != nullptr)
        return true;
    // An exception needs both the caller's wish and m_throwExceptions; otherwise the missing tree
    // shows only in the result.
    if (raise && m_throwExceptions)
        RaiseNotInitialized();
    return false;
}

void CGtrExtraktor::RaiseNotInitialized() const {
    CStorageException error(CStorageException::NotInitialized, CString(L"CGtrExtraktor"));
    error.m_message = L"MainChunk not initialized";
    throw error;
}

unsigned CGtrExtraktor::codepageIni() const {
    // The main store's own code page counts, or 1252 before there is a store; an application sea
    // can replace it through UseAnsiCodepage.
    const unsigned current = m_main ? m_main->AnsiCodepage() : 1252;
    CResourceSea* sea = CSeaBase::ApplicationSea();
    return sea ? unsigned(sea->LookupGetInt(L"UseAnsiCodepage", 0, int(current))) : current;
}

// ---- opening and closing ----

bool CGtrExtraktor::ArchivOeffnen(CString path, CGtrChunkInfo* first) {
    // The path comes by value, so a caller may pass a copy of m_path even though closing the
    // former archive empties that member.
    if (m_open)
        ArchivSchliessen();
    m_path = path;
    CFileException failure;
    // Opened first and asked for only when that fails: a folder or a missing file is then "not
    // found", as before, without a look-up of every archive that opens.
    if (path.IsEmpty() || !platform::OpenWithShareLock(m_file, path, kOpenRead, &failure)) {
        // A failed opening leaves no path behind, so ArchivOeffnenWennNichtOffen cannot take the
        // archive for the current one.
        m_path.Empty();
        if (!ExtraktorFileExists(path)) {
            if (m_throwExceptions) {
                CStorageException error(CStorageException::CannotOpen, CString(L"CGtrExtraktor"));
                error.m_message = L"File not found: " + path;
                throw error;
            }
            return false;
        }
        if (m_throwExceptions) {
            CStorageException error(CStorageException::CannotOpen, CString(L"CGtrExtraktor"));
            error.m_message.Format(L"Couldn't open file \"%s\": %s (%d)", path.GetString(),
                                   ExtraktorSystemText(failure.m_lOsError).GetString(), int(failure.m_lOsError));
            throw error;
        }
        return false;
    }
    m_open = true;
    // Runs for every archive opened here, so the project information always belongs to this
    // archive and not to the one before.
    CheckForProjectInfoChunk();
    // Without an entry to fill, the archive counts as open whether or not it holds a test, and no
    // module tree is needed.
    if (first == nullptr)
        return true;
    if (!HaveTree(true))
        return false;
    // Exception mode and code page must reach the store before it reads, since the texts of the
    // test are read under them.
    m_main->ExceptionsWerfen(m_throwExceptions);
    m_main->SetAnsiCodepage(codepageIni());
    SkipVyrChunks();
    // An archive without a readable main chunk at this point is closed again, so false leaves
    // nothing open.
    if (!m_main->ReadChunkData(m_file)) {
        ArchivSchliessen();
        return false;
    }
    FillEntry(*first);
    // Back to the start, so that a following ArchivBesichtigen lists the first test too; it skips
    // the leading chunks again by itself.
    m_file.SeekToBegin();
    return true;
}

bool CGtrExtraktor::ArchivOeffnenWennNichtOffen(CString path) {
    // The paths are compared as plain text, and an archive that is already open keeps its file
    // position. Callers have to seek for themselves.
    if (m_open && m_path == path)
        return true;
    return ArchivOeffnen(path, nullptr);
}

bool CGtrExtraktor::ArchivOeffnenLS(CString path, bool create) {
    if (m_open)
        ArchivSchliessen();
    // Asked before opening, because the answer decides whether the create flag is set.
    const bool exists = ExtraktorFileExists(path);
    if (!exists && !create)
        return false;
    m_path = path;
    UINT flags = kOpenEdit;
    // Only a missing file gets this flag; on an existing archive modeCreate would cut the content
    // to nothing.
    if (!exists)
        flags |= CFile::modeCreate;
    CFileException failure;
    if (!platform::OpenWithShareLock(m_file, path, flags, &failure)) {
        // Another user holding the archive keeps the editing out: say so.
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"Couldn't open file \"%s\" for editing: %s (%d)\n",
                      path.GetString(), ExtraktorSystemText(failure.m_lOsError).GetString(), int(failure.m_lOsError));
        return false;
    }
    m_open = true;
    // The project block is not read when opening for editing, so no end of it is known.
    m_projectBlockEnd = 0;
    return true;
}

bool CGtrExtraktor::ArchivSetzen(CString const& path) {
    if (m_open)
        ArchivSchliessen();
    if (!ExtraktorFileExists(path))
        return false;
    // Only the path is noted. The file stays closed, so the extracting methods go on refusing
    // until it is opened.
    m_path = path;
    return true;
}

void CGtrExtraktor::ArchivSchliessen() {
    // Abort ends the access without throwing. The catalogue is not cleared, so its entries can
    // still be used after closing.
    if (m_open)
        m_file.Abort();
    m_open = false;
    m_appendedAt = 0;
    m_path.Empty();
}

int CGtrExtraktor::ZumArchivEndeGehen() {
    if (!m_open)
        return -1;
    return int(uint32_t(m_file.SeekToEnd()));
}

bool CGtrExtraktor::CheckForProjectInfoChunk() {
    // Cleared before the test for the block, so an archive without one does not show the pairs of
    // the archive before.
    m_projectInfo->ResetZusatzinfos();
    m_projectBlockEnd = 0;
    const uint64_t start = m_file.GetPosition();
    if (!CStoreModuleBase::IsSonvaraChunk(m_file, "PInf", "LIST"))
        return false;
    uint8_t header[CStoreVyrModule::kHeaderSize];
    m_file.Read(header, sizeof header);
    // The length at offset 16 leaves out the header: a block at 0 with length 100 ends 100 bytes
    // behind its header.
    const uint64_t end = start + CStoreVyrModule::kHeaderSize + platform::le::GetU32(header + 16);
    const uint64_t fileEnd = m_file.GetLength();
    // Pairs are read only within the block and the file; a count beyond either ends the block.
    auto readCount = [&](uint32_t& count) {
        uint8_t bytes[4];
        // The smaller of the two ends counts, so neither a block length beyond the file nor a
        // count beyond the block leads to foreign bytes.
        if (m_file.GetPosition() + 4 > std::min(end, fileEnd) || m_file.Read(bytes, 4) != 4)
            return false;
        count = platform::le::GetU32(bytes);
        return true;
    };
    auto readText = [&](uint32_t count, std::string& text) {
        // The count is checked before the text is resized, so a damaged count cannot ask for a
        // large buffer.
        if (count > kProjectTextLimit || m_file.GetPosition() + count > std::min(end, fileEnd))
            return false;
        text.resize(count);
        return m_file.Read(text.data(), count) == count;
    };
    // Each pair is a count and key followed by a count and value. Key "abc" with value "xy" takes
    // 4 + 3 + 4 + 2 = 13 bytes.
    for (;;) {
        uint32_t keyCount = 0, valueCount = 0;
        std::string key, value;
        // The order of the conditions is the order of reading. A key count of 0 ends the list,
        // while a value count of 0 is a valid empty value; a pair that breaks off is not stored.
        if (!readCount(keyCount) || keyCount == 0 || !readText(keyCount, key) || !readCount(valueCount) ||
            !readText(valueCount, value))
            break;
        m_projectInfo->ZusatzInfoSetzen(ExtraktorProjectText(key), ExtraktorProjectText(value));
    }
    // The position is set from the stated length, wherever the reading of pairs stopped, so the
    // next chunk is looked for behind the whole block.
    m_file.Seek(LONGLONG(end), CFile::begin);
    m_projectBlockEnd = end;
    return true;
}

void CGtrExtraktor::SkipVyrChunks() {
    // Several such chunks may follow one another; the loop ends at the first position that does
    // not hold one.
    while (m_vyrSkipper->TestForVyrChunk(m_file)) {
        const uint64_t start = m_vyrSkipper->StartImFile();
        PrWin::Output(PrWin::CatInternal, m_throwExceptions ? PrWin::StyleLine : PrWin::StyleStandard,
                      L"Skipping VYR chunk at %d in archive %s\n", int(start), m_path.GetString());
        // The project-information block counts its length behind its header.
        if (start == 0 && m_vyrSkipper->DType() == CStoreModuleBase::TypeFromText("PInf") &&
            m_vyrSkipper->ChunkSubtype() == CStoreModuleBase::TypeFromText("LIST"))
            m_file.Seek(LONGLONG(CStoreVyrModule::kHeaderSize + m_vyrSkipper->ChunkLength()), CFile::begin);
        else
            m_vyrSkipper->SkipThisChunk(m_file);
    }
}

// ---- catalogue ----

void CGtrExtraktor::InhaltLeeren() {
    // Entries are kept for reuse, not deleted. A pointer a caller still holds stays allocated, but
    // the next catalogue may fill it with another test.
    while (!m_entries.IsEmpty())
        m_pool.AddTail(m_entries.RemoveHead());
}

CGtrChunkInfo* CGtrExtraktor::NeuerEintrag() {
    // A pooled entry comes back with its old values. FillEntry overwrites all of them except the
    // running number, which ChunksDurchnummerieren sets.
    if (!m_pool.IsEmpty())
        return static_cast<CGtrChunkInfo*>(m_pool.RemoveHead());
    return new CGtrChunkInfo;
}

CGtrChunkInfo* CGtrExtraktor::NaechsterEintrag(POSITION& position) const {
    // The position must not be null; GetNext moves it on and makes it null after the last entry.
    return static_cast<CGtrChunkInfo*>(m_entries.GetNext(position));
}

CGtrChunkInfo* CGtrExtraktor::ErsterEintrag() const {
    return m_entries.IsEmpty() ? nullptr : static_cast<CGtrChunkInfo*>(m_entries.GetHead());
}

void CGtrExtraktor::FillEntry(CGtrChunkInfo& entry) const {
    // Takes whatever m_main read last, so it has to follow a successful read and come before the
    // next one.
    entry.m_startInFile = m_main->StartImFile();
    entry.m_typeName = m_main->TeilName();
    entry.m_baseType = m_main->Basistyp();
    entry.m_serial = m_main->SerienNr();
    entry.m_bench = m_main->Pruefstand();
    entry.m_line = m_main->Prueflinie();
    entry.m_verdict = int32_t(m_main->Bewertung());
    entry.m_kind = int32_t(m_main->MessungArt());
    entry.m_testProperties = m_main->TestProperties();
    entry.m_time = m_main->Zeitpunkt();
}

// On true, m_main holds a test that is not deleted, and the caller must move the file to that
// test's end before calling again. Each deleted test passed over lowers count by one. Without
// search, the first place that holds no chunk header ends the walk; with it, the walk goes on at
// the next main chunk pair.
bool CGtrExtraktor::FindeNaechstenMainChunk(int& count, bool search) {
    uint64_t lastFound = UINT64_MAX;
    for (;;) {
        SkipVyrChunks();
        bool header = CStoreModuleBase::IsClassicChunk(m_file, nullptr);
        if (header) {
            // Only chunks of this type are read; other classic chunks are stepped over by their
            // length.
            if (CStoreModuleBase::IsClassicChunk(m_file, "Gtr ")) {
                if (!m_main->ReadChunkData(m_file))
                    return false;
                if (!m_main->IstGeloescht())
                    return true;
                // A deleted test still takes up its space in the file, so the walk has to go past
                // it.
                m_main->MoveToEnd(m_file);
                --count;
                continue;
            }
            const uint64_t position = m_file.GetPosition();
            uint8_t bytes[4];
            m_file.Read(bytes, 4);
            try {
                // The length counts from the header's first byte: a chunk at 1000 with length 500
                // leads to 1500.
                m_file.Seek(LONGLONG(position + platform::le::GetU32(bytes)), CFile::begin);
                continue;
            } catch (CFileException* error) {
                wchar_t text[256] = {};
                error->GetErrorMessage(text, 255);
                // A file exception caught by pointer has to be released by whoever catches it.
                error->Delete();
                PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                              L"CGtrExtraktor::FindeNaechstenMainChunk(): '%s'", text);
                // The failed seek must not decide where a search begins, so the position goes back
                // to the header.
                m_file.Seek(LONGLONG(position), CFile::begin);
                header = false;
            }
        }
        if (!search)
            return false;
        // The search never goes back to a pair it found before, whatever stood at its header.
        if (lastFound != UINT64_MAX && m_file.GetPosition() < lastFound + 9)
            m_file.Seek(LONGLONG(lastFound + 9), CFile::begin);
        if (!SeekNextChunk(kMainMagic, kMainType, m_file))
            return false;
        lastFound = m_file.GetPosition();
    }
}

// Looks for the two words as eight little-endian bytes from the current position on. A match
// leaves the file at the header, 8 bytes before the pair, which can lie before the place the
// search began: starting at 1009 with a pair at 1012 gives 1004. Without a match the file position
// is put back.
bool CGtrExtraktor::SeekNextChunk(unsigned long word1, unsigned long word2, CFile& file) {
    const uint64_t start = file.GetPosition();
    uint8_t pattern[8];
    platform::le::PutU32(pattern, uint32_t(word1));
    platform::le::PutU32(pattern + 4, uint32_t(word2));
    // The pair stands at offset 8 of a header, so a match closer than 8 bytes to the file's
    // start names no header and is passed over.
    std::vector<uint8_t> block(1 << 16);
    uint64_t blockStart = start;
    for (;;) {
        file.Seek(LONGLONG(blockStart), CFile::begin);
        const UINT got = file.Read(block.data(), UINT(block.size()));
        if (got < sizeof pattern)
            break;
        // Searching resumes one byte after a rejected match, so overlapping candidates are seen as
        // well.
        for (auto at = block.begin();
             (at = std::search(at, block.begin() + got, pattern, pattern + 8)) != block.begin() + got; ++at) {
            const uint64_t match = blockStart + uint64_t(at - block.begin());
            if (match >= 8) {
                file.Seek(LONGLONG(match - 8), CFile::begin);
                return true;
            }
        }
        // A block that is not full means the end of the file has been reached.
        if (got < block.size())
            break;
        // Blocks overlap by 7 bytes, one less than the pattern. After a full block at 0 the next
        // starts at 65529, so a pair across the border is seen whole and none is found twice.
        blockStart += got - (sizeof pattern - 1);
    }
    file.Seek(LONGLONG(start), CFile::begin);
    return false;
}

// Lists the tests from the current file position on, not from the start of the file. The result is
// the number of entries, or, when there are none, minus the number of deleted tests: three tests
// with one deleted give 2, two tests both deleted give -2, and an archive without tests gives 0.
int CGtrExtraktor::ArchivBesichtigen() {
    if (!HaveTree(true))
        return 0;
    m_main->ExceptionsWerfen(m_throwExceptions);
    if (!m_open)
        return 0;
    InhaltLeeren();
    m_main->SetAnsiCodepage(codepageIni());
    int count = 0;
    while (FindeNaechstenMainChunk(count, false)) {
        CGtrChunkInfo* entry = NeuerEintrag();
        // The entry is filled while m_main still holds this test; the file then moves to its end,
        // where the next search has to begin.
        FillEntry(*entry);
        m_main->MoveToEnd(m_file);
        m_entries.AddTail(entry);
    }
    const int n = int(m_entries.GetCount());
    return n > 0 ? n : count;
}

int CGtrExtraktor::ChunksDurchnummerieren(int64_t first) {
    const int result = ArchivBesichtigen();
    // Numbers follow the order in the file: first 100 and three entries give 100, 101 and 102. The
    // result is that of ArchivBesichtigen, not the last number.
    int64_t number = first;
    for (POSITION pos = m_entries.GetHeadPosition(); pos;)
        static_cast<CGtrChunkInfo*>(m_entries.GetNext(pos))->m_runningNumber = number++;
    return result;
}

bool CGtrExtraktor::FilterPasst(CGtrChunkInfo const* entry, CGtrChunkInfo const* filter, CTime until, bool useTime) {
    // Each condition can only reject, and a field holding its "any" value is left out, so a
    // freshly constructed filter passes every entry when the time is not used.
    if (filter->m_verdict != 2 && filter->m_verdict != entry->m_verdict)
        return false;
    if (filter->m_kind != 0 && filter->m_kind != entry->m_kind)
        return false;
    // One common property is enough: filter 6 passes an entry with 2 (6 & 2 = 2) but not one with
    // 8 (6 & 8 = 0).
    if (filter->m_testProperties != 0 && (filter->m_testProperties & entry->m_testProperties) == 0)
        return false;
    const CString CGtrChunkInfo::*texts[] = {&CGtrChunkInfo::m_typeName, &CGtrChunkInfo::m_baseType,
                                             &CGtrChunkInfo::m_serial, &CGtrChunkInfo::m_bench, &CGtrChunkInfo::m_line};
    for (auto text : texts)
        if (!(filter->*text).IsEmpty() && (filter->*text) != (entry->*text))
            return false;
    if (!useTime)
        return true;
    // The filter's own time is the lower bound, and both bounds belong to the range.
    return filter->m_time <= entry->m_time && entry->m_time <= int64_t(until.GetTime());
}

// ---- reading a test's chunks ----

void CGtrExtraktor::KurvendatenSollenGelesenWerden(bool read, bool clear) {
    // To be called before extracting a test, since the setting governs what the containers do
    // while reading.
    for (CChunkStore* container : m_curveContainers) {
        container->SollKurvenDatenLesen(read);
        if (clear)
            container->ListeLeeren();
    }
}

bool CGtrExtraktor::ChunkExtrahieren(CGtrChunkInfo const* entry) {
    if (!HaveTree(false) || !m_open || entry == nullptr)
        return false;
    // The start position comes from the catalogue, so the entry must belong to the archive that is
    // open now.
    m_file.Seek(LONGLONG(entry->m_startInFile), CFile::begin);
    m_main->ExceptionsWerfen(m_throwExceptions);
    return m_main->ReadChunk(m_file) == 1;
}

bool CGtrExtraktor::MainChunkExtrahieren(uint64_t position, CGtrChunkInfo* entry) {
    if (!HaveTree(false) || !m_open)
        return false;
    m_file.Seek(LONGLONG(position), CFile::begin);
    // The position may come from outside the catalogue, so the chunk type is checked before m_main
    // reads anything.
    if (!CStoreModuleBase::IsClassicChunk(m_file, "Gtr "))
        return false;
    m_main->ExceptionsWerfen(m_throwExceptions);
    // Only 0 counts as failure here, whereas ChunkExtrahieren asks for exactly 1.
    if (m_main->ReadChunk(m_file) == 0)
        return false;
    if (entry)
        FillEntry(*entry);
    return true;
}

bool CGtrExtraktor::DatenChunkExtrahieren(CStoreModule* store, uint64_t position) {
    if (store == nullptr || !m_open)
        return false;
    m_file.Seek(LONGLONG(position), CFile::begin);
    store->ExceptionsWerfen(m_throwExceptions);
    // The store decides first whether it accepts the chunk at this position; a chunk of another
    // type is left unread.
    if (!store->CheckAcceptChunk(m_file))
        return false;
    return store->ReadChunk(m_file) == 1;
}

int CGtrExtraktor::KurvenChunkExtrahieren(CGtrDataChunkInfo* description, CCurveStore* curve, CString containerName) {
    // The container name is only a condition: a container of that name must exist, but the data
    // goes into the caller's curve.
    if (ChunkStoreByName(containerName) == nullptr || !m_open || description == nullptr || curve == nullptr)
        return 0;
    m_file.Seek(LONGLONG(description->m_startInFile), CFile::begin);
    curve->ExceptionsWerfen(m_throwExceptions);
    return curve->ReadChunk(m_file);
}

int CGtrExtraktor::ReportChunkExtrahieren(CGtrDataChunkInfo* description) {
    // The store is missing after Initialisieren without sub-stores; the result 0 then looks the
    // same as for an archive that is not open.
    if (m_defectReport == nullptr || !m_open || description == nullptr)
        return 0;
    m_file.Seek(LONGLONG(description->m_startInFile), CFile::begin);
    m_defectReport->ExceptionsWerfen(m_throwExceptions);
    return m_defectReport->ReadChunk(m_file);
}

int CGtrExtraktor::ProtokollChunkExtrahieren(CGtrDataChunkInfo* description) {
    if (m_protocol == nullptr || !m_open || description == nullptr)
        return 0;
    m_file.Seek(LONGLONG(description->m_startInFile), CFile::begin);
    m_protocol->ExceptionsWerfen(m_throwExceptions);
    return m_protocol->ReadChunk(m_file);
}

template <typename Result, typename Operation>
Result CGtrExtraktor::AusFile(CString const& path, Operation&& operation) {
    // Opens without reading a main chunk, runs the operation and closes. Any archive that was open
    // before is closed by this, and none is open afterwards. A failed opening gives false or 0,
    // depending on the result type.
    if (!ArchivOeffnen(path, nullptr))
        return Result();
    const Result result = operation();
    ArchivSchliessen();
    return result;
}

bool CGtrExtraktor::ChunkExtrahierenAusFile(CString path, CGtrChunkInfo const* entry) {
    return AusFile<bool>(path, [&] { return ChunkExtrahieren(entry); });
}

bool CGtrExtraktor::MainChunkExtrahierenAusFile(CString path, uint64_t position, CGtrChunkInfo* entry) {
    return AusFile<bool>(path, [&] { return MainChunkExtrahieren(position, entry); });
}

bool CGtrExtraktor::DatenChunkExtrahierenAusFile(CString path, CStoreModule* store, uint64_t position) {
    return AusFile<bool>(path, [&] { return DatenChunkExtrahieren(store, position); });
}

int CGtrExtraktor::KurvenChunkExtrahierenAusFile(CString path, CGtrDataChunkInfo* description, CCurveStore* curve,
                                                 CString containerName) {
    // The operation runs before AusFile returns, so capturing the parameters by reference holds.
    return AusFile<int>(path, [&] { return KurvenChunkExtrahieren(description, curve, containerName); });
}

int CGtrExtraktor::ReportChunkExtrahierenAusFile(CString path, CGtrDataChunkInfo* description) {
    return AusFile<int>(path, [&] { return ReportChunkExtrahieren(description); });
}

int CGtrExtraktor::ProtokollChunkExtrahierenAusFile(CString path, CGtrDataChunkInfo* description) {
    return AusFile<int>(path, [&] { return ProtokollChunkExtrahieren(description); });
}

int CGtrExtraktor::InSpeicherKopieren(uint64_t position, unsigned char*& buffer, int& size) {
    // Failures are thrown as numbers, whatever m_throwExceptions says: 1 for no open archive, 2
    // for a header or chunk that cannot be read in full.
    if (!m_open)
        throw 1;
    m_file.Seek(LONGLONG(position), CFile::begin);
    uint8_t header[CStoreModule::kHeaderSize];
    if (m_file.Read(header, sizeof header) != sizeof header)
        throw 2;
    const uint32_t length = platform::le::GetU32(header);
    // A length of 0 is no error; buffer and size stay untouched.
    if (length == 0)
        return 0;
    // The stated length is believed only as far as the file reaches and an int can count.
    const uint64_t fileLength = m_file.GetLength();
    if (length < CStoreModule::kHeaderSize || position + length > fileLength || length > uint32_t(INT32_MAX))
        throw 2;
    // The buffer belongs to the caller, must come from new[] or be null with size 0, and only
    // grows. With size 1000 a chunk of 600 bytes reuses it: size stays 1000 and the result is 600.
    if (size < int(length)) {
        delete[] buffer;
        buffer = new unsigned char[length];
        size = int(length);
    }
    // Back to the header, because the copy contains it; AusSpeicherExtrahieren can then read the
    // chunk as if from the file.
    m_file.Seek(LONGLONG(position), CFile::begin);
    if (m_file.Read(buffer, length) != length)
        throw 2;
    return int(length);
}

int CGtrExtraktor::InSpeicherKopieren(CGtrChunkInfo const* entry, unsigned char*& buffer, int& size) {
    return InSpeicherKopieren(entry->m_startInFile, buffer, size);
}

int CGtrExtraktor::AusSpeicherExtrahieren(CStoreModule* store, unsigned char* data, unsigned length) {
    if (store == nullptr || data == nullptr)
        return 0;
    // Needs no open archive: the memory stands in for the file, and the data must begin with the
    // chunk's header.
    CMemFile memory(data, length);
    store->ExceptionsWerfen(m_throwExceptions);
    return store->ReadChunk(memory);
}

// ---- dialogs ----

namespace {

// One slot shared by all extractors, empty until something is registered. The object in it is not
// owned and must outlive its registration.
cairnel::ArchiveDialogs*& ExtraktorDialogSlot() {
    static cairnel::ArchiveDialogs* dialogs = nullptr;
    return dialogs;
}

bool ExtraktorAsk(CString const& folder, bool multiple, std::vector<CString>& chosen) {
    cairnel::ArchiveDialogs* dialogs = ExtraktorDialogSlot();
    if (dialogs == nullptr)
        return false;
    // The start folder is cut to 259 characters before it reaches the dialog.
    const bool result = dialogs->AskArchives(folder.Left(259), CairnelLoadString(cairnel_text::ArchiveFilter),
                                             CairnelLoadString(cairnel_text::ArchiveDialogTitle), multiple, chosen);
    return result;
}

}  // namespace

namespace cairnel {
// Registering null takes the dialogs away again; the callers here test for that.
void RegisterArchiveDialogs(ArchiveDialogs* dialogs) { ExtraktorDialogSlot() = dialogs; }
ArchiveDialogs* GetArchiveDialogs() { return ExtraktorDialogSlot(); }

// The same value DoChunkInfoDialog returns when no dialogs are registered.
int ArchiveDialogs::ShowChunkInfo(ChunkInfoEdit&) { return 2; }

void ArchiveDialogs::ShowModuleTree(CStoreModuleTree&, CString const&) {}

void ArchiveDialogs::ForgetModuleTree(CStoreModuleTree const&) {}

void ChunkInfoEdit::Take(CGtrChunkInfo const* shown) {
    if (shown != nullptr)
        entry = *shown;
    else
        entry.Empty();
    // Ticks of an earlier dialog are dropped, so nothing counts as changed until the user ticks a
    // field again.
    std::fill(std::begin(ticked), std::end(ticked), false);
}

bool ChunkInfoEdit::HasChanges() const {
    return std::find(std::begin(ticked), std::end(ticked), true) != std::end(ticked);
}

// Copies only the ticked fields, so one edit can be applied to several tests without levelling
// their other values. Line, test properties and start position are not touched.
void ChunkInfoEdit::ApplyTo(CGtrChunkInfo& target) const {
    if (ticked[Time])
        target.m_time = entry.m_time;
    if (ticked[Serial])
        target.m_serial = entry.m_serial;
    if (ticked[Type])
        target.m_typeName = entry.m_typeName;
    if (ticked[BaseType])
        target.m_baseType = entry.m_baseType;
    if (ticked[Bench])
        target.m_bench = entry.m_bench;
    if (ticked[Verdict])
        target.m_verdict = entry.m_verdict;
    if (ticked[Kind])
        target.m_kind = entry.m_kind;
}

// Closes the gap in the kind numbers: kinds 0 to 4 keep their position, while 10 goes to 6 and 11
// to 7.
int ChunkInfoEdit::KindPosition(int kind) { return kind < 10 ? kind : kind - 4; }

int ChunkInfoEdit::KindOfPosition(int position) {
    // Position 5 stands for no kind and gives 0, as does a negative position. From 6 on the 4 is
    // added again, so 6 gives 10, which reverses KindPosition.
    if (position < 0 || position == 5)
        return 0;
    return position > 5 ? position + 4 : position;
}
}  // namespace cairnel

int CGtrExtraktor::DoChunkInfoDialog(CGtrChunkInfo const* entry) {
    // The edit is kept in the member, as ChunkInfoDialogApplyChanges takes ticks and values from
    // it after the dialog has closed.
    m_chunkInfo.Take(entry);
    cairnel::ArchiveDialogs* dialogs = ExtraktorDialogSlot();
    return dialogs != nullptr ? dialogs->ShowChunkInfo(m_chunkInfo) : 2;
}

void CGtrExtraktor::ChunkInfoDialogApplyChanges(CGtrChunkInfo* entry) const {
    if (entry != nullptr)
        m_chunkInfo.ApplyTo(*entry);
}

void CGtrExtraktor::ModulBaumZeigen() {
    cairnel::ArchiveDialogs* dialogs = ExtraktorDialogSlot();
    if (dialogs != nullptr && m_tree != nullptr)
        dialogs->ShowModuleTree(*m_tree, CairnelLoadString(cairnel_text::ArchiveStructure));
}

bool CGtrExtraktor::ArchivDateinamenFragen(CString& path, wchar_t const* folder) {
    CString start = folder ? CString(folder) : CString();
    // A given folder wins, even an empty one; only null falls back to the folder of the current
    // path.
    if (folder == nullptr && !path.IsEmpty())
        start = FileIO::getFilePath(path);
    std::vector<CString> chosen;
    // When the dialog is cancelled or absent, path keeps its value.
    if (!ExtraktorAsk(start, false, chosen) || chosen.empty())
        return false;
    path = chosen.front();
    return true;
}

bool CGtrExtraktor::ArchivDateinamenFragenMultiselect(CStringList& paths, wchar_t const* folder) {
    // The list is cleared before asking, so it is empty after a cancelled dialog.
    paths.RemoveAll();
    std::vector<CString> chosen;
    if (!ExtraktorAsk(folder && *folder ? CString(folder) : CString(), true, chosen) || chosen.empty())
        return false;
    // A single choice arrives as a complete path.
    if (chosen.size() == 1) {
        paths.AddTail(chosen.front());
        return true;
    }
    // With several choices the first element is the folder and the rest are names: "D:\a", "x" and
    // "y" give "D:\a\x" and "D:\a\y". Each path is cut to 260 characters.
    for (size_t i = 1; i < chosen.size(); ++i)
        paths.AddTail((chosen.front() + L"\\" + chosen[i]).Left(260));
    return true;
}
