#pragma once
// CProjectSettingsValues: what the project settings sheet edits, without its windows. The three
// pages work on copies of the document's values; each page keeps its own change flag, and the
// sheet has changes when any of them is set. The document applies what changed after OK
// (CKestrimDoc::ApplyProjectSettings).
//
// Threads: the user-interface thread only.

#include "platform/core/CString.h"

#include "databases/ResultDbConnectionInfo.h"

#include "limit-editor/KestrimEngineExport.h"

#include <map>
#include <utility>

class CKestrimDoc;

class KESTRIMENGINE_EXPORT CProjectSettingsValues {
public:
    // Every page takes its values from the document; the change flags are cleared, so that an
    // earlier edit does not count again.
    void Load(const CKestrimDoc& document);
    bool HasChanges() const {
        return paramPathChanged || resultConnectionChanged || editingChanged || measurementsChanged;
    }

    // Editing page: an in-place edit ended.
    void EditEnded() { editingChanged = true; }
    // Editing page, apply: the cells of one row; a cell that does not read as a number gives
    // 10 for x and 1 for y.
    void ApplyGridRow(int instrument, const CString& x, const CString& y);
    static std::pair<float, float> ReadGridCells(const CString& x, const CString& y);

    // Measurements page: a change of either field (also back to the value before).
    void SetMeasurements(int maximum, bool showLimits);

    // Data bases page, apply: the fields decide both change flags anew.
    void ApplyDatabases(const CKestrimDoc& document, const CString& path, const CString& server,
                        const CString& database, const CString& user, const CString& password);
    // Data bases page, cancel: path and connection from the document again.
    void CancelDatabases(const CKestrimDoc& document);

    std::map<int, std::pair<float, float>> snapGrids;
    int maxReferenceMeasurements = 5;
    bool showReferenceLimits = true;
    CString paramDbPath;
    CResultDbConnectionInfo resultDb;

    bool editingChanged = false;
    bool measurementsChanged = false;
    bool paramPathChanged = false;
    bool resultConnectionChanged = false;
};
