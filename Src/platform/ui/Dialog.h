#pragma once
// Dialogs: templates declared in C++ tables (in place of resource scripts), CDialog and
// CDialogEx (modal with a nested message loop, or modeless), and dialog data exchange
// (DoDataExchange with the DDX_ and DDV_ functions).

#include "platform/core/Exception.h"
#include "platform/ui/Window.h"

#include <vector>
#include "platform/ui/PlatformUiExport.h"

// Dialog styles.
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_3DLOOK = 0x04;
constexpr DWORD DS_FIXEDSYS = 0x08;
constexpr DWORD DS_NOFAILCREATE = 0x10;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;
constexpr DWORD DS_SETFOREGROUND = 0x200;
constexpr DWORD DS_CONTROL = 0x400;
constexpr DWORD DS_CENTER = 0x800;
constexpr DWORD DS_CENTERMOUSE = 0x1000;
constexpr DWORD DS_CONTEXTHELP = 0x2000;
constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// The window class of dialogs.
#define WC_DIALOG L"#32770"

// DM_ messages of dialogs.
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// One control of a dialog template; the rectangle is in dialog units. Its text (and the
// template's caption) may be a string id, MAKEINTRESOURCEW(id): the text of that id in the
// string table of the module that holds the template, in the thread's resource language.
struct PLATFORMUI_EXPORT DialogItemTemplate {
    const wchar_t* className;  // "Button", "Edit", "Static", "ComboBox", "SysListView32", ...
    UINT id;
    const wchar_t* text;
    DWORD style;  // WS_CHILD is implied
    short x;
    short y;
    short cx;
    short cy;
    DWORD exStyle = 0;
};

// A dialog: its frame (size in dialog units: the client area), font and controls in tab order.
struct PLATFORMUI_EXPORT DialogTemplate {
    DWORD style;
    DWORD exStyle;
    short x;
    short y;
    short cx;
    short cy;
    const wchar_t* caption;
    const wchar_t* fontName;  // null: the default dialog font
    WORD pointSize;           // 0: 8 points
    std::vector<DialogItemTemplate> items;
};

namespace platform::ui {

// Enters a library's dialog template under its id for as long as the library is loaded (a
// static object beside the dialog): the library owning the template object is its module.
class PLATFORMUI_EXPORT DialogTemplateRegistration {
public:
    DialogTemplateRegistration(UINT id, const DialogTemplate& dialogTemplate);
    ~DialogTemplateRegistration();
    DialogTemplateRegistration(const DialogTemplateRegistration&) = delete;
    DialogTemplateRegistration& operator=(const DialogTemplateRegistration&) = delete;

private:
    UINT m_id;
    const DialogTemplate* m_template;
};

// The template of an id: the current resource module's first, then the most recently
// registered one of any module; null when none has it.
PLATFORMUI_EXPORT const DialogTemplate* FindDialogTemplate(UINT id);
// A caption or control text of a template: the text itself, or for a string id the text of
// that id in the module's string table (empty when it has none). A null module stands for the
// module that holds the template.
PLATFORMUI_EXPORT CString DialogTemplateText(const DialogTemplate& dialogTemplate, const wchar_t* text,
                                             HINSTANCE module = nullptr);
// Pixels per 4 horizontal and 8 vertical dialog units of a font (its average character width
// and its height).
PLATFORMUI_EXPORT SIZE DialogBaseUnits(const wchar_t* fontName, WORD pointSize);

}  // namespace platform::ui

PLATFORMUI_EXPORT LONG GetDialogBaseUnits();
PLATFORMUI_EXPORT BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);
PLATFORMUI_EXPORT BOOL EndDialog(HWND hDlg, INT_PTR nResult);
PLATFORMUI_EXPORT BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg);
inline BOOL IsDialogMessage(HWND h, LPMSG m) { return IsDialogMessageW(h, m); }

