/*
 * Shows the ratio unit of a CParamDbArchivator on a property page: a checkbox list of locations
 * with two figures each, a key and a reciprocal box. The page registers itself as the unit's view
 * once its controls are filled and withdraws when its window or object goes. Ticks and the
 * reciprocal box change the unit at once, while the edited key reaches it in OnApply, which then
 * has the sheet save the module's settings. The sheet owns the page; module and unit must outlive
 * both.
 */
#include "evaluation/ui/ParamDbArchivatorDlg.h"

#include "evaluation/VerdanLibrary.h"
#include "evaluation/VerdanStrings.h"
#include "evaluation/ui/VerdanUiLibrary.h"
#include "evaluation/ui/internal/UiTexts.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

// Texts of the page in the window library's string table.
constexpr UINT kCaption = 20300;
constexpr UINT kHeading = 20301;
constexpr UINT kKeyLabel = 20302;
constexpr UINT kReciprocal = 20303;
constexpr UINT kStatic = 0xFFFF;
// Mode and location of the key are set per figure.
constexpr unsigned long kFixedParts = 0b001001;

using R = CParamDbArchivatorPPRatios;
const DialogTemplate kRatiosTemplate{
    WS_CHILD | DS_CONTROL,
    0,
    0,
    0,
    300,
    190,
    MAKEINTRESOURCEW(kCaption),
    nullptr,
    0,
    {
        {WC_STATIC, kStatic, MAKEINTRESOURCEW(kHeading), WS_VISIBLE, 7, 7, 286, 18},
        {WC_LISTVIEW, R::IdLocations, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 28,
         150, 155},
        {WC_STATIC, kStatic, MAKEINTRESOURCEW(kKeyLabel), WS_VISIBLE, 163, 28, 130, 8},
        {WC_LISTVIEW, R::IdKey, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 163, 39, 130, 110},
        {WC_BUTTON, R::IdReciprocal, MAKEINTRESOURCEW(kReciprocal), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 163, 155,
         130, 10},
    }};
const platform::ui::DialogTemplateRegistration g_ratiosTemplate(R::IDD, kRatiosTemplate);

// Pads to six characters with three decimals, so 1.5 becomes " 1.500"; longer numbers widen the
// text and are not cut.
CString Figure(float value) {
    CString text;
    text.Format(L"%6.3f", static_cast<double>(value));
    return text;
}

using verdan_ui::UiText;

}  // namespace

// ---- CParamDbArchivatorPPBase ----

CParamDbArchivatorPPBase::CParamDbArchivatorPPBase(CParamDbArchivatorDlg& sheet, UINT templateId, CString const& title)
    : CPropertyPage3d(VerdanUiDLL, templateId, title), m_sheet(sheet) {}

// ---- CParamDbArchivatorPPRatios ----

BEGIN_MESSAGE_MAP(CParamDbArchivatorPPRatios, CParamDbArchivatorPPBase)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CParamDbArchivatorPPRatios::CParamDbArchivatorPPRatios(CParamDbArchivatorDlg& sheet, CParamDbArchivatorRatios& unit)
    : CParamDbArchivatorPPBase(sheet, IDD, UiText(kCaption)), m_unit(unit) {}

CParamDbArchivatorPPRatios::~CParamDbArchivatorPPRatios() {
    // Clears the link only if it still points here, so a view set by another page is left alone.
    if (m_unit.View() == this)
        m_unit.SetView(nullptr);
}

void CParamDbArchivatorPPRatios::DoDataExchange(CDataExchange* pDX) {
    CParamDbArchivatorPPBase::DoDataExchange(pDX);
    DDX_Control(pDX, IdLocations, m_list);
    DDX_Control(pDX, IdKey, m_keyControl);
    DDX_Check(pDX, IdReciprocal, m_reciprocal);
}

BOOL CParamDbArchivatorPPRatios::OnInitDialog() {
    // Read before the base call, whose data exchange sets the box from this member.
    m_reciprocal = m_unit.Reciprocal();
    CParamDbArchivatorPPBase::OnInitDialog();
    m_list.SetWithCheckboxes();
    m_list.InsertColumn(0, Clavis::LocationName(), LVCFMT_LEFT, 160);
    m_list.InsertColumn(1, platform::LoadLibraryString(VerdanInstance(), verdan_text::ColumnRatio), LVCFMT_LEFT, 100);
    m_list.InsertColumn(2, platform::LoadLibraryString(VerdanInstance(), verdan_text::ColumnBaseOrder), LVCFMT_LEFT,
                        100);
    // Replaces the widths given above. The list is still empty, so the headings decide the width,
    // not the rows.
    for (int column = 0; column < 3; ++column)
        m_list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    FillList();
    // Bits 0 and 3 are set, which locks mode and location and leaves the other four parts to the
    // user.
    m_keyControl.set_readonly_mask(std::bitset<6>(kFixedParts));
    m_keyControl.fill(m_unit.Key());
    // Set last, so that a call through the view finds the controls attached and filled.
    m_unit.SetView(this);
    return TRUE;
}

