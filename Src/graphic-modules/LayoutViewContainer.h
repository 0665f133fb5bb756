#pragma once
// CLayoutViewContainer, one layout page: an output-window container whose settings live in its
// own sea, stored as one layout file, with the view settings (zoom, grid width, margin, edit
// mode, automatic printing), the memory of whether its window was open when the program ended,
// the writing of its file with the handling of read-only files, the dispatcher command
// "PrintLayoutView", and hit tests for the view. The frame and its view are reached through the
// window hook (OrbelleWindows.h).

#include "graphic-modules/GOutputWndContainer.h"

class CCmdUI;
class CLayoutView;

class ORBELLE_EXPORT CLayoutViewContainer : public CGOutputWndContainer {
    DECLARE_DYNCREATE(CLayoutViewContainer)
public:
    // Read-only answers: 0 not decided, 1 overwrite anyway, 2 another path or name, 3 do not save.
    enum ReadOnlyAnswer {
        NotDecided = 0,
        Overwrite = 1,
        OtherPath = 2,
        DoNotSave = 3
    };

    CLayoutViewContainer();
    ~CLayoutViewContainer() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    void OnPopupDialog() override;
    // A layout page has the menu of every graphic module, not the output-window container's.
    int BuildContextMenu(CMenu* menu) override { return CGraphMod::BuildContextMenu(menu); }
    void ProcessContextMenu(int n) override { CGraphMod::ProcessContextMenu(n); }
    void OnUserIfCommand(int command) override;
    // Command 0: the check mark tells whether the page is open.
    void OnUpdateUserIfCommand(int command, CCmdUI* ui) override;
    CWnd* PageWindow() override;
    // 0 while closed; else the frame's wait cursor begins (on) or ends, and 1.
    int WaitCursor(int on) override;
    // While open the view's background takes the colour too.
    void SetPaperColor(COLORREF colour) override;
    CString ModuleName() const override { return L"Layout View"; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;

    virtual void ShowView();
    virtual void CloseView();
    // While open: the frame minimised or maximised; the view's scroll sizes computed anew and
    // the view repainted.
    void MinimizeView();
    void MaximizeView();
    void UpdateView();
    // While open with a view: prints with the print dialog, or without it when automatic
    // printing is on.
    void DirektDrucken(bool withDialog);
    // A mouse movement at the screen point, passed to the view.
    void Mausbewegung(unsigned flags, CPoint screenPoint);

    void LookupData(int mode);
    // Writes the page's sea to its layout file. False without seas, when the answer is not to
    // save, when the save dialog is cancelled and when the file could not be written (reported).
    bool SaveSeaFileToDisk(bool withDialog, bool sedimentFilter, int unicodeMode);
    void OpenIfWasOpen();
    // Called by the frame when it is destroyed; the page reopens at the next start when the
    // program was ending.
    void BeiFrameAbleben(bool programExiting);
    bool IsOpen() const { return m_open; }
    // The view while the page is open, else null.
    CLayoutView* View() const { return m_view; }
    bool ObjectLeaves(CGRectangle const* module);

    int EditMode() const { return EditModeValue(); }
    void SetEditMode(int on);
    void AllowEditMode(bool allow) { m_editModeAllowed = allow; }
    bool EditModeAllowed() const { return m_editModeAllowed; }
    void AutoDruckMoeglich(bool possible) { m_autoPrintPossible = possible; }
    bool AutoDruckMoeglich() const { return m_autoPrintPossible; }
    int AutoDrucken() const { return m_autoPrint; }
    void AutoDrucken(int on) { m_autoPrint = on; }
    int Zoom() const { return m_zoom; }
    void SetZoom(int zoom) { m_zoom = zoom; }
    void SetGitterweite(float width) { m_gridWidth = width; }
    void SetDruckrand(int x, int y) {
        m_marginX = x;
        m_marginY = y;
    }
    float Gitterweite() const { return m_gridWidth; }
    CSize Druckrand() const { return CSize(m_marginX, m_marginY); }
    int ReadOnlyAnswerOfPage() const { return m_readOnlyAnswer; }

    // The answer chosen for all read-only layout files of the process.
    static int ReadOnlyAnswerForAll();
    static void SetReadOnlyAnswerForAll(int answer);

    CGRectangle* HitTest(CPoint logical);
    int HitTestFindAll(CPoint logical, CObList* list);

protected:
    // "PrintLayoutView": text null or this module's name prints the page with the print dialog,
    // a closed page opened for it and closed again; 0.
    long OnPrintLayoutView(unsigned long number, void const* data, wchar_t const* text, void const* userData);

private:
    bool WriteSea(bool sedimentFilter);
    bool WriteReadOnlyFile(bool sedimentFilter, bool& wrote);
    bool SaveUnderOtherPath(bool sedimentFilter);

    int m_readOnlyAnswer = NotDecided;
    CLayoutView* m_view = nullptr;
    // The view as the output window it is registered as.
    CWnd* m_viewWindow = nullptr;
    bool m_open = false;
    int m_zoom = 100;
    int m_marginX = 0;
    int m_marginY = 0;
    float m_gridWidth = 0.1F;
    bool m_editModeAllowed = true;
    int m_autoPrint = 0;
    bool m_autoPrintPossible = false;
};
