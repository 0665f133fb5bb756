/*
 * Shows the document's current polygon for editing in a CnScope control, beside its stored copy, a
 * reference polygon, a preview and a set of reference curves. The document drives it by hint
 * numbers through OnDocumentUpdate, and finished edits come back as kCurveEditedMessage. Each
 * curve is known to the scope by a handle, where -1 means not registered. The scope works on the
 * addresses of m_working, m_stored and m_reference, so these members are refilled in place.
 * Scaling is kept per instrument, the other settings under one common key.
 */
#include "limit-editor/ui/PgScopeView.h"

#include "limit-editor/ui/KestrimResources.h"

#include "plot/ui/ScopeHostInput.h"

#include "result-views/FortschrittAnzeiger.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/LibraryStrings.h"
#include "platform/ui/ContextMenuManager.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/ui/Window.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CPgScopeView, CView)

BEGIN_MESSAGE_MAP(CPgScopeView, CView)
ON_WM_SIZE()
ON_WM_KEYUP()
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_CONTEXTMENU()
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrintDirect)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_MESSAGE(CnScope::kPrintMessage, OnScopePrint)
ON_MESSAGE(CPgScopeView::kCurveEditedMessage, OnCurveEdited)
END_MESSAGE_MAP()

namespace {

constexpr const wchar_t* kOrigSuffix = L"-orig";

}  // namespace

CPgScopeView::CPgScopeView() = default;

// The control's windows are children of the view and go with it.
CPgScopeView::~CPgScopeView() = default;

void CPgScopeView::OnInitialUpdate() {
    // The scope is made once, even if the view is initialised again. It must stand before the base
    // call below, because OnDocumentUpdate ignores any hint that arrives without it.
    if (!m_scope) {
        CRect client;
        GetClientRect(&client);
        m_scope = std::make_unique<CnScope>();
        m_scope->Create(this, client);
        m_scope->HatStatischeKurven(true);
        m_scope->BesitzerAbsXAchseMoeglich(false);
        m_scope->SetzePopupMenueFunktion(1);
        LoadSettings();
        m_scope->SetEditMode(true);
    }
    CView::OnInitialUpdate();
    CRect client;
    GetClientRect(&client);
    m_scope->OnSize(client);
}

void CPgScopeView::OnUpdate(CView*, LPARAM lHint, CObject*) { OnDocumentUpdate(static_cast<int>(lHint)); }

// Nothing is painted here, as the scope's child windows cover the view and draw the curves.
void CPgScopeView::OnDraw(CDC*) {}

void CPgScopeView::OnDocumentUpdate(int hint) {
    if (!m_scope)
        return;
    // Hint 0 starts afresh and 1 saves and clears; 2 registers a new polygon, 3 refreshes its
    // data, and 4 also renews the stored copy. 5, 6 and 7 deal with the reference polygon, the
    // preview and the reference curves. Other hints change nothing.
    switch (hint) {
    case 0:
        ForgetCurves();
        m_instrument = -1;
        LoadSettings();
        break;
    case 1:
        // Saving comes before the curves are taken off, while the scope still has them.
        // SaveScaling files the scaling under the instrument, SaveSettings the rest.
        SaveScaling();
        SaveSettings();
        ForgetCurves();
        break;
    case 2:
        if (m_document)
            NewPolygon();
        break;
    case 3:
        if (m_document)
            TakeCurrentPolygon();
        break;
    case 4:
        if (m_document) {
            TakeCurrentPolygon();
            TakeStoredCopy();
            m_scope->NeueDaten(m_storedHandle, &m_stored, true);
        }
        break;
    case 5:
        if (m_document)
            TakeReferencePolygon();
        break;
    case 6:
        if (m_document)
            TakePreview();
        break;
    case 7:
        if (m_document)
            RedrawReferenceCurves();
        break;
    default: break;
    }
}

void CPgScopeView::ForgetCurves() {
    m_scope->AlleKurvenAbmelden();
    // The handles are void once the scope has dropped its curves. Left as they were, they would
    // later be used to update or unregister curves that no longer exist.
    m_workingHandle = m_storedHandle = m_referenceHandle = m_previewHandle = -1;
    m_referenceCurves.clear();
}

