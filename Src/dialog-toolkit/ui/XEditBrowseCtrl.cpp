#include "dialog-toolkit/ui/XEditBrowseCtrl.h"

#include "dialog-toolkit/ui/FacettaLibrary.h"
#include "dialog-toolkit/ui/FacettaResources.h"
#include "dialog-toolkit/ui/internal/TextWidth.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/CLocale.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Icons.h"

#include <cwchar>
#include <filesystem>
#include <vector>

UINT WM_XEDITBROWSE_COMPLETED = ::RegisterWindowMessageW(L"WM_XEDITBROWSE_COMPLETED");

IMPLEMENT_DYNAMIC(CXEditBrowseCtrl, CMFCEditBrowseCtrl)

BEGIN_MESSAGE_MAP(CXEditBrowseCtrl, CMFCEditBrowseCtrl)
ON_WM_SIZE()
ON_MESSAGE(CXEditBrowseCtrl::kBrowseNow, OnBrowseNow)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kOpenMustExist = 0x1800;  // path and file must exist
constexpr DWORD kHideReadOnly = 0x4;
constexpr DWORD kSaveFlags = 0x8004;  // no read-only return, hide read-only
constexpr DWORD kOverwritePrompt = 0x2;
constexpr DWORD kMultiple = 0x80200;  // explorer style, multiple selection
constexpr DWORD kAlways = 0x2000008;  // keep the current folder, not in recent documents
constexpr size_t kSharedBufferSize = 64000;

// The file-name buffer all browse edits of the process share.
std::vector<wchar_t>& SharedBuffer() {
    static std::vector<wchar_t> buffer(kSharedBufferSize, L'\0');
    return buffer;
}

void CopyText(wchar_t (&target)[261], const wchar_t* text) {
    if (!text)
        return;
    std::wcsncpy(target, text, 260);
    target[260] = L'\0';
}

}  // namespace

CXEditBrowseCtrl::CXEditBrowseCtrl() = default;

CXEditBrowseCtrl::~CXEditBrowseCtrl() = default;

void CXEditBrowseCtrl::UseBrowseIcon() {
    EnableBrowseButton(TRUE);
    CSwitchResourceDefault resources(FacettaInstance());
    SetBrowseButtonImage(::LoadIconW(FacettaInstance(), MAKEINTRESOURCEW(IDI_FACETTA_BROWSE)));
}

void CXEditBrowseCtrl::PrepareFileOpenBrowser(const CString& filter, const wchar_t* defaultExtension,
                                              const wchar_t* initialFolder) {
    m_open = true;
    m_idName = false;
    m_filter = filter;
    CopyText(m_defaultExtension, defaultExtension);
    CopyText(m_initialFolder, initialFolder);
    UseBrowseIcon();
}

void CXEditBrowseCtrl::PrepareFileSaveAsBrowser(const CString& filter, const wchar_t* defaultExtension,
                                                const wchar_t* initialFolder) {
    m_open = false;
    m_idName = false;
    m_filter = filter;
    CopyText(m_defaultExtension, defaultExtension);
    CopyText(m_initialFolder, initialFolder);
    UseBrowseIcon();
}

void CXEditBrowseCtrl::SetDefaultFilename(const wchar_t* name) {
    m_defaultName[0] = L'\0';
    CopyText(m_defaultName, name);
}

void CXEditBrowseCtrl::SetInitialFolder(const wchar_t* folder) {
    m_initialFolder[0] = L'\0';
    CopyText(m_initialFolder, folder);
}

void CXEditBrowseCtrl::BrowseNow() {
    if (m_hWnd)
        PostMessage(kBrowseNow);
}

LRESULT CXEditBrowseCtrl::OnBrowseNow(WPARAM, LPARAM) {
    OnBrowse();
    return 0;
}

void CXEditBrowseCtrl::OnBrowse() {
    if (m_idName)
        BrowseIdName();
    else
        BrowseFile();
}

