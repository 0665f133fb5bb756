#pragma once
// The archive reader and editor: opens a measurement archive, reads the project-information
// block at its front, catalogues its tests, reads one test (or one data chunk) into its tree of
// chunk objects, rewrites chunks in place and edits the archive (delete marks, compaction, main
// data, comments, taking over another reader's test). A reader opens its file so that other
// writers are kept out while it reads and everyone while it edits. One thread at a time.

#include "archive/ArchiveDialogs.h"
#include "archive/ArchiveReadFile.h"
#include "archive/GtrChunkInfo.h"
#include "archive/StoreModule.h"

#include "platform/core/CString.h"
#include "platform/core/File.h"
#include "platform/core/List.h"
#include "platform/core/Time.h"

#include <cstdint>
#include <memory>
#include <vector>
#include "archive/CairnelExport.h"

class CChunkStore;
class CCurveStore;
class CEzakeweStore;
class CGtrChunkStore;
class CGtrCurveStore;
class CGtrInfoStore;
class CGtrMCCStore;
class CGtrProtocolStore;
class CGtrReportStore;
class CGtrValMonStore;
class CGtrVMCStore;
class CGtrVMSStore;
class CReportStore;

class CAIRNEL_EXPORT CGtrExtraktor {
public:
    // The magic of a main chunk and its type "Gtr " as a 32-bit value.
    static constexpr uint32_t kMainMagic = 886221;
    static constexpr uint32_t kMainType = 0x20727447;

    CGtrExtraktor();
    virtual ~CGtrExtraktor();
    CGtrExtraktor(CGtrExtraktor const&) = delete;
    CGtrExtraktor& operator=(CGtrExtraktor const&) = delete;

    // ---- set-up ----
    bool Initialisieren(bool withSubStores);
    bool ExceptionsWerfen(bool on);
    bool WirftExceptions() const { return m_throwExceptions; }
    CStoreModule* StoreModulHinzu(wchar_t const* className, wchar_t const* name, wchar_t const* displayName,
                                  wchar_t const* displayName2, int icon);

    CGtrChunkStore* MainChunk() const { return m_main; }
    CGtrInfoStore* InfoChunk() const { return m_info; }
    // The nested chunk objects: none without Initialisieren(true).
    CReportStore* ReportStore() const { return m_report; }
    CEzakeweStore* EzakeweChunk() const { return m_singleValues; }
    CGtrProtocolStore* ProtokollChunk() const { return m_protocol; }
    CGtrReportStore* ReportChunkDpm() const { return m_defectReport; }
    CGtrCurveStore* CurveChunk() const { return m_spectra; }
    CGtrCurveStore* SpectraChunk() const { return m_spectra; }
    CGtrValMonStore* ValMonChunk() const { return m_tracks; }
    CGtrValMonStore* TracksChunk() const { return m_tracks; }
    CGtrMCCStore* EinzelVektorChunk() const { return m_singleVector.get(); }
    CGtrVMCStore* EinzelPolygonChunk() const { return m_singlePolygon.get(); }
    CGtrVMSStore* EinzelArrayChunk() const { return m_singleArray.get(); }
    CGtrInfoStore* ProjectInfoChunk() const { return m_projectInfo.get(); }
    CStoreModuleTree* StoreModuleTree() const { return m_tree.get(); }
    // 4 single polygon, 5 single vector, 6 single array, else none.
    CStoreModule* EinzelDatenChunk(int kind) const;
    CStoreModule* FindStoreModule(wchar_t const* className) const;
    CChunkStore* ChunkStoreByName(CString name) const;

    static bool StorageDebugVerbose();
    static void SetStorageDebugVerbose(bool on);

    // ---- opening and closing ----
    bool ArchivOeffnen(CString path, CGtrChunkInfo* first);
    bool ArchivOeffnenWennNichtOffen(CString path);
    bool ArchivOeffnenLS(CString path, bool create);
    bool ArchivSetzen(CString const& path);
    void ArchivSchliessen();
    int ZumArchivEndeGehen();
    bool IstOffen() const { return m_open; }
    CString const& Pfad() const { return m_path; }
    CFile& Datei() { return m_file; }
    // The open archive's file, for reads past its cache and its bytes read whole.
    CArchiveReadFile& LeseDatei() { return m_file; }
    // Archives opened for reading from then on are read whole at opening (CArchiveReadFile::ReadWhole).
    void DateiGanzLesen(bool on) { m_file.ReadWhole(on); }

    // ---- catalogue ----
    int ArchivBesichtigen();
    int ChunksDurchnummerieren(int64_t first);
    bool FindeNaechstenMainChunk(int& count, bool search);
    static bool SeekNextChunk(unsigned long word1, unsigned long word2, CFile& file);
    CGtrChunkInfo* NeuerEintrag();
    int AnzahlEintraege() const { return int(m_entries.GetCount()); }
    POSITION StartEintraege() const { return m_entries.GetHeadPosition(); }
    CGtrChunkInfo* NaechsterEintrag(POSITION& position) const;
    CGtrChunkInfo* ErsterEintrag() const;
    static bool FilterPasst(CGtrChunkInfo const* entry, CGtrChunkInfo const* filter, CTime until, bool useTime);