void CPgScopeView::TakeCurrentPolygon() {
    m_working = m_document->CurrentPolygon();
    m_scope->NeueDaten(m_workingHandle, &m_working, true);
}

void CPgScopeView::TakeStoredCopy() {
    // The copy is taken from m_working, which must therefore be current. As it is made anew each
    // time, the suffix is added once only: "A" gives "A-orig", however often this runs.
    m_stored = m_working;
    m_stored.SetDisplayMode(CVisDataItem::dmBackground);
    m_stored.AppendToName(kOrigSuffix);
}

void CPgScopeView::NewPolygon() {
    m_working = m_document->CurrentPolygon();
    ForgetCurves();
    const int instrument = m_working.ClavisData()[1];
    bool scaled = true;
    if (instrument != m_instrument) {
        // The key is built from m_instrument, so the old scaling must be saved before the number
        // changes. Going from instrument 3 to 7 saves under "PgScopeView-Instr.3" and then loads
        // "PgScopeView-Instr.7". For the same instrument the present scaling stays.
        SaveScaling();
        m_instrument = instrument;
        scaled = LoadScaling();
    }
    m_workingHandle = m_scope->NeueKurveAnmelden(&m_working, false, ColourWorking, 0, -1);
    TakeStoredCopy();
    m_storedHandle = m_scope->NeueKurveAnmelden(&m_stored, false, ColourStored, 0, -1);
    if (m_reference.IsValid())
        m_referenceHandle = m_scope->NeueKurveAnmelden(&m_reference, false, ColourReference, 0, -1);
    // The reference curves are registered before any autoscaling, so that the fitted scaling takes
    // them into account.
    RedrawReferenceCurves();
    // An instrument shown the first time gets a scaling that fits its curves.
    if (!scaled)
        m_scope->AutoscaleAusfuehren(3, -1);
    const auto [x, y] = m_document->GetSnapGrid(instrument);
    m_scope->SetEditGitter(x, y);
}

void CPgScopeView::TakeReferencePolygon() {
    m_reference = m_document->ReferencePolygon();
    m_reference.SetDisplayMode(CVisDataItem::dmBackground);
    // A valid polygon is registered the first time and only refreshed afterwards; an invalid one
    // takes its curve off the scope, if there was one.
    if (m_reference.IsValid()) {
        if (m_referenceHandle == -1)
            m_referenceHandle = m_scope->NeueKurveAnmelden(&m_reference, false, ColourReference, 0, -1);
        else
            m_scope->NeueDaten(m_referenceHandle, &m_reference, true);
    } else if (m_referenceHandle != -1) {
        m_scope->KurveAbmelden(m_referenceHandle);
        m_referenceHandle = -1;
    }
}

void CPgScopeView::TakePreview() {
    // The scope gets the document's own preview curve, not a copy in the view. A null pointer
    // means there is no preview any more, and its curve is taken off.
    if (const CVisDataPolygon* preview = m_document->PreviewCurve()) {
        if (m_previewHandle == -1)
            m_previewHandle = m_scope->NeueKurveAnmelden(preview, true, ColourPreview, 0, -1);
        else
            m_scope->NeueDaten(m_previewHandle, preview, true);
    } else if (m_previewHandle != -1) {
        m_scope->KurveAbmelden(m_previewHandle);
        m_previewHandle = -1;
    }
}

void CPgScopeView::AddReferenceCurve(CVisDataItem& item, unsigned colour, CFortschrittAnzeiger2& progress) {
    // The item belongs to the document, so the changed display mode and the emptied name stay with
    // it there too.
    item.SetDisplayMode(CVisDataItem::dmBackground);
    item.SetName(L"");
    m_referenceCurves.push_back(m_scope->NeueKurveAnmelden(&item, true, colour, 0, -1));
    ++progress;
    if (m_progressObserver)
        m_progressObserver(progress);
}

