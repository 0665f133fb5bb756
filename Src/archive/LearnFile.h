#pragma once
// The learn file of a learn store: one main chunk holding the id/name tables ("QTSt") and the
// learned tables ("QLDC"). Finds the file's path from the parameter set, loads it into the store
// and reconciles the learned items with the learn parameters, writes the store back, and keeps
// the project's learn files in step when the project is copied or reset.
// A file that does not read whole (a newer version, a damaged table, a chunk cut short) leaves
// the learn store as it was; writing goes through a temporary file that replaces the old one only
// when it is complete. Main thread only.

#include "archive/GtrExtraktor.h"

#include "platform/core/CString.h"

#include "archive/CairnelExport.h"

class CQEvLearnStore;
class CQLearnDataChunk;
class CQTableChunk;
class CQtParamInstance;

class CAIRNEL_EXPORT CQLearnFile {
public:
    // Project-command flags.
    enum ProjectFlags : unsigned {
        ProjectReset = 0x2,
        ProjectCopy = 0x4,
        ProjectRestore = 0x8
    };

    // Without a store every operation does nothing.
    explicit CQLearnFile(CQEvLearnStore* store);
    ~CQLearnFile();
    CQLearnFile(CQLearnFile const&) = delete;
    CQLearnFile& operator=(CQLearnFile const&) = delete;

    // "LearnArchivePath" of the application configuration, else the locals folder and
    // "LearnData\", ending in a separator.
    static CString LearnFolder();
    // The learn file of the parameter set; empty when no file name remains after cleaning.
    static CString LearnFilePath(CQtParamInstance& instance);

    // Builds the path, loads the file's first test into the store, cleans the store up and
    // reconciles it with the learn parameters. False when nothing was read.
    bool Load(CQtParamInstance& instance);
    bool LoadFile(CString const& path);
    // Writes the store to the path of the last load.
    bool Write();
    // The project command: 0 on success, 1 when a step failed.
    int ProjectCommand(unsigned flags, CString const& commandFolder, CString const& targetFolder);
    // Restarts or retargets each learned single value and curve by its learn parameters.
    void Reconcile(CQtParamInstance& instance);

    CString const& Path() const { return m_path; }
    void SetPath(CString const& path) { m_path = path; }
    bool Loaded() const { return m_loaded; }
    CGtrExtraktor& Reader() { return m_reader; }
    CQTableChunk* TableChunk() const { return m_tables; }
    CQLearnDataChunk* LearnDataChunk() const { return m_learnData; }

private:
    // Reads the first test of the open archive into the store the chunks are connected to.
    bool ReadFirstTest();
    void Connect(CQEvLearnStore* store);

    CQEvLearnStore* m_store;
    CGtrExtraktor m_reader;
    CQTableChunk* m_tables = nullptr;
    CQLearnDataChunk* m_learnData = nullptr;
    CString m_path;
    bool m_loaded = false;
};