    // ---- reading a test's chunks ----
    void KurvendatenSollenGelesenWerden(bool read, bool clear);
    bool ChunkExtrahieren(CGtrChunkInfo const* entry);
    bool MainChunkExtrahieren(uint64_t position, CGtrChunkInfo* entry);
    bool DatenChunkExtrahieren(CStoreModule* store, uint64_t position);
    int KurvenChunkExtrahieren(CGtrDataChunkInfo* description, CCurveStore* curve, CString containerName);
    int ReportChunkExtrahieren(CGtrDataChunkInfo* description);
    int ProtokollChunkExtrahieren(CGtrDataChunkInfo* description);
    bool ChunkExtrahierenAusFile(CString path, CGtrChunkInfo const* entry);
    bool MainChunkExtrahierenAusFile(CString path, uint64_t position, CGtrChunkInfo* entry);
    bool DatenChunkExtrahierenAusFile(CString path, CStoreModule* store, uint64_t position);
    int KurvenChunkExtrahierenAusFile(CString path, CGtrDataChunkInfo* description, CCurveStore* curve,
                                      CString containerName);
    int ReportChunkExtrahierenAusFile(CString path, CGtrDataChunkInfo* description);
    int ProtokollChunkExtrahierenAusFile(CString path, CGtrDataChunkInfo* description);
    // One whole chunk into the caller's buffer; throws int 1 (no archive open) or 2 (no whole
    // chunk at the position).
    int InSpeicherKopieren(uint64_t position, unsigned char*& buffer, int& size);
    int InSpeicherKopieren(CGtrChunkInfo const* entry, unsigned char*& buffer, int& size);
    int AusSpeicherExtrahieren(CStoreModule* store, unsigned char* data, unsigned length);

    // ---- writing ----
    // Rewrites a chunk where it stands; refused (false) when it would not have its old length.
    bool DatenChunkSchreiben(CStoreModule* store);
    bool DatenChunkSchreibenInFile(CString path, CStoreModule* store);
    // Writes the store as a new test behind the last whole chunk of the open archive (a damaged
    // tail is written over and cut off); false when no archive is open or the write fails.
    bool MessungAnhaengen(CStoreModule* store);
    // Cuts the open archive back to where the last appended test began; true when earlier chunks
    // lie before it (they stay also when the cut fails), false when the file holds that test alone.
    bool MessungZuruecknehmen();

    // ---- editing ----
    bool ChunkLoeschen(CGtrChunkInfo* entry, int compact);
    bool ChunksLoeschen(CObList* entries, int compact);
    void ChunksAufraeumen();
    int ChunksExhumieren();
    bool ChunkEigenschaftenManipulieren(CGtrChunkInfo const* entry);
    bool ChunkDatenUebernehmen(CGtrChunkInfo* entry, CGtrExtraktor* source, int unused);
    bool MessKommentarAendernInDatei(CString const& path, CGtrChunkInfo* entry, CString const& comment);
    bool ArchivLoeschen();

    // ---- dialogs ----
    static bool ArchivDateinamenFragen(CString& path, wchar_t const* folder);
    // The chunk-information dialog over a copy of the entry (an empty one for null); its result.
    int DoChunkInfoDialog(CGtrChunkInfo const* entry);
    bool ChunkInfoDialogHasChanges() const { return m_chunkInfo.HasChanges(); }
    // The properties ticked in the dialog, from its copy into the entry.
    void ChunkInfoDialogApplyChanges(CGtrChunkInfo* entry) const;
    // Opens the window of the chunk-object tree.
    void ModulBaumZeigen();
    static bool ArchivDateinamenFragenMultiselect(CStringList& paths, wchar_t const* folder);

private:
    void InhaltLeeren();
    unsigned codepageIni() const;
    bool CheckForProjectInfoChunk();
    // Reports and skips the foreign chunks standing at the position.
    void SkipVyrChunks();
    bool HaveTree(bool raise) const;
    void FillEntry(CGtrChunkInfo& entry) const;
    [[noreturn]] void RaiseNotInitialized() const;
    // Reads the common part of a main chunk at the position; false at anything else.
    bool ReadMainCommonPart(uint64_t position);
    // Length of the foreign or classic chunk that is not a main chunk at the position, when it
    // ends within the file; 0 otherwise.
    uint64_t ForeignUnitLength(uint64_t position);
    // Opens the archive for reading, runs the operation and closes it again.
    template <typename Result, typename Operation>
    Result AusFile(CString const& path, Operation&& operation);
    // Writes `write` into a sizing file starting at `start` and returns where it ends.
    template <typename Writer>
    static uint64_t WrittenEnd(uint64_t start, Writer&& write);

    CArchiveReadFile m_file;
    bool m_open = false;
    CString m_path;
    CObList m_entries;
    CObList m_pool;
    bool m_throwExceptions = false;

    std::unique_ptr<CStoreModuleTree> m_tree;
    cairnel::ChunkInfoEdit m_chunkInfo;
    CGtrChunkStore* m_main = nullptr;
    CGtrInfoStore* m_info = nullptr;
    CReportStore* m_report = nullptr;
    CEzakeweStore* m_singleValues = nullptr;
    CGtrProtocolStore* m_protocol = nullptr;
    CGtrReportStore* m_defectReport = nullptr;
    CGtrCurveStore* m_spectra = nullptr;
    CGtrValMonStore* m_tracks = nullptr;
    std::unique_ptr<CGtrMCCStore> m_singleVector;
    std::unique_ptr<CGtrVMCStore> m_singlePolygon;
    std::unique_ptr<CGtrVMSStore> m_singleArray;
    std::unique_ptr<CStoreVyrModule> m_vyrSkipper;
    std::unique_ptr<CGtrInfoStore> m_projectInfo;
    std::vector<CChunkStore*> m_curveContainers;
    // Where the project-information block ends (0 without one).
    uint64_t m_projectBlockEnd = 0;
    // Where the last appended test began in the open archive.
    uint64_t m_appendedAt = 0;
};
