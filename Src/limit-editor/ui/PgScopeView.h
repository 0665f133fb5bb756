#pragma once
// CPgScopeView: the current polygon drawn on a plot control in edit mode beside its state when
// it was loaded or saved, the reference polygon, the wizard's preview and the reference curves.
// The user drags the polygon's points on the instrument's snap grid; every finished edit goes to
// the document. The plot's display settings and a scaling per instrument live in the
// application sea. It follows the document's update hints. Main thread only.

#include "limit-editor/KestrimDoc.h"

#include "plot/ui/Scope.h"

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>
#include "limit-editor/ui/KestrimUiExport.h"

class CFortschrittAnzeiger2;

class KESTRIMUI_EXPORT CPgScopeView : public CView {
    DECLARE_DYNCREATE(CPgScopeView)
public:
    // Colour indexes of the curves in the plot's palette.
    enum Colour : unsigned {
        ColourWorking = 4,
        ColourStored = 17,
        ColourReference = 6,
        ColourPreview = 15,
        ColourGrid = 3,
        ColourReferenceLimits = 10,
        ColourReferenceCurves = 11
    };
    static constexpr UINT kCurveEditedMessage = 33273;
    static constexpr UINT kEditMenuId = 119;
    static constexpr unsigned kPreparingCurves = 643;
    // From this many reference curves on, the progress window shows.
    static constexpr unsigned kProgressThreshold = 10;
    static constexpr const wchar_t* kSettingsKey = L"PgScopeView";

    ~CPgScopeView() override;

    void SetDocument(CKestrimDoc* document) { m_document = document; }
    // The document's update hint.
    void OnDocumentUpdate(int hint);

    // The plot control; null before the first initial update.
    CnScope* Scope() const { return m_scope.get(); }
    int CurrentInstrument() const { return m_instrument; }
    int WorkingHandle() const { return m_workingHandle; }
    int StoredHandle() const { return m_storedHandle; }
    int ReferenceHandle() const { return m_referenceHandle; }
    int PreviewHandle() const { return m_previewHandle; }
    const std::vector<int>& ReferenceCurveHandles() const { return m_referenceCurves; }
    const CVisDataPolygon& WorkingPolygon() const { return m_working; }
    const CVisDataPolygon& StoredPolygon() const { return m_stored; }

    // Called with the progress window of every redraw of the reference curves, once it is set up
    // and after every curve.
    using ProgressObserver = std::function<void(CFortschrittAnzeiger2&)>;
    void SetProgressObserver(ProgressObserver observer) { m_progressObserver = std::move(observer); }

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // Draws nothing: the plot's windows paint.
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

protected:
    CPgScopeView();
    void OnSize(UINT type, int cx, int cy);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    LRESULT OnScopePrint(WPARAM wParam, LPARAM lParam);
    LRESULT OnCurveEdited(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ForgetCurves();
    void NewPolygon();
    void TakeCurrentPolygon();
    void TakeStoredCopy();
    void TakeReferencePolygon();
    void TakePreview();
    void RedrawReferenceCurves();
    void SaveScaling();
    // False when the instrument has no scaling stored yet.
    bool LoadScaling();
    void SaveSettings();
    void LoadSettings();
    void SendToPanes(UINT message, UINT flags, CPoint point);
    // Registers one reference curve: display mode background, no name, the control's own copy.
    void AddReferenceCurve(CVisDataItem& item, unsigned colour, CFortschrittAnzeiger2& progress);

    CKestrimDoc* m_document = nullptr;
    std::unique_ptr<CnScope> m_scope;
    int m_instrument = -1;
    CVisDataPolygon m_working;
    int m_workingHandle = -1;
    CVisDataPolygon m_stored;
    int m_storedHandle = -1;
    CVisDataPolygon m_reference;
    int m_referenceHandle = -1;
    int m_previewHandle = -1;
    std::vector<int> m_referenceCurves;
    ProgressObserver m_progressObserver;
};