void CXEditBrowseCtrl::Completed() {
    CWnd* target = GetParent() ? GetParent() : GetOwner();
    if (target && target->m_hWnd)
        target->PostMessage(WM_XEDITBROWSE_COMPLETED, m_notifyTag, 0);
}

void CXEditBrowseCtrl::BrowseFile() {
    if (m_open)
        m_flags = m_mustExist ? kOpenMustExist : kHideReadOnly;
    else
        m_flags = kSaveFlags | (m_overwritePrompt ? kOverwritePrompt : 0);
    if (m_multiple)
        m_flags |= kMultiple;
    m_flags |= m_additionalFlags | kAlways;

    CFileDialog dialog(m_open ? TRUE : FALSE, m_defaultExtension[0] ? m_defaultExtension : nullptr,
                       m_defaultName[0] ? m_defaultName : nullptr, m_flags, m_filter, this, 0, TRUE);
    std::vector<wchar_t>& buffer = SharedBuffer();
    if (m_defaultName[0])
        std::wcsncpy(buffer.data(), m_defaultName, buffer.size() - 1);
    dialog.m_ofn.lpstrFile = buffer.data();
    dialog.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    if (!m_title.IsEmpty())
        dialog.m_ofn.lpstrTitle = m_title;
    dialog.m_ofn.lpstrInitialDir = m_initialFolder;
    const INT_PTR answer = dialog.DoModal();
    // The dialog may leave the user's number format behind.
    platform::NumbersTheCWay();
    if (answer != IDOK)
        return;
    SetWindowText(dialog.GetPathName());
    if (m_multiple) {
        m_chosen.RemoveAll();
        for (POSITION position = dialog.GetStartPosition(); position;) {
            const CString path = dialog.GetNextPathName(position);
            std::error_code error;
            if (!m_mustExist || std::filesystem::exists(platform::NativePath(path), error))
                m_chosen.AddTail(path);
        }
        if (m_chosen.IsEmpty())
            return;
    }
    Completed();
}

void CXEditBrowseCtrl::PrepareIdNameBrowser() {
    m_idName = true;
    m_heightFactor = 1.1f;
    EnableBrowseButton(TRUE);
    UpdateSelectionText();
}

void CXEditBrowseCtrl::PrepareLongIdNameBrowser() {
    PrepareIdNameBrowser();
    m_heightFactor = 2.1f;
}

void CXEditBrowseCtrl::BrowseIdName() {
    CRect window;
    GetWindowRect(&window);
    const int height = static_cast<int>(static_cast<float>(window.Width()) * m_heightFactor);
    m_dialog.m_initialRect = CRect(window.left, window.bottom, window.right, window.bottom + height);
    m_dialog.m_control.SetSelection(m_selection);
    if (m_dialog.DoModal() == IDOK) {
        m_changed = true;
        m_selection = m_dialog.m_control.TheSelection();
        UpdateSelectionText();
        Completed();
    }
}

void CXEditBrowseCtrl::UpdateSelectionText() {
    static const CString allText = [] {
        CString text;
        platform::LoadStringResource(FacettaInstance(), 13, text);
        return text;
    }();
    const std::map<int, CString>& map = m_dialog.m_control.TheMap();
    CString text;
    if (m_selection.empty() || map.empty()) {
        text = L"\u2015\u2015";
    } else if (m_selection.count(-1)) {
        text = allText;
    } else {
        CRect window;
        GetWindowRect(&window);
        const int room = window.Width() - 50;
        bool first = true;
        for (int id : m_selection) {
            const CString name = m_dialog.m_control.GetName(id);
            const CString candidate = first ? name : text + L", " + name;
            if (!first && facetta::TextWidth(*this, candidate) > room) {
                text += L", \u2026";
                break;
            }
            text = candidate;
            first = false;
        }
    }
    CString current;
    GetWindowText(current);
    if (current != text)
        SetWindowText(text);
}

void CXEditBrowseCtrl::OnSize(UINT type, int cx, int cy) {
    CMFCEditBrowseCtrl::OnSize(type, cx, cy);
    if (m_idName)
        UpdateSelectionText();
}