void CPgScopeView::RedrawReferenceCurves() {
    // All removals and additions happen between this call and KurvenStapelAbschliessen; an early
    // return added in between would leave the batch open.
    m_scope->KurvenStapelBeginnen();
    const bool limits = m_document->ShowReferenceLimits();
    // Counts the steps of the progress display, one for each AddReferenceCurve below. With 30
    // polygons and 10 vectors, plus 5 and 5 limits when these are shown, the range is 50. The grid
    // is not counted.
    unsigned count = m_document->ReferencePolygonCurves(0).Count() + m_document->ReferenceVectorCurves(0).Count();
    if (limits)
        count += m_document->ReferencePolygonCurves(1).Count() + m_document->ReferenceVectorCurves(1).Count();
    CFortschrittAnzeiger2 progress;
    progress.Beschriftung(platform::LoadLibraryString(kPreparingCurves));
    progress.BereichIst(static_cast<int>(count));
    // Few curves pass without a window on the screen, but the observer is told in either case.
    if (count >= kProgressThreshold)
        progress.AufDenSchirm();
    if (m_progressObserver)
        m_progressObserver(progress);
    // The list also holds the handle of the grid, so this loop takes off everything the previous
    // run registered.
    for (int handle : m_referenceCurves)
        m_scope->KurveAbmelden(handle);
    m_referenceCurves.clear();
    CVisDataGrid& grid = m_document->ReferenceGrid();
    if (grid.IsValid()) {
        grid.SetDisplayMode(CVisDataItem::dmBackground);
        m_referenceCurves.push_back(m_scope->NeueKurveAnmelden(&grid, false, ColourGrid, 0, -1));
    }
    // Set 1, the limits, is registered before set 0, the curves themselves, each in its own
    // colour.
    for (unsigned set : {1u, 0u}) {
        if (set == 1 && !limits)
            continue;
        const unsigned colour = set == 1 ? ColourReferenceLimits : ColourReferenceCurves;
        CVisDataPolygonCollection& polygons = m_document->ReferencePolygonCurves(set);
        for (unsigned i = 0; i < polygons.Count(); ++i)
            AddReferenceCurve(polygons[i], colour, progress);
        CVisDataVectorCollection& vectors = m_document->ReferenceVectorCurves(set);
        for (unsigned i = 0; i < vectors.Count(); ++i)
            AddReferenceCurve(vectors[i], colour, progress);
    }
    progress.Verschwinden();
    m_scope->KurvenStapelAbschliessen();
}

void CPgScopeView::SaveScaling() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (!sea)
        return;
    // Before the first polygon there is no instrument to file the scaling under, so the scope's
    // settings are saved under the common key instead.
    if (m_instrument == -1) {
        m_scope->EinstellungenSpeichern(sea, kSettingsKey);
        return;
    }
    wchar_t key[100];
    // The text has 18 characters and an int at most 11, so with the terminating zero 30 of the 100
    // places suffice. LoadScaling must build exactly the same key.
    std::swprintf(key, 100, L"PgScopeView-Instr.%d", m_instrument);
    m_scope->SkalierungSpeichern(sea, key);
}

bool CPgScopeView::LoadScaling() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    // False, whether for want of a store or of a saved scaling, makes NewPolygon autoscale.
    if (!sea)
        return false;
    wchar_t key[100];
    std::swprintf(key, 100, L"PgScopeView-Instr.%d", m_instrument);
    return m_scope->SkalierungLaden(sea, key, true);
}

void CPgScopeView::SaveSettings() {
    if (CResourceSea* sea = CSeaBase::ApplicationSea())
        m_scope->EinstellungenSpeichern(sea, kSettingsKey);
}

void CPgScopeView::LoadSettings() {
    if (CResourceSea* sea = CSeaBase::ApplicationSea())
        m_scope->EinstellungenLaden(sea, kSettingsKey);
}