void CParamDbArchivatorPPRatios::OnDestroy() {
    if (m_unit.View() == this)
        m_unit.SetView(nullptr);
    CParamDbArchivatorPPBase::OnDestroy();
}

void CParamDbArchivatorPPRatios::FillList() {
    m_list.DeleteAllItems();
    m_list.SetRedraw(FALSE);
    for (CParamDbArchivatorRatios::Row const& row : m_unit.Rows()) {
        // The location goes in as item data; ShowStep and OnCheckboxClicked identify a row by it
        // and not by its position.
        int const index = m_list.InsertItem(m_list.GetItemCount(), row.name, nullptr, row.location);
        m_list.SetCheckbox(index, 0, m_unit.Locations().count(row.location) != 0 ? 1 : 0);
        m_list.SetItemText(index, 1, kNoFigure);
        m_list.SetItemText(index, 2, kNoFigure);
    }
    m_list.SetRedraw(TRUE);
}

void CParamDbArchivatorPPRatios::Refill() {
    // Without a window there are no controls to fill; OnInitDialog reads the unit's state when one
    // is created.
    if (GetSafeHwnd() == nullptr)
        return;
    FillList();
    m_keyControl.fill(m_unit.Key());
}

void CParamDbArchivatorPPRatios::ShowStep(int step) {
    if (GetSafeHwnd() == nullptr)
        return;
    // A copy, so showing a step does not change the unit's own key.
    CClavis key = m_unit.Key();
    key.Mode(step);
    for (int location : m_unit.Locations())
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            // Only rows whose location is in the unit's set get figures; the others keep the text
            // they had.
            if (m_list.GetItemData(row) != location)
                continue;
            key.Location(location);
            CParamDbArchivatorRatios::Figures const f = m_unit.FiguresOf(step, location);
            m_list.SetItemText(row, 1, Figure(f.ratio));
            m_list.SetItemText(row, 2, Figure(f.baseOrder));
        }
    // Shows the step together with the last location that had a row; with none, only the mode
    // differs from the unit's key.
    m_keyControl.fill(key);
}

void CParamDbArchivatorPPRatios::OnCheckboxClicked(int row, int column) {
    // Row and column come straight from the message parameters, so they are checked before use;
    // only column 0 has checkboxes.
    if (row < 0 || row >= m_list.GetItemCount() || column != 0)
        return;
    int const location = m_list.GetItemData(row);
    if (m_list.GetCheckbox(row, 0) == 1)
        m_unit.Locations().insert(location);
    else
        m_unit.Locations().erase(location);
    // The set is already changed; this marks the page so that Apply can save it.
    SetModified();
}

BOOL CParamDbArchivatorPPRatios::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdReciprocal && HIWORD(wParam) == BN_CLICKED) {
        UpdateData(TRUE);
        // The figures shown and archived from now on follow the box.
        m_unit.Reciprocal(m_reciprocal);
        SetModified();
    }
    // The base class gets the command in either case, so its own handling still runs.
    return CParamDbArchivatorPPBase::OnCommand(wParam, lParam);
}

LRESULT CParamDbArchivatorPPRatios::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_XLISTCTRL_CHECKBOX_CLICKED)
        OnCheckboxClicked(static_cast<int>(wParam), static_cast<int>(lParam));
    else if (message == WM_QUINTERCTRL_SELCHANGED)
        SetModified();
    return CParamDbArchivatorPPBase::WindowProc(message, wParam, lParam);
}

BOOL CParamDbArchivatorPPRatios::OnApply() {
    UpdateData(TRUE);
    // Key and reciprocal must be in the unit before SaveSettings, which stores the module's state.
    m_unit.Key() = m_keyControl.retrieve();
    m_unit.Reciprocal(m_reciprocal);
    m_sheet.SaveSettings();
    return CParamDbArchivatorPPBase::OnApply();
}

// ---- CParamDbArchivatorDlg ----

CParamDbArchivatorDlg::CParamDbArchivatorDlg(CParamDbArchivator& module)
    : CPropertySheet3d(module.UserIfName(), nullptr, 0), m_module(module) {
    m_ratios = new CParamDbArchivatorPPRatios(*this, module.Ratios());
    AddPage(m_ratios);
}

CParamDbArchivatorDlg::~CParamDbArchivatorDlg() {
    // The window goes first, while the page object still exists to handle its OnDestroy.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    // Taken out of the sheet before the delete, so that the base destructor finds no pointer to a
    // dead page.
    RemovePage(m_ratios);
    delete m_ratios;
}

BOOL CParamDbArchivatorDlg::OnInitDialog() {
    CPropertySheet3d::OnInitDialog();
    return TRUE;
}

void CParamDbArchivatorDlg::Display() { CPropertySheet3d::Display(); }

void CParamDbArchivatorDlg::SaveSettings() {
    UpdateData(TRUE);
    m_module.SaveSettings();
}
