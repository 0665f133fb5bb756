#pragma once
// The storage module: at the removal of every test object it collects what the value store
// holds for it, as far as the parameter database orders it for storage, and writes it as one
// measurement into the archive file its naming rules choose; it keeps the archive folder within
// its size, suspends itself when the folder, the disc or the file fail, and announces each
// archive to the post-processing commands. A full disc is looked at again for every test, and a
// test that cannot be archived gets the module's error code before its verdict is asked. Milestones and "Storage-WriteArchiveNow" write
// intermediate archives. Main thread only.

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "Bellcove/ResourceSea.h"
#include "Dunmere/QtParamInstance.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "archive/ArchivInhaltOptionen.h"
#include "archive/CairnelExport.h"

class CCmdUI;
class CMenu;
class CGtrChunkStore;
class CGtrExtraktor;
class CQEvValueStore;
class CSigPairs;

class CAIRNEL_EXPORT CStorageModule : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CStorageModule)
public:
    // Name-composition bits.
    enum NameBits : unsigned {
        NameBase = 1,
        NameSerial = 2,
        NameTime = 4,
        NameResult = 8,
        NameModes = 16,
        NameType = 32,
        NameBench = 64,
        NameBaseType = 128
    };
    // Characters a file name may take, ".mzq" included.
    static constexpr int kMaxNameChars = 259;
    // Bytes the file system takes for one name.
    static constexpr size_t kMaxNameBytes = 255;
    static constexpr int kSuspendedObjects = 99;
    static constexpr uint64_t kSmallFileBytes = 2000;

    // What the archiving options hold for the module.
    using Options = CArchivInhaltOptionen::Options;
    // The parts of the archive name built last, for the settings dialog.
    struct NameParts {
        CString bench;
        CString type;
        CString serial;
        CString time;
        CString result;
    };
    // The message that makes the main window ask for the test comment (WM_APP + 105).
    static constexpr unsigned kTestCommentMessage = 0x8000 + 105;

    CStorageModule();
    ~CStorageModule() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int command) override;
    void OnUpdateUserIfCommand(int command, CCmdUI* ui) override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int item) override;

    void Aktiv(bool on) { m_active = on; }
    bool Aktiv() const { return m_active; }
    void BaseName(CString const& name) { m_baseName = name; }
    CString const& BaseName() const { return m_baseName; }
    void Directory(CString const& folder);
    CString const& Directory() const { return m_folder; }
    CGtrExtraktor* Extraktor() const { return m_reader.get(); }
    void Verbose(bool on) { m_verbose = on; }
    bool Verbose() const { return m_verbose; }

    unsigned NamensAufbau() const { return m_composition; }
    void NamensAufbau(unsigned bits) { m_composition = bits & 0xFFu; }
    Options& ArchivOptionen() { return m_inhalt->Optionen(); }
    Options const& ArchivOptionen() const { return m_inhalt->Optionen(); }
    // The archiving options with the extra learn archives.
    CArchivInhaltOptionen& ArchivInhalt() { return *m_inhalt; }
    NameParts const& LetzteNamensTeile() const { return m_lastName; }
    CString const& BaseType() const { return m_baseType; }
    CString const& Type() const { return m_type; }
    CString const& Bench() const { return m_bench; }
    CQtParamInstance const& ParamInstance() const { return m_database; }
    bool FehlerGemeldet() const { return m_failureReported; }
    void FehlerGemeldet(bool reported) { m_failureReported = reported; }
    CString const& ArchivPfad() const { return m_archivePath; }
    int Aussetzer() const { return m_suspended; }
    // Switched off by a failed intermediate archive until the settings are opened again; the
    // active setting itself stays as the user left it.
    bool Abgeschaltet() const { return m_switchedOff; }
    CString const& FehlerText() const { return m_failureText; }
    // The free space the archive disc must keep, in MiB.
    void MinFreeMiB(unsigned mib) { m_minFreeMiB = mib; }
    unsigned MinFreeMiB() const { return m_minFreeMiB; }
    void MaxDirSize(unsigned mib, bool report, int errorCode, bool deleteOldest);
    unsigned MaxDirSize() const { return m_maxDirSize; }
    bool MaxDirSizeReport() const { return m_reportExceeded; }
    int MaxDirSizeErrorCode() const { return m_errorCode; }
    bool MaxDirSizeDeleteOldest() const { return m_deleteOldest; }
    CQEvValueStore* PrivateValueStore() const { return m_private.get(); }

    // Command handlers.
    long OnSpecialMode(unsigned long number, void const* data, wchar_t const* text, void const* registration);
    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* registration);
    long OnEndOfTest(unsigned long number, void const* data, wchar_t const* text, void const* registration);
    long OnEndNormalMode(unsigned long number, void const* data, wchar_t const* text, void const* registration);
    long OnRemoveCandidate(unsigned long number, void const* data, wchar_t const* text, void const* registration);
    long OnMilestone(unsigned long number, void const* data, wchar_t const* text, void const* registration);
    long OnAbortTestRun(unsigned long number, void const* data, wchar_t const* text, void const* registration);

    void LookupData(lookup::mode mode);
    void LookupArchivePath(lookup::mode mode);
    bool OpenNextFile(bool now);
    CString BuildFileName(bool now);
    CString BuildExtraFileName(wchar_t const* extension, wchar_t const* name);
    CString BuildFilePattern();
    void ReportMaxDirSizeError(unsigned size);
    // Enters the error code for the test under way when it cannot be archived (suspended, or too
    // little room on the disc), once per test step that holds the entry.
    void ReportNotArchivable();
    // The mount point of the archive folder's file system, as messages show it.
    CString DiscName() const;
    void ArchivDateiSchreiben();
    void VorhandeneClavisseSammeln();
    void ResetAdditionalInfos();
    std::set<QClavis> const& VorhandeneClavisse() const { return m_presentKeys; }

    // The archive content.
    void AlleDatenArchivieren();
    void AlleDatenArchivierenExtra(wchar_t const* type, wchar_t const* name);
    void BerichteArchivieren();
    void EinzahlkennwerteArchivieren(CQEvValueStore* store, int depth);
    void SpektrenArchivieren(CQEvValueStore* store, int depth);
    void TracksArchivieren(CQEvValueStore* store, int depth);
    void SpektrogrammeArchivieren(CQEvValueStore* store, int depth);
    unsigned SchaltkraftGrenzeBilden(QClavis const& key, CSigPairs& limit, CQEvValueStore* store);

    // Appends up to the limits of a file name: at most kMaxNameChars characters and kMaxNameBytes
    // bytes in UTF-8 with the extension, which is always kept.
    static CString LimitedFileName(CString const& name, wchar_t const* extension);

