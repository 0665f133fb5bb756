#pragma once
// The dialog base of the whole system. On top of an ordinary dialog it lays out its children
// by anchors when resized (with a size grip), keeps its position and size under its title
// through a window manager, shows its template from the library that owns the derived dialog,
// offers a one-shot context menu of text/callback entries, lets chosen keys pass to the focused
// control, fades, can be dragged by its client area, and stops moving and sizing while the
// process-wide touch freeze is on. Used on the thread that owns the dialog.

#include "dialog-toolkit/ui/DialogResizer.h"
#include "dialog-toolkit/ui/Edges.h"
#include "dialog-toolkit/ui/Fade.h"

#include "platform/core/ExtensionModule.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <functional>
#include <memory>
#include <vector>
#include "dialog-toolkit/FacettaExport.h"

class CFensterManager;

// One entry of a context menu: an empty text makes a separator, an empty callback a greyed
// entry. The id is given by the dialog when the menu is built (-1 until then).
class FACETTA_EXPORT CPopupConfigEntry {
public:
    CPopupConfigEntry(const CString& text, std::function<void()> callback)
        : m_text(text), m_callback(std::move(callback)) {}

    const CString& Text() const { return m_text; }
    const std::function<void()>& Callback() const { return m_callback; }
    int ID() const { return m_id; }

private:
    friend class CDialog3d;
    void ID(int id) { m_id = id; }

    CString m_text;
    std::function<void()> m_callback;
    int m_id = -1;
};

// The entries in menu order.
using CPopupConfig = std::vector<CPopupConfigEntry>;

class FACETTA_EXPORT CDialog3d : public CDialogEx {
    DECLARE_DYNAMIC(CDialog3d)
public:
    // The grip in the lower right corner of a resizable dialog: every hit test answers the lower
    // right corner of the sizing border, so dragging it resizes the dialog.
    class CSizeGrip : public CScrollBar {
    public:
        CSizeGrip();
        virtual BOOL CreateGrip(CWnd* dialog);
        CSize GripSize() const { return m_size; }

    protected:
        LRESULT OnNcHitTest(CPoint point);
        DECLARE_MESSAGE_MAP()

    private:
        CSize m_size;
    };

    // Which of the library's icons SelectIcon loads.
    enum icon_t {
        iconDialog = 0,
        iconSettings = 1,
        iconInfo = 2,
        iconWarning = 3
    };

    // A record with every member zero: the dialog's template is taken from the current
    // resource module.
    static const AFX_EXTENSION_MODULE NO_DLL;
    static bool g_touchFreeze;

    CDialog3d(const AFX_EXTENSION_MODULE& module, UINT templateId, CWnd* parent = nullptr);
    ~CDialog3d() override;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PreSubclassWindow() override;
    // Creates the dialog modeless from its template, without a parent.
    virtual int DisplayDialog();

    bool IsOpen() const { return IsWindow() != FALSE; }
    // The library and template the next window is made from.
    void SetTemplate(const AFX_EXTENSION_MODULE& module, UINT templateId) {
        m_module = module;
        m_templateId = templateId;
        m_nIDTemplate = templateId;
    }
    bool OpenInitially() const;
    void SetDialogTitle(const CString& title) { m_title = title; }
    CString GetDialogTitle() const { return m_title; }
    void SelectIcon(icon_t icon);
    void EnableCloseButton(bool enable);
    void SetPaneChildMode(bool on) { m_paneChild = on; }
    bool GetPaneChildMode() const { return m_paneChild; }
    void SetGrabAndMove(bool on) { m_grabAndMove = on; }
    void FensterpositionSpeichern() { SaveDialogPosition(); }
    void FensterpositionLaden();
    CFensterManager& FensterManager() const { return *m_fensterManager; }

