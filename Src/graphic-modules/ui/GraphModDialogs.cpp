/*
 * Holds three modal dialogs that let the user create or delete a sub-module, name a new module, or
 * pick a module to duplicate. Their templates are built in code and registered under the dialogs'
 * ids during static initialisation. OnInitDialog fills the lists, OnCommand follows the selection,
 * and OnOK checks it, stores the result for the caller and ends the dialog. The dialogs change no
 * module themselves. List positions serve as indexes into parallel vectors, so lists and vectors
 * must be filled in the same order.
 */
#include "graphic-modules/ui/GraphModDialogs.h"

#include "graphic-modules/GTextBox.h"
#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Beep.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/Window.h"

namespace {

using Create = CNewGraphModDlg;
using Create2 = CNewGraphModDlg2;
using Duplicate = CGraphmodUebernehmenDialog;
// CBS_SORT must stay out of this style: the code uses the position of a selected entry as an index
// into m_types, and sorting would pair it with another type.
constexpr DWORD kModuleList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kModuleEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kModuleOk = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kModuleCancel = WS_TABSTOP | WS_VISIBLE;
// Shared by the labels and the group box, so they cannot be told apart by id. A control that code
// has to fill or enable needs an id of its own.
constexpr UINT kModuleLabel = 0xFFFF;

// The title box is the one combo box here with an edit field (CBS_DROPDOWN): create mode reads a
// typed title from it, delete mode a pick from its list. The heights 60 and 100 of the combo boxes
// include the opened list.
const DialogTemplate kCreateTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    230,
    124,
    MAKEINTRESOURCEW(41067),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_COMBOBOX, Create::IdMode, L"", kModuleList, 7, 7, 216, 60},
        {WC_BUTTON, kModuleLabel, MAKEINTRESOURCEW(41068), BS_GROUPBOX | WS_VISIBLE, 7, 24, 216, 74},
        {WC_STATIC, kModuleLabel, MAKEINTRESOURCEW(41069), WS_VISIBLE, 14, 38, 60, 10},
        {WC_COMBOBOX, Create::IdType, L"", kModuleList, 78, 36, 138, 100},
        {WC_STATIC, kModuleLabel, MAKEINTRESOURCEW(41070), WS_VISIBLE, 14, 56, 60, 10},
        {WC_COMBOBOX, Create::IdTitle, L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 78,
         54, 138, 100},
        {WC_STATIC, kModuleLabel, MAKEINTRESOURCEW(41071), WS_VISIBLE, 14, 76, 60, 10},
        {WC_EDIT, Create::IdBitmap, L"", kModuleEdit | ES_NUMBER, 78, 74, 40, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41015), kModuleOk, 115, 104, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41016), kModuleCancel, 173, 104, 50, 14},
    }};
// Statics of one file are initialised in the order of their definitions, so the template has to
// stand above its registration.
const platform::ui::DialogTemplateRegistration g_createTemplate(Create::kTemplateId, kCreateTemplate);

const DialogTemplate kCreate2Template{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    210,
    84,
    MAKEINTRESOURCEW(41072),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kModuleLabel, MAKEINTRESOURCEW(41073), WS_VISIBLE, 7, 9, 56, 10},
        {WC_COMBOBOX, Create2::IdType, L"", kModuleList, 66, 7, 137, 100},
        {WC_STATIC, kModuleLabel, MAKEINTRESOURCEW(41074), WS_VISIBLE, 7, 27, 56, 10},
        {WC_EDIT, Create2::IdName, L"", kModuleEdit, 66, 25, 137, 12},
        {WC_STATIC, kModuleLabel, MAKEINTRESOURCEW(41075), WS_VISIBLE, 7, 45, 56, 10},
        {WC_EDIT, Create2::IdIcon, L"", kModuleEdit | ES_NUMBER, 66, 43, 40, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41015), kModuleOk, 95, 64, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41016), kModuleCancel, 153, 64, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_create2Template(Create2::kTemplateId, kCreate2Template);

