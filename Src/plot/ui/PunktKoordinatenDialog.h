#pragma once
// The modal dialog in which the user types the coordinates of a curve point. With a range set
// an x outside it is clamped, the dialog beeps and stays open.

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/core/CString.h"
#include "platform/ui/Controls.h"
#include "plot/TraceonExport.h"

class TRACEON_EXPORT CnPunktKoordinatenDialog : public CDialog3d {
public:
    enum {
        IDD = 175
    };
    enum Ids {
        IdX = 1019,
        IdY = 1020,
        IdYTitle = 1085,
        IdXTitle = 1086
    };

    explicit CnPunktKoordinatenDialog(CWnd* parent = nullptr);

    // Switches the range check on.
    void GrenzenSetzen(float xMin, float xMax, float xStep);
    // Headings "x [unit]" and "y [unit]".
    void EinheitenSetzen(CString const& xUnit, CString const& yUnit);

    bool m_checkRange = false;
    CEdit m_yEdit;
    CEdit m_xEdit;
    float m_x = 0;
    float m_y = 0;
    CString m_yTitle = L"y";
    CString m_xTitle = L"x";
    bool m_xReadOnly = false;
    float m_xMin = 0;
    float m_xMax = 1.0f;
    float m_xStep = 1.0f;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
