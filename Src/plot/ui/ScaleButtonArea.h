#pragma once
// The box of eight icon buttons in the scope's bottom-right corner: settings, options, legend,
// cursor values, still picture, remember and recall the scaling, autoscale. The scope creates
// it, lays it out on every size change and asks it to refresh the pressed states. Main thread
// only.

#include "platform/core/Geometry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/Window.h"
#include "plot/TraceonExport.h"

class CnScope;

class TRACEON_EXPORT CnScaleButtonArea : public CWnd {
public:
    static constexpr UINT Id = 400;
    enum Knopf {
        Settings,
        Options,
        Legend,
        CurveData,
        FreezeFrame,
        SkalaMerken,
        SetScale,
        Autoscale,
        ButtonCount
    };
    // Command ids 501 ... 508 in the order of Knopf.
    static constexpr UINT kFirstId = 501;

    CnScaleButtonArea();
    ~CnScaleButtonArea() override;

    BOOL Create(CnScope* scope, CWnd* parent, CRect const& rect);
    // Moves the box, places and shows the buttons for the scope's layout, then refreshes.
    void OnSize(CRect const& rect);
    // Pressed states, the options tooltip and the recall button from the scope.
    void ZustandAktualisieren();
    // The recall button follows whether a scaling was remembered.
    void SkalaSetzenFreigeben();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Earlier names of the operations above.
    bool Erzeugen(CWnd* parent, CnScope* scope) { return Create(scope, parent, CRect(0, 0, 0, 0)) != FALSE; }
    void RechteckSetzen(CRect const& rect) { OnSize(rect); }
    void Aktualisieren() { ZustandAktualisieren(); }
    void EnableRemember() { SkalaSetzenFreigeben(); }
    bool IsRememberEnabled() const;
    bool IsShowingFrozen() const;

    CButton& Button(Knopf n) { return m_buttons[n]; }
    // Top-left of the grid cell (column leftwards, row upwards from the anchor) in the box.
    CPoint Cell(int column, int row) const;
    CToolTipCtrl& Tooltip() { return m_tooltip; }

protected:
    void OnButton(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void Setzen(Knopf n, int column, int row, bool show);

    CnScope* m_scope = nullptr;
    int m_width = 20;
    int m_height = 17;
    CButton m_buttons[ButtonCount];
    CToolTipCtrl m_tooltip;
};