// Thrown by CDataExchange::Fail: the exchange stopped at an invalid field (already reported).
class PLATFORMUI_EXPORT CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
};

// What DoDataExchange is given: the direction and the dialog.
class PLATFORMUI_EXPORT CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_idLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;

    // The control of an id (the exchange fails when there is none); remembered for Fail.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Stops the exchange: on saving, the last prepared control gets the focus (an edit control
    // has its text selected); throws CUserException.
    [[noreturn]] void Fail();
};

class PLATFORMUI_EXPORT CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless: creates the dialog from its template (shown when the template's style has
    // WS_VISIBLE); FALSE when the template is unknown or the creation fails.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(const DialogTemplate& dialogTemplate, CWnd* pParentWnd = nullptr);
    // Modal: runs the dialog in a nested message loop until EndDialog and returns its result;
    // -1 when it cannot be created. From a worker thread the dialog runs on the main thread and
    // the caller waits.
    virtual INT_PTR DoModal();
    BOOL InitModalIndirect(const DialogTemplate* dialogTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnSetFont(CFont*) {}

    void MapDialogRect(LPRECT lpRect) const;
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL DestroyWindow() override;

    UINT m_nIDHelp = 0;
    LPCTSTR m_lpszTemplateName = nullptr;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

    // Creates the window and controls of a template (modal or not); used by the classes that
    // show templates (property pages, form views). Texts given by id come from textModule, by
    // default the module that holds the template.
    BOOL CreateFromTemplate(const DialogTemplate& dialogTemplate, HWND parent, bool showNow,
                            HINSTANCE textModule = nullptr);

protected:
    LRESULT HandleInitDialog(WPARAM, LPARAM);
    LRESULT HandleGetDefId(WPARAM, LPARAM);
    LRESULT HandleSetDefId(WPARAM, LPARAM);
    const DialogTemplate* TemplateToUse() const;
    DECLARE_MESSAGE_MAP()

private:
    const DialogTemplate* m_pIndirect = nullptr;
    bool m_bModal = false;
    bool m_bEndModal = false;
    INT_PTR m_nModalResult = -1;
    UINT m_nDefId = IDOK;
    SIZE m_baseUnits{4, 8};
};

// The dialog class of the feature pack: a dialog with a background colour or image.
class PLATFORMUI_EXPORT CDialogEx : public CDialog {
    DECLARE_DYNAMIC(CDialogEx)
public:
    CDialogEx() = default;
    explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr) : CDialog(nIDTemplate, pParentWnd) {}
    explicit CDialogEx(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr) : CDialog(lpszTemplateName, pParentWnd) {}

    void SetBackgroundColor(COLORREF color, BOOL bRepaint = TRUE);
    COLORREF GetBackgroundColor() const { return m_backgroundColor; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_backgroundColor = static_cast<COLORREF>(-1);
};

// ---- Data exchange ----

PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);  // also DWORD
PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, long& value);  // also LONGLONG
PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, long long& value);
PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
PLATFORMUI_EXPORT void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
PLATFORMUI_EXPORT void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
PLATFORMUI_EXPORT void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
PLATFORMUI_EXPORT void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
PLATFORMUI_EXPORT void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
PLATFORMUI_EXPORT void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
PLATFORMUI_EXPORT void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
PLATFORMUI_EXPORT void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
PLATFORMUI_EXPORT void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);
PLATFORMUI_EXPORT void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value);

// Validation runs only when saving; a value out of range is reported and fails the exchange.
PLATFORMUI_EXPORT void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
PLATFORMUI_EXPORT void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
PLATFORMUI_EXPORT void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
PLATFORMUI_EXPORT void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
PLATFORMUI_EXPORT void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
PLATFORMUI_EXPORT void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal);
PLATFORMUI_EXPORT void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);
PLATFORMUI_EXPORT void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
PLATFORMUI_EXPORT void DDV_MinMaxSlider(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