// TVS_SHOWSELALWAYS keeps the picked module marked in the tree when the focus moves to a button.
const DialogTemplate kDuplicateTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    220,
    200,
    MAKEINTRESOURCEW(41076),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kModuleLabel, MAKEINTRESOURCEW(41077), WS_VISIBLE, 7, 7, 206, 18},
        {WC_STATIC, kModuleLabel, MAKEINTRESOURCEW(41078), WS_VISIBLE, 7, 28, 206, 10},
        {WC_TREEVIEW, Duplicate::IdTree, L"",
         WS_BORDER | WS_TABSTOP | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 7,
         40, 206, 134},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41015), kModuleOk, 105, 180, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41016), kModuleCancel, 163, 180, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_duplicateTemplate(Duplicate::kTemplateId, kDuplicateTemplate);

CString ModuleNumberText(int value) {
    CString text;
    text.Format(L"%d", value);
    return text;
}

// The cast is unchecked, so the id must belong to a combo box. Callers test the result for null in
// case the dialog has no such control.
CComboBox* ModuleCombo(CWnd& dialog, int id) { return static_cast<CComboBox*>(dialog.GetDlgItem(id)); }

void EnableControl(CWnd& dialog, int id, bool on) {
    if (CWnd* control = dialog.GetDlgItem(id))
        control->EnableWindow(on ? TRUE : FALSE);
}

// Whether the module's class is, or derives from, the class of that name (also for classes
// this library does not hold).
bool IsKindOfName(CGraphMod const& module, char const* name) {
    // Climbs from the module's own class through its bases until there is none left. A class
    // derived from CGTabelle thus matches "CGTabelle" on a later step, without this file needing
    // the class's definition.
    for (CRuntimeClass const* type = module.GetRuntimeClass(); type != nullptr; type = type->m_pBaseClass)
        if (type->m_lpszClassName != nullptr && CString(type->m_lpszClassName) == CString(name))
            return true;
    return false;
}

}  // namespace

// ---- Create/delete dialog ----

CNewGraphModDlg::CNewGraphModDlg(CGraphMod& parent, orbelle::CreateDeleteChoice& choice, CWnd* owner)
    : CDialog3d(OrbelleUiDLL, kTemplateId, owner), m_parent(parent), m_choice(choice) {}

BOOL CNewGraphModDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    if (CComboBox* mode = ModuleCombo(*this, IdMode)) {
        mode->ResetContent();
        mode->AddString(OrbelleLoadString(orbelle_text::CreateSubModuleMode));
        mode->AddString(OrbelleLoadString(orbelle_text::DeleteSubModuleMode));
        // The order of the two entries is fixed by EnterMode, which takes the position as the
        // mode: 0 creates, 1 deletes. SetCurSel sends no CBN_SELCHANGE, so EnterMode(1) is called
        // below to match the selection.
        mode->SetCurSel(1);
    }
    if (CComboBox* title = ModuleCombo(*this, IdTitle))
        title->LimitText(kMaxTitle);
    // Fetched once and kept for each later switch to create mode, which fills the type list from
    // it.
    m_types = m_parent.GraphModList(kMaxTypes);
    EnterMode(1);
    return TRUE;
}

void CNewGraphModDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdBitmap, m_bitmapId);
    // For a number outside 0 to 128, such as 129, UpdateData(TRUE) returns false in OnOK and the
    // dialog stays open.
    DDV_MinMaxInt(pDX, m_bitmapId, 0, 128);
}

