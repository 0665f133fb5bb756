/*
 * Holds working copies of the project settings and records which groups were edited. Load fills
 * the copies and clears the flags; the pages then change the copies, and the document is only read
 * here. Grid rows are taken over only after EditEnded, while the database flags come from
 * comparing the fields with the document.
 */
#include "limit-editor/ProjectSettings.h"

#include "limit-editor/KestrimDoc.h"

#include <cmath>
#include <cwchar>

void CProjectSettingsValues::Load(const CKestrimDoc& document) {
    snapGrids = document.SnapGrids();
    maxReferenceMeasurements = document.MaxReferenceMeasurements();
    showReferenceLimits = document.ShowReferenceLimits();
    CancelDatabases(document);
    editingChanged = false;
    measurementsChanged = false;
    paramPathChanged = false;
    resultConnectionChanged = false;
}

std::pair<float, float> CProjectSettingsValues::ReadGridCells(const CString& x, const CString& y) {
    float xStep = 0.0f;
    // swscanf accepts a leading number and ignores the rest, so "5 mm" gives 5. Zero and negative
    // steps pass as well. Each cell falls back on its own.
    float yStep = 0.0f;
    // A step that is no finite number would snap dragged points to no number.
    if (std::swscanf(x.GetString(), L"%f", &xStep) != 1 || !std::isfinite(xStep))
        xStep = 10.0f;
    if (std::swscanf(y.GetString(), L"%f", &yStep) != 1 || !std::isfinite(yStep))
        yStep = 1.0f;
    return {xStep, yStep};
}

void CProjectSettingsValues::ApplyGridRow(int instrument, const CString& x, const CString& y) {
    // Without a finished edit the cells are ignored, so untouched rows keep their exact steps
    // instead of values read back from text.
    if (editingChanged)
        snapGrids[instrument] = ReadGridCells(x, y);
}

void CProjectSettingsValues::SetMeasurements(int maximum, bool showLimits) {
    measurementsChanged = true;
    maxReferenceMeasurements = maximum;
    showReferenceLimits = showLimits;
}

void CProjectSettingsValues::ApplyDatabases(const CKestrimDoc& document, const CString& path, const CString& server,
                                            const CString& database, const CString& user, const CString& password) {
    paramDbPath = path;
    resultDb.Set(server, database, user, password);
    // Comparing with the document instead of the previous fields clears a flag again when the old
    // value is typed back.
    paramPathChanged = paramDbPath != document.ParamDbPath();
    resultConnectionChanged = resultDb != document.ResultDbConnectionInfo();
}

void CProjectSettingsValues::CancelDatabases(const CKestrimDoc& document) {
    paramDbPath = document.ParamDbPath();
    resultDb = document.ResultDbConnectionInfo();
}
