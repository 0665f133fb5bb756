#pragma once
// CGCoverWindow, a rectangle that lies over another module of the page and catches the mouse for
// it: a transparent child window of the page is laid over the rectangle whenever it is drawn.
// Bound to its parent rectangle, it takes the parent's place and size. In mirage it is hidden and
// lets the mouse through. Main thread only.

#include "spectrogram-3d/TrivoltExport.h"

#include "graphic-modules/GRectangle.h"

#include <memory>

class CWCoverWindow;

class TRIVOLT_EXPORT CGCoverWindow : public CGRectangle {
    DECLARE_DYNCREATE(CGCoverWindow)
public:
    static constexpr UINT kWindowId = 43;

    CGCoverWindow();
    ~CGCoverWindow() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    void InitialUpdate() override;
    void Save() override;
    void LoadSettings(CResourceSea* sea) override;
    void RemoveParams() override;
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;
    void DrawMe(CDC* dc) override;
    CString ModuleName() const override { return L"CGCoverWindow"; }
    int OnMouseWheel(UINT flags, short delta, CPoint point) override;

    void CreateCoverWindow();
    void DoAttachToParent();
    void DoUnattachFromParent();
    void DoMirage(bool on);
    // The layout's own handling: its context menu (right button), its move (left button).
    virtual void KontextAufruf(UINT flags, CPoint screen);
    void BewegenAufruf(UINT flags, CPoint screen);
    // -1 the containing module's properties, 0 the cover's own.
    virtual void MenueAufruf(int code);

    // The two settings of the cover written to the module's sea.
    void WriteCoverSettings() { LookupCoverParams(2); }
    bool Attached() const { return m_attach != 0; }
    void SetAttached(bool on) { m_attach = on ? 1 : 0; }
    bool Mirage() const { return m_mirage; }
    CWCoverWindow* CoverWindow() const { return m_window.get(); }
    CGRectangle* ParentRectangle() const { return m_parentModule; }
    // The device rectangle the window was last laid over.
    CRect WindowRect() const { return m_windowRect; }

protected:
    void LookupCoverParams(int mode);
    // Sends a mouse message (the screen point in page coordinates) to the page window.
    void SendToPage(UINT message, UINT flags, CPoint screen);

private:
    int m_attach = 1;
    bool m_mirage = false;
    CRect m_windowRect{0, 0, 120, 80};
    std::unique_ptr<CWCoverWindow> m_window;
    CWnd* m_pageWindow = nullptr;
    CGRectangle* m_parentModule = nullptr;
};