LRESULT CPgScopeView::OnCurveEdited(WPARAM wParam, LPARAM lParam) {
    // The test for -1 is needed besides the comparison: without a registered curve, a wParam of -1
    // would equal the handle.
    if (!m_scope || !m_document || static_cast<int>(wParam) != m_workingHandle || m_workingHandle == -1)
        return 1;
    // With 1 the edit stands and the points in m_working, the polygon registered with the scope,
    // go to the document. Any other value discards it: m_working is fetched again from the
    // document and the scope redraws from that.
    if (lParam == 1) {
        m_document->ReplacePolygonPoints(m_working);
    } else {
        m_working = m_document->CurrentPolygon();
        m_scope->NeueDaten(m_workingHandle, &m_working, false);
    }
    return 1;
}

BOOL CPgScopeView::OnPreparePrinting(CPrintInfo* pInfo) {
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage(1);
    if (m_scope) {
        m_scope->DruckenVorbereiten();
        // The orientation has to be set before DoPreparePrinting, which takes pInfo to set up the
        // print job.
        pInfo->m_nOrientation = m_scope->PrintOrientation;
    }
    return DoPreparePrinting(pInfo);
}

// The page is drawn here because OnDraw, which the base version would call, is empty.
void CPgScopeView::OnPrint(CDC* pDC, CPrintInfo*) {
    if (m_scope)
        m_scope->Drucken(pDC);
}

LRESULT CPgScopeView::OnScopePrint(WPARAM wParam, LPARAM) {
    // The scope's request becomes an ordinary menu command, preview for a nonzero wParam and
    // printing for zero, and so reaches the CView handlers in the message map.
    SendMessage(WM_COMMAND, wParam ? ID_FILE_PRINT_PREVIEW : ID_FILE_PRINT);
    return 1;
}

void CPgScopeView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    // A size message may arrive before OnInitialUpdate has made the scope, which then takes the
    // client area itself.
    if (!m_scope)
        return;
    CRect client;
    GetClientRect(&client);
    m_scope->OnSize(client);
}

void CPgScopeView::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    // Only a key the scope does not use goes on to the base class.
    if (!m_scope || !m_scope->Tastatursteuerung(key))
        CView::OnKeyUp(key, repeat, flags);
}

BOOL CPgScopeView::OnMouseWheel(UINT flags, short delta, CPoint point) {
    if (m_scope)
        m_scope->MausradSteuerung(flags, traceon::TowardsUser(delta), point);
    return TRUE;
}

void CPgScopeView::SendToPanes(UINT message, UINT flags, CPoint point) {
    traceon::SendToPanes(m_scope.get(), *this, message, flags, point);
}

void CPgScopeView::OnLButtonDown(UINT flags, CPoint point) {
    SendToPanes(WM_LBUTTONDOWN, flags, point);
    CView::OnLButtonDown(flags, point);
}

void CPgScopeView::OnLButtonUp(UINT flags, CPoint point) {
    SendToPanes(WM_LBUTTONUP, flags, point);
    CView::OnLButtonUp(flags, point);
    // Keys go to the window with the focus, so after a click the view takes it and OnKeyUp can
    // steer the scope.
    SetFocus();
}

void CPgScopeView::OnLButtonDblClk(UINT flags, CPoint point) {
    SendToPanes(WM_LBUTTONDBLCLK, flags, point);
    CView::OnLButtonDblClk(flags, point);
}

void CPgScopeView::OnMouseMove(UINT flags, CPoint point) {
    SendToPanes(WM_MOUSEMOVE, flags, point);
    CView::OnMouseMove(flags, point);
}

void CPgScopeView::OnRButtonDown(UINT flags, CPoint point) {
    SendMessageToDescendants(WM_RBUTTONDOWN, flags, traceon::PointParameter(point), TRUE, FALSE);
    CView::OnRButtonDown(flags, point);
}

// The message stops here. Passed on to the default handling, it would produce WM_CONTEXTMENU and
// open the edit menu at every right click in the view itself.
void CPgScopeView::OnRButtonUp(UINT, CPoint) {}

void CPgScopeView::OnContextMenu(CWnd*, CPoint point) {
    platform::ui::ContextMenuManager().ShowPopupMenu(kestrimui::IDR_EDIT_MENU, point.x, point.y, this);
}
