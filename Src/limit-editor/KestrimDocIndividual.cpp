// The document's bulk operations on the limits of measured quantities: individual polygons as
// fixed limits for the learned entries of a navigation item, and learned limits given back to
// its fixed ones, both through the individual polygons wizard; and the reference curves loaded
// for one key or for the archive content pane's checked keys.

#include "limit-editor/KestrimDoc.h"

#include "limit-editor/KestrimStrings.h"

#include "Bellcove/PrWin.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"

#include <algorithm>

namespace {

// A navigation key (mode, instrument, channel, location, instrument parameter, sensor, type,
// bench) as the limit key (type, bench, then the clavis parts); -1 stays "any".
QIdx8 LimitKeyOf(const int* key) {
    QIdx8 limit;
    if (key == nullptr)
        return limit;
    limit.part[0] = key[6];
    limit.part[1] = key[7];
    for (int part = 0; part < 6; ++part)
        limit.part[2 + part] = key[part];
    return limit;
}

}  // namespace

void CKestrimDoc::SelectKeyAlone(const int* key) {
    m_selectedKeys.clear();
    m_selectedKeys.insert(LimitKeyOf(key), true);
}

int CKestrimDoc::LoadReferenceCurvesFor(const QIdx8& key) {
    for (unsigned set = 0; set < 2; ++set) {
        m_referencePolygonCurves[set].Empty();
        m_referenceVectorCurves[set].Empty();
    }
    if (m_referenceCurveLoader)
        return m_referenceCurveLoader(key);
    CQIdx8Set filter;
    filter.insert(key, false);
    return LoadFilteredReferenceCurves(filter);
}

int CKestrimDoc::LoadFilteredReferenceCurves(const CQIdx8Set& filter) {
    m_archiveContents.LadeFilterMaxKurvenSetzen(static_cast<unsigned>(std::max(m_maxReferenceMeasurements, 0)));
    m_archiveContents.LadeFilterSetzenMitReferenzIds(filter);
    return static_cast<int>(m_archiveContents.MesskurvenLaden(m_referencePolygonCurves[0], m_referencePolygonCurves[1],
                                                              m_referenceVectorCurves[0], m_referenceVectorCurves[1],
                                                              m_referenceGrid));
}

void CKestrimDoc::LoadReferenceCurves(bool report) {
    for (unsigned set = 0; set < 2; ++set) {
        m_referencePolygonCurves[set].Empty();
        m_referenceVectorCurves[set].Empty();
    }
    m_referenceGrid.Reset();
    if (m_references.Anzahl() == 0 || !m_paneCall)
        return;
    // The main window collects the pane's checked keys and hands them to LoadReferenceCurvesOf.
    m_referenceCurvesLoaded = -1;
    Pane(L"LoadReferenceCurves", report ? 1 : 0);
    if (m_referenceCurvesLoaded != 0 || !report)
        return;
    const CString none = platform::LoadLibraryString(kestrim::kNoMatchingReferences);
    PrWin::Output(PrWin::CatInternal, L"%s\n", none);
    m_archiveContents.ReferenzIdNameService().PrintClavisNames(m_referenceKeys, PrWin::CatInternal);
    AfxMessageBox(none + L"\r\n" + platform::LoadLibraryString(kestrim::kDetailsInOutputWindow),
                  MB_OK | MB_ICONINFORMATION);
}

int CKestrimDoc::LoadReferenceCurvesOf(const CQIdx8Set& checked) {
    m_referenceKeys = checked;
    m_referenceCurvesLoaded = -1;
    if (!m_referenceKeys.valid())
        return -1;
    m_referenceKeys.completeness_check(m_allLimitKeys);
    m_referenceCurvesLoaded = LoadFilteredReferenceCurves(m_referenceKeys);
    return m_referenceCurvesLoaded;
}

bool CKestrimDoc::CreateIndividualPolygons(int /*kind*/, int /*id*/, const int* key) {
    AskSavePolygonChanges();
    m_polygonActive = false;
    m_polygonModified = false;
    ShowPolygonProperties(-1, false);
    if (!m_paneCall || !m_clavisSelection)
        return false;
    SelectKeyAlone(key);
    CQIdx8Set checked;
    m_clavisSelection(m_selectedKeys, checked);
    checked &= m_selectedKeys;
    if (!checked.valid()) {
        AfxMessageBox(platform::LoadLibraryString(kestrim::kNoValidSelection), MB_OK | MB_ICONERROR);
        return false;
    }
    m_limCValues.CollectKeys(checked, m_individualWizard.Candidates(), 0);
    if (m_individualWizard.Candidates().empty()) {
        AfxMessageBox(platform::LoadLibraryString(kestrim::kOnlyFixedSelected), MB_OK | MB_ICONERROR);
        return false;
    }
    if (m_individualWizard.RunCreate())
        m_polygonReferences.Rebuild(m_limCValues);
    UpdateAllViews(1);
    NotifyNavigation();
    SyncLimitTable(false);
    return true;
}

bool CKestrimDoc::RevertToLearnedLimits(int /*kind*/, int /*id*/, const int* key) {
    AskSavePolygonChanges();
    m_polygonActive = false;
    m_polygonModified = false;
    ShowPolygonProperties(-1, false);
    if (!m_paneCall)
        return false;
    SelectKeyAlone(key);
    if (m_clavisSelection) {
        CQIdx8Set unused;
        m_clavisSelection(m_selectedKeys, unused);
    }
    m_limCValues.CollectKeys(m_selectedKeys, m_individualWizard.Candidates(), 1);
    if (m_individualWizard.RunRemove())
        m_polygonReferences.Rebuild(m_limCValues);
    UpdateAllViews(1);
    NotifyNavigation();
    SyncLimitTable(false);
    return true;
}