    // Transparency: 255 is opaque (and ends the layered style).
    void DurchsichtigkeitSetzen(BYTE alpha);
    void DurchsichtigkeitBeiInaktiv(BYTE alpha);
    void Ueberblenden(int targetAlpha, int durationMs);
    void Einblenden(int durationMs) { Ueberblenden(255, durationMs); }
    void Ausblenden(int durationMs) { Ueberblenden(0, durationMs); }
    BYTE CurrentAlpha() const { return m_alpha; }
    int FadeStep() const { return m_fade.Step(); }

    // Keys the dialog's own navigation does not swallow (see KeyPassesThrough).
    void DontAbsorbKeys(unsigned mask) { m_keyMask = mask; }
    void DontAbsorbAnyKeys() { m_keyMask = 255; }
    void DontAbsorbNormalKeys() { m_keyMask = 23; }
    void DontAbsorbControlKeys(bool withSpace) { m_keyMask = withSpace ? 33 : 1; }
    // Whether a key goes to the focused control untranslated under this mask.
    static bool KeyPassesThrough(unsigned mask, UINT virtualKey);

    static void SetTouchFreeze(bool freeze) { g_touchFreeze = freeze; }
    static bool IsInTouchFreeze() { return g_touchFreeze; }
    // Dispatches the queued messages of this number (0: all); false when it met WM_QUIT (which
    // is posted again).
    static bool PumpWindowsMessages(UINT message);
    static bool PumpPaintMessages(bool userFirst);

    // Combo-box exchange of numbers through the combo's text ("%d", "%f"); text that does not
    // parse leaves the value unchanged.
    static void DDX_CBInt(CDataExchange* pDX, int id, int& value);
    static void DDX_CBFloat(CDataExchange* pDX, int id, float& value);

    CDialogResizer::resize_dims_t ResizeDims() const { return m_dims; }
    const CDialogResizer* Resizer() const { return m_resizer.get(); }
    const CSizeGrip& SizeGrip() const { return m_sizeGrip; }
    const CPopupConfig* ActivePopupConfig() const { return m_popupConfig.get(); }

protected:
    void D3dLayoutChild(int id, const CEdges& edges, const CRect* initial = nullptr);
    void D3dLayoutChild(int id, const CRect& factors, const CRect* initial = nullptr);
    void D3dLayoutComplete(CDialogResizer::resize_dims_t dims);
    void D3dLayoutMoveChild(int id, CSize offset = CSize(0, 0), CSize growth = CSize(0, 0), bool scaled = false);
    void D3dLayoutTouch();
    void MakeResizingDialog();
    void ClientCoordinates(int id, CRect& rect) const;
    void ActivatePopup(const CPopupConfig& config, int x, int y);
    int GetMaxID() const;
    void SaveDialogPosition();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);

    void OnDestroy();
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnSize(UINT type, int cx, int cy);
    void OnMove(int x, int y);
    void OnTimer(UINT_PTR id);
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMoving(UINT side, LPRECT rect);
    void OnSizing(UINT side, LPRECT rect);
    DECLARE_MESSAGE_MAP()

    // Fade in from transparent when the window is subclassed.
    bool m_fadeInOnCreate = false;

private:
    void PlaceGrip();
    bool IsResizable() const { return m_dims != CDialogResizer::RESIZE_NONE; }
    bool TemplateHasSizingFrame() const;

    AFX_EXTENSION_MODULE m_module;
    UINT m_templateId;
    CString m_title = L"Dialog";
    std::unique_ptr<CFensterManager> m_fensterManager;
    HICON m_icon = nullptr;
    bool m_paneChild = false;
    unsigned m_keyMask = 1;
    CDialogResizer::resize_dims_t m_dims = CDialogResizer::RESIZE_NONE;
    CSizeGrip m_sizeGrip;
    std::unique_ptr<CDialogResizer> m_resizer;
    std::unique_ptr<CPopupConfig> m_popupConfig;
    bool m_grabAndMove = false;
    bool m_dragging = false;
    CPoint m_dragAnchor;
    CRect m_dragRect;
    BYTE m_inactiveAlpha = 255;
    BYTE m_alpha = 255;
    CFade m_fade;
};
