/*
 * Shows a small dialog with an icon and a version line that holds the compile date. The dialog is
 * built from a template kept in memory, which both the modal and the modeless path use;
 * OnInitDialog then supplies the icon and the version text. The icon handle belongs to the object
 * and lives until its destructor.
 */
#include "limit-editor/ui/AboutDlg.h"

#include "limit-editor/ui/KestrimResources.h"
#include "limit-editor/ui/KestrimUiStrings.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/LibraryStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Static.h"

namespace {

const DialogTemplate kAboutTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
    0,
    0,
    0,
    210,
    62,
    MAKEINTRESOURCEW(kestrimui::kAboutCaption),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, CAboutDlg::IdIcon, L"", WS_VISIBLE | SS_ICON, 11, 10, 21, 20},
        {WC_STATIC, CAboutDlg::IdProgram, MAKEINTRESOURCEW(kestrimui::kAboutProgram),
         WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 40, 10, 163, 18},
        {WC_STATIC, CAboutDlg::IdVersion, L"", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 40, 30, 163, 8},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52000), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON | WS_GROUP, 153, 42, 50,
         14},
    }};
const platform::ui::DialogTemplateRegistration g_aboutTemplate(CAboutDlg::IDD, kAboutTemplate);

}  // namespace

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD, parent) {}

CAboutDlg::~CAboutDlg() {
    // LoadImageW without LR_SHARED gives a handle that its owner must destroy. It is null if the
    // dialog was not opened or the load failed.
    if (m_icon != nullptr)
        ::DestroyIcon(m_icon);
}

INT_PTR CAboutDlg::DoModal() {
    InitModalIndirect(&kAboutTemplate, m_pParentWnd);
    return CDialog::DoModal();
}

BOOL CAboutDlg::CreateModeless(CWnd* parent) { return CreateIndirect(kAboutTemplate, parent); }

CString CAboutDlg::BuildDate() {
    // __DATE__ pads a day below 10 with a blank: "Jan  1 2019".
    CString date(__DATE__);
    // Replace returns the number of replacements, so the loop ends on the first pass that finds no
    // double blank.
    while (date.Replace(L"  ", L" ") > 0) {
    }
    return date;
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The icon is this library's resource.
    static const int anchor = 0;
    // The address of a static in this module leads to the module that holds the icon, which need
    // not be the executable. The null check keeps one handle when the same object is opened again.
    if (m_icon == nullptr)
        m_icon = static_cast<HICON>(::LoadImageW(platform::ModuleFromAddress(&anchor),
                                                 MAKEINTRESOURCE(kestrimui::IDR_MAINFRAME), IMAGE_ICON, 32, 32, 0));
    if (auto* icon = static_cast<CStatic*>(GetDlgItem(IdIcon)))
        icon->SetIcon(m_icon);
    CString version;
    version.Format(platform::LoadLibraryString(kestrimui::kAboutVersion).GetString(), BuildDate().GetString());
    SetDlgItemText(IdVersion, version);
    return TRUE;
}