protected:
    // Ordered for storage by the strategy (store-all when `honourStoreAll`).
    bool Bestellt(QClavis const& key, bool honourStoreAll) const;
    CString KeyText(QClavis const& key) const;
    void SendPostProcessing();
    // Empties the chunk stores for the next test, the curve lists included.
    void ChunkInhaltLeeren();
    void FillInfo();
    // The test-step part of the name.
    CString ModesPart() const;
    void RefreshSettingsDialog();
    // The key of the module's error entries.
    QClavis ErrorKey() const;
    bool ArchivingOn() const;
    // Says once when the archive folder's file system is smaller than the room it must keep free.
    void CheckFileSystemSize();

    bool m_active = true;
    bool m_switchedOff = false;
    unsigned m_composition = NameBase | NameSerial;
    CString m_baseName = L"Archive";
    CString m_baseType;
    CString m_type;
    CString m_bench;
    CString m_folder;
    CString m_archivePath;
    CString m_filePattern;
    int m_suspended = 0;
    // The last OpenNextFile failed for want of room on the disc.
    bool m_discFull = false;
    // A test object came with mcInsertCandidate and has not been removed yet.
    bool m_candidateInserted = false;
    CString m_failureText;
    unsigned m_maxDirSize = 0;
    bool m_reportExceeded = false;
    bool m_deleteOldest = false;
    int m_errorCode = 0;
    std::set<QClavis> m_presentKeys;
    unsigned m_strategy = 0xFFFF;
    bool m_storeAll = false;
    bool m_verbose = false;
    bool m_failureReported = false;
    CString m_writtenText;
    CString m_deletedText;
    NameParts m_lastName;
    unsigned m_minFreeMiB = 100;
    std::unique_ptr<CGtrExtraktor> m_reader;
    CGtrChunkStore* m_main = nullptr;
    CQtParamInstance m_database;
    CQEvValueStore* m_values = nullptr;
    std::unique_ptr<CQEvValueStore> m_private;
    std::unique_ptr<CArchivInhaltOptionen> m_inhalt;
};
