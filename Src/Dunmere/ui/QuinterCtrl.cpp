// The key-part selector and the key dialog.

#include "Dunmere/ui/QuinterCtrl.h"

#include "Dunmere/DunmereLibrary.h"

#include "Dunmere/ui/internal/ClavisRows.h"
#include "Dunmere/ui/DunmereControlsLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

UINT WM_QUINTERCTRL_SELCHANGED = ::RegisterWindowMessageW(L"WM_QUINTERCTRL_SELCHANGED");

namespace {

constexpr UINT kSectionText = 7;
constexpr UINT kValueText = 8;
constexpr UINT kIdText = 10;
constexpr int kExtraRowData = 100;
constexpr COLORREF kExtraText = RGB(100, 100, 100);
constexpr COLORREF kExtraBack = RGB(230, 235, 255);

const DialogTemplate kKeyDialog{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    0,
    168,
    110,
    MAKEINTRESOURCEW(3002),
    L"MS Shell Dlg",
    8,
    {
        {WC_LISTVIEW, CQuinterDialog::kSelectorId, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 154,
         77},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(1), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 111, 89, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(2), WS_TABSTOP | WS_VISIBLE, 7, 89, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_keyDialog(CQuinterDialog::kTemplateId, kKeyDialog);

}  // namespace

// ---- CQuinterCtrl ----

IMPLEMENT_DYNCREATE(CQuinterCtrl, CXListCtrl)

CQuinterCtrl::CQuinterCtrl() {
    m_visible.set();
    m_extraIds.fill(-1);
}

CQuinterCtrl::~CQuinterCtrl() {
    // The value cells point into the lists: the window goes first.
    if (IsWindow())
        DestroyWindow();
}

void CQuinterCtrl::PreSubclassWindow() {
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    InsertColumn(0, DunmereLoadString(kSectionText), LVCFMT_LEFT, 90);
    InsertColumn(1, DunmereLoadString(kValueText), LVCFMT_LEFT, 90);
    m_showIds = CQtParamInstance::ShowIdsInDialogs();
    if (m_showIds)
        InsertColumn(2, DunmereLoadString(kIdText), LVCFMT_RIGHT, 35);
    CXListCtrl::PreSubclassWindow();
}

int CQuinterCtrl::get_row_from_qEntry(unsigned part) const {
    int row = static_cast<int>(part);
    for (unsigned p = 0; p < part; ++p)
        row -= m_visible.test(p) ? 0 : 1;
    return row;
}

int CQuinterCtrl::get_qEntry_from_row(int row) const {
    int visible = 0;
    for (unsigned part = 0; part < 6; ++part) {
        if (!m_visible.test(part))
            continue;
        if (visible == row)
            return static_cast<int>(part);
        ++visible;
    }
    return -1;
}

void CQuinterCtrl::add_extra_row(const CString& name, const CString& value, unsigned int slot, int id) {
    if (slot > 5)
        return;
    m_extraNames[slot] = name;
    m_extraValues[slot] = value;
    m_extraIds[slot] = id;
}

void CQuinterCtrl::fill(const CClavis& key) {
    m_StateCallback = [this](int row, int column) { control_modified_callback(row, column); };
    DeleteAllItems();
    if (m_nilText.IsEmpty())
        m_nilText = m_noneIsAny ? L"(*)" : L"\u2014";

    for (unsigned part = 0; part < 6; ++part) {
        if (!m_visible.test(part))
            continue;
        const int row = AddItem(Clavis::ElementName(static_cast<Clavis::qOrder>(part), 1));
        SetItemText(row, 1, L"");
    }
    set_quinter_combo(key, Clavis::qMode);
    const int instrument = set_quinter_combo(key, Clavis::qInstrument);
    set_quinter_combo(key, Clavis::qChannel);
    set_quinter_combo(key, Clavis::qLocation);
    set_instrumentparam_combo(instrument, key[Clavis::qParameter]);
    set_quinter_combo(key, Clavis::qSensor);

    for (unsigned slot = 0; slot < 6; ++slot) {
        if (m_extraNames[slot].IsEmpty())
            continue;
        const int row = AddItem(m_extraNames[slot], nullptr, kExtraRowData + static_cast<int>(slot));
        SetItemText(row, 1, m_extraValues[slot]);
        if (m_showIds)
            SetItemText(row, 2, m_extraIds[slot]);
        SetRowColors(row, kExtraText, kExtraBack);
    }
    AutosizeColumnWidth(-1);
}

void CQuinterCtrl::AttachList(unsigned part, int selection) {
    const int row = get_row_from_qEntry(part);
    SetComboBox(row, 1, &m_lists[part], selection, -1);
    if (m_showIds)
        SetItemText(row, 2, GetItemData(row));
    SetEnabled(row, !m_readOnly.test(part));
}

int CQuinterCtrl::set_quinter_combo(const CClavis& key, unsigned part) {
    if (!m_visible.test(part))
        return -1;
    std::map<int, CString>& list = m_lists[part];
    list.clear();
    list.emplace(-1, m_nilText);
    const int row = get_row_from_qEntry(part);
    SetItemData(row, -1);

    const int wanted = key[part];
    int selection = -1;
    const CQtParamInstance instance;
    for (const auto& [id, name] : clavis_rows::Admitted(instance, part, 0, m_hideVirtualModes)) {
        list.emplace(id, name);
        if (id == wanted)
            selection = id;
    }
    if (wanted != -1 && selection != wanted) {
        list.emplace(wanted, clavis_rows::UnknownIdText(part, wanted));
        selection = wanted;
    }
    SetItemData(row, selection);
    AttachList(part, selection);
    return selection;
}

void CQuinterCtrl::set_instrumentparam_combo(int instrument, int parameter) {
    if (!m_visible.test(Clavis::qParameter))
        return;
    std::map<int, CString>& list = m_lists[Clavis::qParameter];
    list.clear();
    list.emplace(-1, m_nilText);
    const int row = get_row_from_qEntry(Clavis::qParameter);
    SetItemData(row, -1);

    int selection = -1;
    if (instrument != -1) {
        const CQtParamInstance instance;
        for (const auto& [id, name] : clavis_rows::ParametersOf(instance, instrument)) {
            list.emplace(id, name);
            if (id == parameter)
                selection = id;
        }
        if (parameter != -1 && selection != parameter) {
            list.emplace(parameter, clavis_rows::UnknownIdText(Clavis::qParameter, parameter));
            selection = parameter;
        }
    }
    SetItemData(row, selection);
    AttachList(Clavis::qParameter, selection);
}

void CQuinterCtrl::control_modified_callback(int row, int column) {
    if (column != 1)
        return;
    const int part = get_qEntry_from_row(row);
    if (part < 0)
        return;
    const int id = GetComboCurSel(row, 1);
    if (part == Clavis::qInstrument)
        set_instrumentparam_combo(id, -1);
    SetItemData(row, id);
    if (m_showIds)
        SetItemText(row, 2, id);

    CWnd* target = GetParent();
    if (target == nullptr)
        target = GetOwner();
    if (target == nullptr || !target->IsWindow())
        return;
    target->PostMessage(WM_QUINTERCTRL_SELCHANGED, static_cast<WPARAM>(part), static_cast<LPARAM>(id));
    if (m_changeMessage != 0)
        target->PostMessage(m_changeMessage, static_cast<WPARAM>(part), static_cast<LPARAM>(id));
}

CClavis CQuinterCtrl::retrieve() const {
    CClavis key;
    for (unsigned part = 0; part < 6; ++part) {
        const int row = get_row_from_qEntry(part);
        if (m_visible.test(part) && row < GetItemCount())
            key[part] = GetItemData(row);
    }
    return key;
}

// ---- CQuinterDialog ----

IMPLEMENT_DYNAMIC(CQuinterDialog, CDialog3d)

BEGIN_MESSAGE_MAP(CQuinterDialog, CDialog3d)
ON_BN_CLICKED(IDOK, OnBnClickedOk)
ON_BN_CLICKED(IDCANCEL, OnBnClickedCancel)
END_MESSAGE_MAP()

CQuinterDialog::CQuinterDialog(CWnd* parent) : CDialog3d(DunmereControlsDLL, kTemplateId, parent) {}

CQuinterDialog::~CQuinterDialog() {
    if (IsWindow())
        DestroyWindow();
}

void CQuinterDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, kSelectorId, m_selector);
}

void CQuinterDialog::Display(const CClavis& key) {
    if (m_open)
        return;
    m_open = true;
    if (!DisplayDialog()) {
        m_open = false;
        return;
    }
    m_selector.fill(key);
}

void CQuinterDialog::Close() {
    m_open = false;
    DestroyWindow();
}

void CQuinterDialog::OnBnClickedOk() {
    const CClavis key = m_selector.retrieve();
    if (m_okCallback)
        m_okCallback(key);
    Close();
}

void CQuinterDialog::OnBnClickedCancel() { Close(); }
