#pragma once
// CWCoverWindow, the cover's window: a child of the page without background, drawn over what
// the page shows below it. It hands the mouse to its module in per-mille units of its client
// area; while the module drags, it holds the mouse and keeps positions inside itself.

#include "spectrogram-3d/TrivoltExport.h"

#include "platform/ui/Icons.h"
#include "platform/ui/Window.h"

class CGCoverWindow;

class TRIVOLT_EXPORT CWCoverWindow : public CWnd {
public:
    // Commands of the cover's context menu.
    enum Command : UINT {
        CmdProperties = 32771,
        CmdNewPoint = 32772,
        CmdDeletePoint = 32773,
        CmdMirage = 32774,
        CmdEditPoint = 32775,
        CmdSpectrogram = 32776,
        CmdSections = 32777
    };
    // Cursor modes: normal, move (held inside the window), north-south sizing (held inside).
    enum CursorMode {
        Normal = 0,
        Move = 1,
        SizeNS = 2
    };
    static constexpr COLORREF kFrameColour = 0xB400C8;  // 200, 0, 180

    CWCoverWindow() = default;
    ~CWCoverWindow() override;

    BOOL Create(CWnd* parent, CRect const& rect, DWORD style, UINT id);
    void SetModule(CGCoverWindow* module) { m_module = module; }
    CGCoverWindow* Module() const { return m_module; }

    void SetCursorMode(int mode);
    int CursorMode() const { return m_cursorMode; }
    // x' = trunc(x / width * 1000), y' likewise; a position outside is taken at the edge, an
    // empty window gives 0.
    CPoint PerMille(CPoint client) const;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint();
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CPoint ToScreen(CPoint client);

    CGCoverWindow* m_module = nullptr;
    HCURSOR m_normal = nullptr;
    HCURSOR m_move = nullptr;
    HCURSOR m_sizeNS = nullptr;
    int m_cursorMode = Normal;
};
