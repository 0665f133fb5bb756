#pragma once
// The paste question (dialog 315): the points found in the clipboard, whether they replace the
// current polygon's points, and a shift of all y values. InstallPastePolygonDialog makes the
// document ask through it. Main thread only.

#include "Sibrant/VisDataPolygon.h"

#include "platform/ui/Dialog.h"

#include "limit-editor/ui/KestrimUiExport.h"

class KESTRIMUI_EXPORT CPastePolygonFrageDlg : public CDialogEx {
public:
    enum : UINT {
        IDD = 315,
        IdPoints = 1017,
        IdQuestion = 1018,
        IdShiftLabel = 1078,
        IdShift = 1077
    };

    CPastePolygonFrageDlg() = default;
    INT_PTR DoModal() override;
    BOOL CreateModeless(CWnd* parent = nullptr);

    // Set before the dialog is shown.
    CString m_polygonName;
    const CVisDataPolygon* m_polygon = nullptr;
    // After OK.
    float m_shift = 0.0f;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

// The document's paste question goes to the dialog from now on.
KESTRIMUI_EXPORT void InstallPastePolygonDialog();
