#pragma once
// CGOutputWndContainer, the top graphic module of a page: the page settings (layout name, unit,
// paper size and colour, print options), the module lines of its sea built into modules and
// written back, the windows that show the page with the page mapping, invalidations and quick
// updates turned into window operations, and the sibling pages drawn under its own modules
// (carbon copies). It is a user of every page in its carbon-copy list, so a page that goes away
// leaves every list that shows it.

#include "graphic-modules/GRectangle.h"

#include <functional>

class ORBELLE_EXPORT CGOutputWndContainer : public CGraphMod, public CGraphModUser {
    DECLARE_DYNCREATE(CGOutputWndContainer)
public:
    static constexpr int kLayoutNameSize = 80;

    CGOutputWndContainer();
    // Unregisters from every page still in the carbon-copy list.
    ~CGOutputWndContainer() override;

    void Create(CString const& name, CModule* parent) override;
    CString ModuleName() const override { return L"Output Window"; }
    void OnUserIfCommand(int) override { OnPopupDialog(); }
    // A page's own menu: "Settings..." in front and "New sub-module...".
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int n) override;
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    void Invalidate(int erase) override;
    void InvalidateRect(RECT const* rect, int erase) override;
    void OnDraw(CDC* dc) override;
    void OnDrawPlus(Gdiplus::Graphics* graphics, float scale) override;
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;
    void UpdateGraphMod(CGraphMod* mod) override;
    void OnGraphModDestruction(CGraphMod* page) override;

    virtual int WaitCursor(int) { return 0; }
    virtual int RegisterOutputWnd(CWnd* window);
    virtual int UnRegisterOutputWnd(CWnd* window);
    virtual void SetupDC(CDC* dc, CRect client);
    virtual void SetPaperColor(COLORREF colour);
    virtual void DrawOnWindow(CDC*, CWnd*) {}

    void LookupData(int mode);
    CRect BoundingRect();
    int FindSiblingPages(CObList* list);
    CGOutputWndContainer* FindSiblingPage(wchar_t const* name);

    wchar_t const* LayoutName() const { return m_layoutName; }
    // At most 79 characters are kept.
    void SetLayoutName(wchar_t const* name);
    int TheUnitMode() const { return m_unitMode; }
    void SetUnitMode(int mode) { m_unitMode = mode; }
    COLORREF GetPaperColor() const { return m_paperColour; }
    bool IsLandscape() const { return m_paperWidth > m_paperHeight; }
    bool MultipagePrintOK() const { return m_multiPage == 1; }
    float PaperWidth() const { return m_paperWidth; }
    float PaperHeight() const { return m_paperHeight; }
    void SetPaperSize(float width, float height) {
        m_paperWidth = width;
        m_paperHeight = height;
    }
    int PrintScale() const { return m_printScale; }
    bool ShowsPageBorders() const { return m_showPageBorders != 0; }
    void SetPageFormatFlags(int showBorders, int multiPage, int printScale) {
        m_showPageBorders = showBorders;
        m_multiPage = multiPage;
        m_printScale = printScale;
    }
    int MultiPageValue() const { return m_multiPage; }
    int HideCarbonCopies() const { return m_hideCarbonCopies; }
    void SetHideCarbonCopies(int on);
    int EditModeValue() const { return m_editMode; }
    std::vector<CGOutputWndContainer*> const& CarbonCopies() const { return m_carbonCopies; }
    std::vector<CWnd*> const& OutputWindows() const { return m_windows; }
    // Attaches (true) or detaches a page of the carbon-copy list.
    void DurchschlagLayoutAnbinden(CGOutputWndContainer* page, bool attach);

protected:
    void SetEditModeValue(int on) { m_editMode = on; }
    // Prepares a window's DC: a view itself, any other window by SetupDC with its client area.
    void PrepareWindowDC(CWnd* window, CDC* dc);
    // Calls `act` with every registered window that has a handle and a prepared device context.
    void ForEachWindowDC(std::function<void(CWnd*, CDC*)> const& act);
    // The sibling pages' container and whether it is not this module.
    CModule* SiblingParent();

private:
    void ClearCarbonCopies();
    // Takes a page out of the list without telling it (the page is going).
    void ForgetCarbonCopy(CGOutputWndContainer* page);

    wchar_t m_layoutName[kLayoutNameSize] = L"Page";
    std::vector<CWnd*> m_windows;
    std::vector<CGOutputWndContainer*> m_carbonCopies;
    int m_hideCarbonCopies = 0;
    int m_unitMode = 2;
    float m_paperWidth = 21.0F;
    float m_paperHeight = 29.7F;
    COLORREF m_paperColour = 0xFFFFFF;
    int m_showPageBorders = 0;
    int m_multiPage = 0;
    int m_printScale = 100;
    int m_editMode = 0;
    // Set while the page draws its carbon copies, so pages that show each other draw once.
    bool m_drawingPage = false;
};