void CNewGraphModDlg::EnterMode(int mode) {
    // Anything but 0 counts as delete, also the CB_ERR (-1) that GetCurSel gives when nothing is
    // selected.
    m_mode = mode == 0 ? 0 : 1;
    bool const create = m_mode == 0;
    EnableControl(*this, IdType, create);
    EnableControl(*this, IdBitmap, create);
    SetDlgItemText(IDOK, OrbelleLoadString(create ? orbelle_text::CreateButton : orbelle_text::Delete));
    CComboBox* title = ModuleCombo(*this, IdTitle);
    CComboBox* type = ModuleCombo(*this, IdType);
    if (title == nullptr || type == nullptr)
        return;
    // Forgets what was chosen in the other mode, so that a name picked for deletion cannot go out
    // with a new module. The list and m_names are cleared together because entry i of the list
    // belongs to m_names[i].
    title->ResetContent();
    title->SetWindowText(L"");
    m_names.clear();
    m_chosenName.Empty();
    m_className.Empty();
    if (!create) {
        for (CGraphMod* sub : m_parent.GraphSubModules()) {
            // Modules whose Loeschbar() is 0 are left out, and the list stops growing at kMaxTypes
            // entries.
            if (sub->Loeschbar() == 0 || static_cast<int>(m_names.size()) >= kMaxTypes)
                continue;
            // The user sees UserIfName, while the caller gets Name from the same position in
            // m_names. Both are added in one pass to keep the positions equal.
            title->AddString(sub->UserIfName());
            m_names.push_back(sub->Name());
        }
        // With nothing to delete, the title box and OK are switched off and m_chosenName stays
        // empty, which OnOK refuses as well.
        EnableControl(*this, IdTitle, !m_names.empty());
        EnableControl(*this, IDOK, !m_names.empty());
        if (!m_names.empty()) {
            title->SetCurSel(0);
            m_chosenName = m_names[0];
        }
        return;
    }
    EnableControl(*this, IdTitle, true);
    type->ResetContent();
    for (CGraphMod::GraphModType const& entry : m_types)
        type->AddString(entry.displayName);
    // Without types nothing can be created: the type list and OK are switched off, while the mode
    // list stays usable for going back to delete.
    if (m_types.empty()) {
        EnableControl(*this, IdType, false);
        EnableControl(*this, IDOK, false);
        AfxMessageBox(OrbelleLoadString(orbelle_text::NoGraphModList), MB_OK | MB_ICONERROR);
        return;
    }
    EnableControl(*this, IDOK, true);
    // Selecting by code sends no notification, so TypeChosen is called to fill in the title, the
    // bitmap number and the class name.
    type->SetCurSel(0);
    TypeChosen();
}

void CNewGraphModDlg::TypeChosen() {
    CComboBox* type = ModuleCombo(*this, IdType);
    int const index = type != nullptr ? type->GetCurSel() : CB_ERR;
    if (index < 0 || index >= static_cast<int>(m_types.size()))
        return;
    CGraphMod::GraphModType const& entry = m_types[static_cast<size_t>(index)];
    // Picking another type replaces a title that was already typed. The cut is needed because a
    // limit set by LimitText restrains typing, not text set by code.
    SetDlgItemText(IdTitle, entry.displayName.Left(kMaxTitle));
    m_bitmapId = entry.bitmapId;
    // The box has to follow m_bitmapId: UpdateData in OnOK reads the number back from it, so a
    // number the user types there replaces the type's own.
    SetDlgItemText(IdBitmap, ModuleNumberText(entry.bitmapId));
    if (CWnd* title = GetDlgItem(IdTitle))
        GotoDlgCtrl(title);
    m_className = entry.className;
    // Drops the first letter of the class name: "CGBmp" gives the name "GBmp".
    m_chosenName = entry.className.Mid(1);
}

void CNewGraphModDlg::TitleChosen() {
    CComboBox* title = ModuleCombo(*this, IdTitle);
    int const index = title != nullptr ? title->GetCurSel() : CB_ERR;
    // An index outside m_names, such as CB_ERR, leaves the earlier choice in place.
    if (index >= 0 && index < static_cast<int>(m_names.size()))
        m_chosenName = m_names[static_cast<size_t>(index)];
}

void CNewGraphModDlg::TitleTyped() {
    CComboBox* title = ModuleCombo(*this, IdTitle);
    if (title == nullptr || m_names.empty())
        return;
    CString typed;
    title->GetWindowText(typed);
    // Picks the first entry that begins with the typed text, ignoring case, or entry 0 when there
    // is none. With "Curve" and "Table" in the list, "ta" selects "Table" and "x" selects "Curve",
    // so m_chosenName stays the name of a listed module.
    if (title->SelectString(-1, typed) == CB_ERR)
        title->SetCurSel(0);
    TitleChosen();
}

void CNewGraphModDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // Mode and name are stored before the checks below, so the caller may use m_choice only after
    // the dialog has ended with IDOK.
    m_choice.mode = m_mode;
    m_choice.name = m_chosenName;
    if (m_mode == 0) {
        // An empty class name means that no type was chosen, and the dialog stays open. An empty
        // title, in contrast, is passed on.
        if (m_className.IsEmpty())
            return;
        CString title;
        GetDlgItemText(IdTitle, title);
        m_choice.className = m_className;
        m_choice.title = title.Left(kMaxTitle);
        m_choice.bitmapId = m_bitmapId;
    } else if (m_chosenName.IsEmpty()) {
        return;
    }
    EndDialog(IDOK);
}

BOOL CNewGraphModDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    UINT const code = HIWORD(wParam);
    if (id == IdMode && code == CBN_SELCHANGE) {
        if (CComboBox* mode = ModuleCombo(*this, IdMode))
            EnterMode(mode->GetCurSel());
        return TRUE;
    }
    if (id == IdType && code == CBN_SELCHANGE) {
        TypeChosen();
        return TRUE;
    }
    // The title box is followed in delete mode alone; in create mode its text is free and OnOK
    // reads it. TitleTyped changes the box by code, which sends no CBN_EDITCHANGE, so it does not
    // call itself again.
    if (id == IdTitle && m_mode == 1 && code == CBN_SELCHANGE) {
        TitleChosen();
        return TRUE;
    }
    if (id == IdTitle && m_mode == 1 && code == CBN_EDITCHANGE) {
        TitleTyped();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// ---- New-module dialog ----

CNewGraphModDlg2::CNewGraphModDlg2(CGraphMod& parent, orbelle::NewModuleChoice& choice, CWnd* owner)
    : CDialog3d(OrbelleUiDLL, kTemplateId, owner), m_choice(choice), m_types(parent.GraphModList(kMaxTypes)) {}

BOOL CNewGraphModDlg2::OnInitDialog() {
    CDialog3d::OnInitDialog();
    CComboBox* type = ModuleCombo(*this, IdType);
    if (type == nullptr)
        return TRUE;
    type->ResetContent();
    for (CGraphMod::GraphModType const& entry : m_types)
        type->AddString(entry.displayName);
    // With no types the list stays empty, GetCurSel gives CB_ERR, and OnOK returns without closing
    // the dialog.
    if (!m_types.empty()) {
        type->SetCurSel(0);
        TypeChosen();
    }
    return TRUE;
}

void CNewGraphModDlg2::TypeChosen() {
    CComboBox* type = ModuleCombo(*this, IdType);
    int const index = type != nullptr ? type->GetCurSel() : CB_ERR;
    if (index < 0 || index >= static_cast<int>(m_types.size()))
        return;
    SetDlgItemText(IdIcon, ModuleNumberText(m_types[static_cast<size_t>(index)].bitmapId));
    if (CWnd* name = GetDlgItem(IdName))
        GotoDlgCtrl(name);
}

void CNewGraphModDlg2::OnOK() {
    CString name;
    GetDlgItemText(IdName, name);
    // The name is checked first, with a message; a missing type just keeps the dialog open.
    // m_choice is written after both checks, so a refused OK leaves it as it was.
    if (name.IsEmpty()) {
        AfxMessageBox(OrbelleLoadString(orbelle_text::ModuleNeedsName), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CComboBox* type = ModuleCombo(*this, IdType);
    int const index = type != nullptr ? type->GetCurSel() : CB_ERR;
    if (index < 0 || index >= static_cast<int>(m_types.size()))
        return;
    // The icon box is shown; the list's bitmap is the one taken.
    m_choice.className = m_types[static_cast<size_t>(index)].className;
    m_choice.bitmapId = m_types[static_cast<size_t>(index)].bitmapId;
    m_choice.name = name;
    EndDialog(IDOK);
}

BOOL CNewGraphModDlg2::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdType && HIWORD(wParam) == CBN_SELCHANGE) {
        TypeChosen();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// ---- Duplicate dialog ----

CGraphmodUebernehmenDialog::CGraphmodUebernehmenDialog(std::vector<CGOutputWndContainer*> const& pages, CWnd* owner)
    : CDialog3d(OrbelleUiDLL, kTemplateId, owner), m_pages(pages) {}

int CGraphmodUebernehmenDialog::ImageOf(CGraphMod& module) {
    CString const type = module.ModuleName();
    // The first match wins, so the order matters: a table that also supports data source 4 gets 6
    // and not 8. The dynamic_cast and IsKindOfName also accept derived classes, whereas the
    // comparisons with type need the exact module name. The results run from 2 to 10, with 2 for a
    // module that fits no test.
    if (dynamic_cast<CGTextBox*>(&module) != nullptr)
        return 3;
    if (IsKindOfName(module, "CGSigCurvePlot"))
        return 4;
    if (IsKindOfName(module, "CGTabelle"))
        return 6;
    if (IsKindOfName(module, "CGMultiValueDisplay"))
        return 7;
    if (type == L"CGBmp" || type == L"CGWmf")
        return 10;
    if (type == L"CGSpektrogramm")
        return 5;
    if (type == L"CGSigNDPlot")
        return 9;
    if (module.SupportsDataSource(4) != 0)
        return 8;
    return 2;
}

namespace {

void AddModules(CTreeCtrl& tree, CGraphMod& parent, HTREEITEM item) {
    for (CGraphMod* sub : parent.GraphSubModules()) {
        int const image = CGraphmodUebernehmenDialog::ImageOf(*sub);
        // The image of a selected item lies 9 behind its normal one: a text box uses 3 and, when
        // selected, 12. The largest index is thus 10 + 9 = 19.
        HTREEITEM const child = tree.InsertItem(sub->UserIfName(), image, image + 9, item);
        // The item holds a plain pointer that OnOK hands back, so the modules must not be deleted
        // while the dialog is open.
        tree.SetItemData(child, reinterpret_cast<DWORD_PTR>(sub));
        // Goes down into the sub-modules before the next sibling, so the tree mirrors the nesting
        // to any depth.
        AddModules(tree, *sub, child);
    }
}

}  // namespace

BOOL CGraphmodUebernehmenDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(IdTree));
    if (tree == nullptr)
        return TRUE;
    // The images of the module types come from the application's resources.
    if (m_images.GetSafeHandle() == nullptr) {
        m_images.Create(15, 15, ILC_COLOR8 | ILC_MASK, 21, 5);
        m_images.SetBkColor(GetSysColor(COLOR_WINDOW));
    }
    // The tree control does not take over the image list, which is why it is a member that lasts
    // as long as the dialog.
    tree->SetImageList(&m_images, TVSIL_NORMAL);
    tree->DeleteAllItems();
    for (CGOutputWndContainer* page : m_pages) {
        HTREEITEM const item = tree->InsertItem(page->LayoutName(), 1, 10);
        // Data 0 marks a page, which OnOK treats like no selection: pages group the modules but
        // cannot be chosen.
        tree->SetItemData(item, 0);
        AddModules(*tree, *page, item);
        // Has to come after AddModules, because an item without children cannot be expanded.
        // Deeper levels stay folded.
        tree->Expand(item, TVE_EXPAND);
    }
    return TRUE;
}

void CGraphmodUebernehmenDialog::OnOK() {
    auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(IdTree));
    HTREEITEM const item = tree != nullptr ? tree->GetSelectedItem() : nullptr;
    auto* module = item != nullptr ? reinterpret_cast<CGraphMod*>(tree->GetItemData(item)) : nullptr;
    // Null covers a missing tree, no selection and a selected page. In each case the dialog beeps,
    // stays open and leaves chosen unchanged.
    if (module == nullptr) {
        MessageBeep(MB_ICONERROR);
        return;
    }
    chosen = module;
    EndDialog(IDOK);
}
