#pragma once
// The common dialogs over Qt's dialogs: files (CFileDialog, open and save, filters written
// "Text (*.txt)|*.txt||", multiple selection), colours (CColorDialog), fonts (CFontDialog) and
// the shell's folder browser (SHBrowseForFolder). Without a display they do not block: each
// answers as its default button would (the proposed file, the initial colour or font, the
// initial folder) and writes what it was asked to the error output. With a display the
// library also answers platform::AskSaveFileName and platform::AskOpenFileName with real dialogs.

#include "platform/core/MessageBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PlatformUiExport.h"

#include <vector>

class CDC;

constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_SHAREAWARE = 0x00004000;
constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;
constexpr DWORD OFN_NONETWORKBUTTON = 0x00020000;
constexpr DWORD OFN_NODEREFERENCELINKS = 0x00100000;
constexpr DWORD OFN_LONGNAMES = 0x00200000;
constexpr DWORD OFN_DONTADDTORECENT = 0x02000000;
constexpr DWORD OFN_FORCESHOWHIDDEN = 0x10000000;

struct PLATFORMUI_EXPORT OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;  // pairs of zero-terminated texts, ending with an empty one
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;  // 1-based
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
};
using OPENFILENAME = OPENFILENAMEW;

class PLATFORMUI_EXPORT CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd = nullptr) { m_pParentWnd = pParentWnd; }
};

class PLATFORMUI_EXPORT CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);
    // IDOK with the chosen file(s) in m_ofn.lpstrFile, or IDCANCEL.
    INT_PTR DoModal() override;

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) ? TRUE : FALSE; }
    // Multiple selection: the chosen paths one by one.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    OPENFILENAME m_ofn{};
    BOOL m_bOpenFileDialog;

private:
    // The chosen paths written into m_ofn's buffer as the Windows dialog writes them.
    bool StoreResult(const std::vector<CString>& paths);
    std::vector<CString> Chosen() const;

    CString m_filter;  // with zeros in place of '|'
    CString m_defExt;
    WCHAR m_fileBuffer[260 * 2] = {};
    WCHAR m_titleBuffer[64] = {};
};

constexpr DWORD CC_RGBINIT = 0x0001;
constexpr DWORD CC_FULLOPEN = 0x0002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x0004;
constexpr DWORD CC_SHOWHELP = 0x0008;
constexpr DWORD CC_SOLIDCOLOR = 0x0080;
constexpr DWORD CC_ANYCOLOR = 0x0100;

struct PLATFORMUI_EXPORT CHOOSECOLORW {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;
    DWORD Flags;
    LPARAM lCustData;
};
using CHOOSECOLOR = CHOOSECOLORW;

class PLATFORMUI_EXPORT CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }
    // The 16 custom colours every colour dialog of the program shares.
    static COLORREF* GetSavedCustomColors();

    CHOOSECOLOR m_cc{};
};

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
constexpr DWORD CF_SHOWHELP = 0x00000004;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;
constexpr DWORD CF_SCALABLEONLY = 0x00020000;
constexpr DWORD CF_TTONLY = 0x00040000;
constexpr DWORD CF_NOVECTORFONTS = 0x00000800;
constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;
constexpr DWORD CF_LIMITSIZE = 0x00002000;
constexpr DWORD CF_NOSCRIPTSEL = 0x00800000;

struct PLATFORMUI_EXPORT CHOOSEFONTW {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LOGFONTW* lpLogFont;
    INT iPointSize;  // tenths of a point
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    int nSizeMin;
    int nSizeMax;
};
using CHOOSEFONT = CHOOSEFONTW;

class PLATFORMUI_EXPORT CFontDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(LPLOGFONT lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);
    INT_PTR DoModal() override;
    void GetCurrentFont(LPLOGFONT lplf) const { *lplf = m_lf; }
    CString GetFaceName() const { return CString(m_lf.lfFaceName); }
    int GetSize() const { return m_cf.iPointSize; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    int GetWeight() const { return m_lf.lfWeight; }
    BOOL IsBold() const { return m_lf.lfWeight >= FW_SEMIBOLD ? TRUE : FALSE; }
    BOOL IsItalic() const { return m_lf.lfItalic ? TRUE : FALSE; }
    BOOL IsUnderline() const { return m_lf.lfUnderline ? TRUE : FALSE; }
    BOOL IsStrikeOut() const { return m_lf.lfStrikeOut ? TRUE : FALSE; }

    CHOOSEFONT m_cf{};
    LOGFONT m_lf{};
};

// ---- The shell's folder browser ----

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_DONTGOBELOWDOMAIN = 0x0002;
constexpr UINT BIF_STATUSTEXT = 0x0004;
constexpr UINT BIF_EDITBOX = 0x0010;
constexpr UINT BIF_VALIDATE = 0x0020;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
constexpr UINT BIF_USENEWUI = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
constexpr UINT BIF_NONEWFOLDERBUTTON = 0x0200;
constexpr UINT BIF_BROWSEINCLUDEFILES = 0x4000;

constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;
constexpr UINT BFFM_SETSTATUSTEXTW = WM_USER + 104;
constexpr UINT BFFM_ENABLEOK = WM_USER + 101;
constexpr UINT BFFM_SETSELECTIONW = WM_USER + 103;
constexpr UINT BFFM_SETSTATUSTEXT = BFFM_SETSTATUSTEXTW;
constexpr UINT BFFM_SETSELECTION = BFFM_SETSELECTIONW;

// An item of the shell's namespace: here always a file-system path.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;
using LPCITEMIDLIST_ABSOLUTE = const ITEMIDLIST*;

using BFFCALLBACK = int (*)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

struct PLATFORMUI_EXPORT BROWSEINFOW {
    HWND hwndOwner;
    PCIDLIST_ABSOLUTE pidlRoot;
    LPWSTR pszDisplayName;  // MAX_PATH characters
    LPCWSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};
using BROWSEINFO = BROWSEINFOW;
using LPBROWSEINFO = BROWSEINFOW*;
using LPBROWSEINFOW = BROWSEINFOW*;

// The chosen folder (free it with ILFree or CoTaskMemFree), or null when cancelled. The
// callback gets BFFM_INITIALIZED (it may send BFFM_SETSELECTION with a path in lParam and
// wParam TRUE) and BFFM_SELCHANGED.
PLATFORMUI_EXPORT PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW lpbi);
inline PIDLIST_ABSOLUTE SHBrowseForFolder(LPBROWSEINFOW lpbi) { return SHBrowseForFolderW(lpbi); }
// The path of an item into a buffer of MAX_PATH characters; FALSE for a null item.
PLATFORMUI_EXPORT BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR pszPath);
inline BOOL SHGetPathFromIDList(PCIDLIST_ABSOLUTE pidl, LPWSTR pszPath) { return SHGetPathFromIDListW(pidl, pszPath); }
PLATFORMUI_EXPORT void ILFree(PIDLIST_ABSOLUTE pidl);
PLATFORMUI_EXPORT void CoTaskMemFree(LPVOID pv);

namespace platform::ui {

// The save-file and open-file questions of the core (AskSaveFileName, AskOpenFileName,
// AskOpenFileNames) through CFileDialog: the request's title, folder, filter, flags and name
// buffer. paths gets every chosen path in the dialog's order (one without OFN_ALLOWMULTISELECT)
// and is changed only when the answer is true.
PLATFORMUI_EXPORT bool AskWithFileDialog(BOOL open, const platform::FileDialogRequest& request,
                                         std::vector<CString>& paths);

}  // namespace platform::ui
