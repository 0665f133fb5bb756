// The raw filter editor's sheet, its Signal and Options pages, the "Filters in use" frame and the
// window library's side of the editor's window hook.

#include "processing-modules/ui/RawFilterDialog.h"

#include "processing-modules/ui/FilterDesignWindow.h"
#include "processing-modules/RawFilter.h"
#include "processing-modules/ui/RawFilterGridPages.h"
#include "processing-modules/TessilStrings.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "dialog-toolkit/ui/Farbtabellen.h"
#include "dialog-toolkit/ui/FensterManager.h"

#include "Runcible/CentralMessageService.h"

#include "platform/core/HookRegistration.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <cassert>

namespace {

// DS_CONTROL lets the page work as a child inside the sheet, so that the Tab key moves between its
// controls and those of the sheet.
constexpr DWORD kPageStyle = WS_CHILD | DS_CONTROL;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
// The usual id for static texts nobody addresses. The Options page still looks its label up by it,
// which works because only one control there carries it.
constexpr UINT kNoId = 0xFFFF;

const DialogTemplate kSignalPageTemplate{kPageStyle,
                                         0,
                                         0,
                                         0,
                                         260,
                                         200,
                                         MAKEINTRESOURCEW(56033),
                                         nullptr,
                                         0,
                                         {
                                             {WC_LISTVIEW, CRawFilterSignalPP::IdList, L"",
                                              LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 5, 250, 190},
                                         }};
const platform::ui::DialogTemplateRegistration g_signalPageTemplate(CRawFilterSignalPP::IDD, kSignalPageTemplate);

const DialogTemplate kOptionsPageTemplate{kPageStyle,
                                          0,
                                          0,
                                          0,
                                          260,
                                          200,
                                          MAKEINTRESOURCEW(56040),
                                          nullptr,
                                          0,
                                          {
                                              {WC_STATIC, kNoId, MAKEINTRESOURCEW(56095), WS_VISIBLE, 5, 150, 250, 8},
                                              {WC_EDIT, CRawFilterOptionsPP::IdFile, L"",
                                               ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 161, 250, 13},
                                              {WC_BUTTON, CRawFilterOptionsPP::IdLogLog, MAKEINTRESOURCEW(56096),
                                               BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 5, 182, 140, 10},
                                          }};
const platform::ui::DialogTemplateRegistration g_optionsPageTemplate(CRawFilterOptionsPP::IDD, kOptionsPageTemplate);

// The height of 60 given to the combo box includes its opened list; the closed box is lower.
const DialogTemplate kFilterPageTemplate{
    kPageStyle,
    0,
    0,
    0,
    260,
    200,
    MAKEINTRESOURCEW(56097),
    nullptr,
    0,
    {
        {WC_STATIC, CRawFilterGridCtrlCarrierPP::IdFrame, L"", WS_VISIBLE, 5, 5, 250, 170},
        {WC_COMBOBOX, CRawFilterFilterPP::IdKind, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 5, 181,
         80, 60},
        {WC_BUTTON, CRawFilterGridCtrlCarrierPP::IdNew, MAKEINTRESOURCEW(56098), kButton, 90, 180, 50, 14},
        {WC_BUTTON, CRawFilterGridCtrlCarrierPP::IdDelete, MAKEINTRESOURCEW(56002), kButton, 205, 180, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_filterPageTemplate(CRawFilterFilterPP::IDD, kFilterPageTemplate);

// The grid area ends at 5 + 165 = 170 and the filter list starts at 175. The Delete button ends at
// 200, and Add follows at 205 to finish level with the list at 255.
const DialogTemplate kGroupPageTemplate{
    kPageStyle,
    0,
    0,
    0,
    260,
    200,
    MAKEINTRESOURCEW(56099),
    nullptr,
    0,
    {
        {WC_STATIC, CRawFilterGridCtrlCarrierPP::IdFrame, L"", WS_VISIBLE, 5, 5, 165, 170},
        {WC_LISTVIEW, CRawFilterGroupPP::IdFilters, L"",
         LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 175, 5, 80, 170},
        {WC_BUTTON, CRawFilterGridCtrlCarrierPP::IdNew, MAKEINTRESOURCEW(56098), kButton, 5, 180, 50, 14},
        {WC_BUTTON, CRawFilterGridCtrlCarrierPP::IdDelete, MAKEINTRESOURCEW(56002), kButton, 150, 180, 50, 14},
        {WC_BUTTON, CRawFilterGroupPP::IdAdd, MAKEINTRESOURCEW(56001), kButton, 205, 180, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_groupPageTemplate(CRawFilterGroupPP::IDD, kGroupPageTemplate);

// Shown in the group cell of a signal without a group. StoreSignalRows compares cell texts with
// it, so it must be the same text that FillSignalRows enters under key -1.
constexpr wchar_t kNoGroup[] = L"\u2014";

// The choices of the signal rows' group cells, for the life of the process.
std::map<int, CString>& GroupChoices() {
    // The rows receive the address of this map, so it is static and keeps one address. All Signal
    // pages share it, and FillSignalRows refills it.
    static std::map<int, CString> choices;
    return choices;
}

std::set<int> PlotColours() { return {10, 11, 12, 13, 14, 15, 16, 17}; }

}  // namespace

// ---- page base ----

CRawFilterPPBase::CRawFilterPPBase(UINT templateId, CRawFilterDialog& dialog)
    : CPropertyPage3d(TessilUiDLL, templateId, CString()), m_dialog(dialog) {
    // Connected in the constructor, before the page has a window. Events can therefore arrive
    // early, and handlers that touch controls have to check for a window first.
    m_slots.filter =
        dialog.Editor().FilterNotifier().Connect([this](SFilterEvent const& event) { OnFiltersChanged(event); });
    m_slots.group =
        dialog.Editor().GroupNotifier().Connect([this](SFilterEvent const& event) { OnGroupsChanged(event); });
}

// The connected handlers capture this page, so they must be gone before the page is. The editor
// has to be alive at this point.
CRawFilterPPBase::~CRawFilterPPBase() {
    m_dialog.Editor().FilterNotifier().Disconnect(m_slots.filter);
    m_dialog.Editor().GroupNotifier().Disconnect(m_slots.group);
}

CRawFilterEditor& CRawFilterPPBase::Editor() { return m_dialog.Editor(); }

float CRawFilterPPBase::SampleInterval() const { return m_dialog.Editor().SampleInterval(); }

// ---- Signal page ----

CRawFilterSignalPP::CRawFilterSignalPP(CRawFilterDialog& dialog)
    : CRawFilterPPBase(IDD, dialog), m_balloon(this, PlotColours()) {
    m_slots.signal =
        dialog.Editor().SignalNotifier().Connect([this](SFilterEvent const& event) { OnSignalsChanged(event); });
    m_optionSlot = dialog.Editor().OptionNotifier().Connect([this](SFilterEvent const&) { OnOptionsChanged(); });
}

// The regular callback captures this page and is stopped first. The base destructor then
// disconnects the filter and group slots.
CRawFilterSignalPP::~CRawFilterSignalPP() {
    StopTracking();
    Editor().SignalNotifier().Disconnect(m_slots.signal);
    Editor().OptionNotifier().Disconnect(m_optionSlot);
}

void CRawFilterSignalPP::DoDataExchange(CDataExchange* pDX) {
    CRawFilterPPBase::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
}

BOOL CRawFilterSignalPP::OnInitDialog() {
    CRawFilterPPBase::OnInitDialog();
    m_list.SetFullRowSelect();
    // A change in one cell stores all rows, because the callback's row and column are ignored.
    m_list.m_StateCallback = [this](int, int) { StoreSignalRows(); };
    m_list.m_DblClickCallback = [this](int row, int) { ShowSignalGroup(row); };
    m_list.InsertColumn(0, TessilLoadString(tessil_text::Signal), LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, TessilLoadString(tessil_text::FilterGroup), LVCFMT_LEFT, 60);
    m_list.InsertColumn(2, TessilLoadString(tessil_text::Active), LVCFMT_LEFT, 50);
    D3dLayoutChild(IdList, CEdges::TOP_LEFT() | CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete();
    // The list is still empty here, so the widths follow the header texts, and the last column
    // takes the width that remains.
    for (int column = 0; column < 3; ++column)
        m_list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    FillSignalRows();
    UpdateData(FALSE);
    return TRUE;
}

// Adds rows without clearing the list, so callers that refill it delete the items first. The group
// choices are rebuilt beforehand from the working groups, with key -1 for no group.
void CRawFilterSignalPP::FillSignalRows() {
    std::map<int, CString>& choices = GroupChoices();
    choices.clear();
    choices[-1] = kNoGroup;
    for (auto const& [key, group] : Editor().WorkingGroups())
        choices[key] = group.name();
    CFilterHub& hub = Editor().Hub();
    bool const controlValues = hub.HasCVFilter();
    // Keeps StoreSignalRows, which the list's state callback calls, from storing half-filled rows
    // while cells are being set.
    m_storing = true;
    for (auto const& [index, name] : hub.ParamInstance().ApplicationSignal()) {
        int const id = index.part[0];
        auto const signal = Editor().WorkingSignals().find(id);
        // Signals of the application for which the editor has no working entry get no row.
        if (signal == Editor().WorkingSignals().end())
            continue;
        // Each row is inserted at the top, so signals 1, 2, 3 appear as 3, 2, 1. The row number
        // therefore says nothing about the signal; its id travels as item data, where
        // StoreSignalRows picks it up.
        int const row = m_list.InsertItem(0, name.name, nullptr, id);
        m_list.SetComboBox(row, 1, &choices, signal->second.group, -1);
        m_list.SetCheckbox(row, 2, signal->second.active ? 1 : 0);
        if (signal->second.control && controlValues) {
            COLORREF const back = m_list.GetTextBkColor();
            // Takes each colour channel to 90 percent, for example 255 * 90 / 100 = 229.
            // Multiplying first matters, since 90 / 100 alone is 0 in integers.
            auto darker = [](int x) { return x * 90 / 100; };
            m_list.SetRowColors(row, m_list.GetTextColor(),
                                RGB(darker(GetRValue(back)), darker(GetGValue(back)), darker(GetBValue(back))));
        }
    }
    m_storing = false;
}

// Writes every row back into the editor's working signals. m_storing keeps out calls that arrive
// while rows are being filled, and nested ones caused by the SetCheckbox below.
void CRawFilterSignalPP::StoreSignalRows() {
    if (m_storing || !HasWindow())
        return;
    m_storing = true;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        int const id = static_cast<int>(m_list.GetItemData(row));
        CString const group = m_list.GetComboText(row, 1);
        // The group is looked up by the name in the cell. The dash is ruled out first, so it is
        // not searched for as a group name.
        bool const known =
            group != kNoGroup && Editor().WorkingGroups().find(group.GetString()) != Editor().WorkingGroups().end();
        // A signal without a known group cannot be active. The box is cleared before it is read in
        // the next statement, so list and editor agree.
        if (!known)
            m_list.SetCheckbox(row, 2, 0);
        Editor().StoreSignal(id, group, m_list.GetCheckbox(row, 2) == 1, m_slots);
    }
    m_storing = false;
}

// Draws the response of the group in the double-clicked row. An index outside the list, such as
// -1, is ignored.
void CRawFilterSignalPP::ShowSignalGroup(int row) {
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    CString const name = m_list.GetComboText(row, 1);
    auto const group = Editor().WorkingGroups().find(name.GetString());
    if (group == Editor().WorkingGroups().end()) {
        // With no group to show, a callback that is already running stays registered, but
        // TrackOrderFilters finds nothing under -1 and returns at once.
        m_shownGroup = -1;
        return;
    }
    m_shownGroup = group->first;
    // One registration: a second double click keeps the running one.
    if (m_refresh == 0)
        m_refresh = CCentralMessageService::RegisterRegularCallback([this] { TrackOrderFilters(); }, 100, true);
    // Draws right away instead of waiting for the first regular callback.
    RedrawGroupResponse();
}

void CRawFilterSignalPP::RedrawGroupResponse() {
    // Looked up by key each time, because the group may have been deleted since the double click.
    auto const group = Editor().WorkingGroups().find(m_shownGroup);
    if (group == Editor().WorkingGroups().end())
        return;
    m_balloon.ShowGroupResponse(group->second, Editor().WorkingFilters(), SampleInterval(), Editor().LogLogPlots());
}

// Called regularly while a group is shown. It recomputes the group's switched-on filters for which
// synch() holds and redraws if there was at least one; a group without such filters costs only the
// loop.
void CRawFilterSignalPP::TrackOrderFilters() {
    auto const group = Editor().WorkingGroups().find(m_shownGroup);
    if (group == Editor().WorkingGroups().end())
        return;
    bool synchronous = false;
    for (auto const& [index, entry] : group->second.filterset()) {
        if (!entry.on)
            continue;
        auto const filter = Editor().WorkingFilters().find(entry.id);
        assert(filter != Editor().WorkingFilters().end());
        // Repeats the condition of the assert, which disappears in builds with NDEBUG; an entry
        // without its filter is then skipped.
        if (filter == Editor().WorkingFilters().end() || !filter->second->synch())
            continue;
        // The working filter itself is brought up to date, with the current sample interval, so
        // that the redraw after the loop uses the new values.
        Editor().Recompute(*filter->second);
        filter->second->delta(SampleInterval());
        filter->second->adiabatic(true);
        synchronous = true;
    }
    // One redraw after the loop covers all recomputed filters.
    if (synchronous)
        RedrawGroupResponse();
}

// Zero means not registered, so repeated calls do no harm; both the end of the frame and the
// destructor call this.
void CRawFilterSignalPP::StopTracking() {
    if (m_refresh != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_refresh);
    m_refresh = 0;
}

// Applies the editor's changes as a whole, not just those of the signal rows. This fits the
// modified mark, which the sheet and the window hook also set on this page.
BOOL CRawFilterSignalPP::OnApply() {
    Editor().ApplyAndRefresh();
    return CRawFilterPPBase::OnApply();
}

void CRawFilterSignalPP::OnCancel() {
    Editor().DiscardIfLastEditor(nullptr);
    CRawFilterPPBase::OnCancel();
}

// Clears the shown group and the registration together with the frame. The next double click then
// finds m_refresh at zero and registers again.
void CRawFilterSignalPP::BeiFrameAbleben() {
    m_shownGroup = -1;
    StopTracking();
    CStandaloneFrameUser::BeiFrameAbleben();
}

void CRawFilterSignalPP::OnFiltersChanged(SFilterEvent const& event) {
    // Masks out bit 0x4, so an event carrying only that bit causes no redraw: 4 gives 0, while 6
    // gives 2 and redraws.
    if ((event.flags & ~0x4) > 0 && m_balloon.OnScreen())
        RedrawGroupResponse();
}

// A changed set of groups changes the choices in every row, so the rows are rebuilt. Storing them
// afterwards switches off signals whose group no longer exists.
void CRawFilterSignalPP::OnGroupsChanged(SFilterEvent const& event) {
    if (!HasWindow() || event.flags <= 0)
        return;
    if (m_balloon.OnScreen())
        RedrawGroupResponse();
    m_list.DeleteAllItems();
    FillSignalRows();
    StoreSignalRows();
}

// Rebuilds the rows but does not store them, since the change came from the editor's signals in
// the first place.
void CRawFilterSignalPP::OnSignalsChanged(SFilterEvent const& event) {
    if (!HasWindow() || event.flags <= 0)
        return;
    m_list.DeleteAllItems();
    FillSignalRows();
}

void CRawFilterSignalPP::OnOptionsChanged() {
    if (m_balloon.OnScreen())
        RedrawGroupResponse();
}

// ---- Options page ----

CRawFilterOptionsPP::CRawFilterOptionsPP(CRawFilterDialog& dialog)
    : CPropertyPage3d(TessilUiDLL, IDD, TessilLoadString(tessil_text::Options)), m_dialog(dialog), m_browse(*this),
      m_fileName(dialog.Editor().DefinitionFileName()) {
    // This page does not derive from CRawFilterPPBase, so it connects and disconnects its one slot
    // itself.
    m_optionSlot = dialog.Editor().OptionNotifier().Connect([this](SFilterEvent const&) { OnOptionsChanged(); });
}

CRawFilterOptionsPP::~CRawFilterOptionsPP() { m_dialog.Editor().OptionNotifier().Disconnect(m_optionSlot); }

// The file name is exchanged through m_fileName, while the check box is only attached here; its
// tick is set and read by hand.
void CRawFilterOptionsPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdFile, m_browse);
    DDX_Text(pDX, IdFile, m_fileName);
    DDX_Control(pDX, IdLogLog, m_logLog);
}

BOOL CRawFilterOptionsPP::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    m_browse.PrepareFileOpenBrowser(TessilLoadString(tessil_text::XmlFilter), L"xml", nullptr);
    m_logLog.SetCheck(m_dialog.Editor().LogLogPlots() ? BST_CHECKED : BST_UNCHECKED);
    D3dLayoutChild(IdFile, CEdges::BOTTOM() | CEdges::LEFT_RIGHT());
    D3dLayoutChild(IdLogLog, CEdges::BOTTOM_LEFT());
    // The label of the file has no id of its own.
    if (CWnd* label = GetDlgItem(kNoId))
        D3dLayoutChild(label->GetSafeHwnd(), CEdges::BOTTOM_LEFT());
    D3dLayoutComplete();
    UpdateData(FALSE);
    return TRUE;
}

BOOL CRawFilterOptionsPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdLogLog && HIWORD(wParam) == BN_CLICKED) {
        OnLogLogClicked();
        return TRUE;
    }
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

// The option is stored before the notification, because the event carries only zeros and listeners
// read the new value from the editor.
void CRawFilterOptionsPP::OnLogLogClicked() {
    m_dialog.Editor().LogLogPlots(m_logLog.GetCheck() == BST_CHECKED);
    m_dialog.Editor().OptionNotifier().Notify({0, 0}, m_optionSlot);
}

void CRawFilterOptionsPP::OnOptionsChanged() {
    // Without a window there is no box to set; OnInitDialog takes the current option when the page
    // is created.
    if (GetSafeHwnd() != nullptr)
        m_logLog.SetCheck(m_dialog.Editor().LogLogPlots() ? BST_CHECKED : BST_UNCHECKED);
}

// Reads the chosen name and does nothing if the editor already uses that file. If the editor
// refuses the change, both m_fileName and the edit field return to the file still in use.
void CRawFilterOptionsPP::OnDefinitionFileChosen() {
    UpdateData(TRUE);
    CRawFilterEditor& editor = m_dialog.Editor();
    if (m_fileName == editor.DefinitionFileName())
        return;
    if (!editor.ChangeDefinitionFile(m_fileName)) {
        m_fileName = editor.DefinitionFileName();
        UpdateData(FALSE);
    }
}

// The base call returns nothing, so a choice is recognised by comparing the text before and after.
// Cancelling, or picking the same file again, leaves the text equal and the page is not told.
void CRawFilterOptionsPP::CEditBrowseCtrl::OnBrowse() {
    CString before;
    GetWindowText(before);
    CXEditBrowseCtrl::OnBrowse();
    CString after;
    GetWindowText(after);
    if (after != before)
        m_page.OnDefinitionFileChosen();
}

// ---- the sheet ----

BEGIN_MESSAGE_MAP(CRawFilterDialog, CPropertySheet3d)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CRawFilterDialog::CRawFilterDialog(CRawFilterEditor& editor) : CPropertySheet3d(editor.Caption()), m_editor(editor) {
    SetResizable(true);
    // The pages call Editor() on the sheet in their constructors, which works because m_editor is
    // already bound in the initialiser list.
    m_signal = std::make_unique<CRawFilterSignalPP>(*this);
    m_group = std::make_unique<CRawFilterGroupPP>(*this);
    m_filter = std::make_unique<CRawFilterFilterPP>(*this);
    m_options = std::make_unique<CRawFilterOptionsPP>(*this);
    m_signal->SetTitle(TessilLoadString(tessil_text::Signal));
    m_group->SetTitle(TessilLoadString(tessil_text::FilterGroup));
    m_filter->SetTitle(TessilLoadString(tessil_text::Filter));
    // The order of these calls fixes the page numbers that ShowSheet takes: 0 Signal, 1 group, 2
    // filter, 3 Options.
    AddPage(m_signal.get());
    AddPage(m_group.get());
    AddPage(m_filter.get());
    AddPage(m_options.get());
}

// The order matters. The frame goes first, while this object can still receive BeiFrameAbleben,
// then the sheet's window. The pages are taken out of the sheet last, before the unique_ptr
// members delete them and ahead of the base destructor.
CRawFilterDialog::~CRawFilterDialog() {
    DestroyFrame();
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    while (GetPageCount() > 0)
        RemovePage(0);
}

BOOL CRawFilterDialog::OnInitDialog() {
    // Read before the base class builds the sheet, so that nothing done during the opening
    // influences the answer. The mark itself can be set only afterwards, when the page exists.
    bool const pending = m_editor.HasChanges();
    BOOL const result = CPropertySheet3d::OnInitDialog();
    m_editor.OnSheetOpened();
    if (pending)
        m_signal->SetModified(TRUE);
    return result;
}

void CRawFilterDialog::OnDestroy() {
    CPropertySheet3d::OnDestroy();
    m_editor.OnSheetDestroyed();
}

// The frame deletes itself when its window ends, so m_frame is a plain pointer that
// BeiFrameAbleben clears. This object signs up for that message before the creation.
bool CRawFilterDialog::OpenFiltersInUseFrame() {
    m_frame = new CStandaloneFrameWnd;
    m_frame->BitteUmNachricht(this);
    if (!m_frame->Erzeugen(TessilLoadString(tessil_text::FiltersInUse), RUNTIME_CLASS(CRawFilterView), 0x50CF0000)) {
        // The failed frame is gone already.
        m_frame = nullptr;
        return false;
    }
    // Null if the frame has no active view or one of another class; the frame then stays open
    // without click handling.
    m_view = dynamic_cast<CRawFilterView*>(m_frame->GetActiveView());
    if (m_view != nullptr) {
        m_view->m_leftClick = [this](int key) { m_editor.ToggleFilterActive(key); };
        m_view->m_rightClick = [this](int key) { m_editor.OpenDesign(key); };
    }
    return true;
}

void CRawFilterDialog::ActivateFrame() {
    if (CStandaloneFrameWnd* frame = Frame())
        frame->ActivateFrame();
}

void CRawFilterDialog::DestroyFrame() {
    if (CStandaloneFrameWnd* frame = Frame())
        frame->DestroyWindow();
}

// The editor is told of the end, and whether the program is closing, before the two pointers are
// cleared.
void CRawFilterDialog::BeiFrameAbleben() {
    CStandaloneFrameUser::BeiFrameAbleben();
    m_editor.OnFrameEnded(CFensterManager::NowExit());
    m_view = nullptr;
    m_frame = nullptr;
}

// ---- the window hook ----

namespace {

// Connects the editor with its windows and owns one sheet per editor. Dialog() creates the sheet
// on first use, whereas Find() only looks, so questions and clean-up calls do not create one.
class RawFilterWindowsUi : public CRawFilterEditorWindows {
public:
    void ShowSheet(CRawFilterEditor& editor, int page) override {
        CRawFilterDialog& dialog = Dialog(editor);
        dialog.Display();
        dialog.SetActivePage(page);
    }
    bool SheetVisible(CRawFilterEditor const& editor) const override {
        CRawFilterDialog const* dialog = Find(editor);
        return dialog != nullptr && dialog->IsVisible();
    }
    void SetModified(CRawFilterEditor& editor, bool modified) override {
        // Without a window on the Signal page the mark is dropped here; the sheet's OnInitDialog
        // makes up for it by asking the editor for pending changes.
        CRawFilterDialog* dialog = Find(editor);
        if (dialog != nullptr && dialog->SignalPage().GetSafeHwnd() != nullptr)
            dialog->SignalPage().SetModified(modified ? TRUE : FALSE);
    }
    // May create the sheet object but does not display it, so the frame can be open while the
    // sheet is not.
    bool OpenFrame(CRawFilterEditor& editor) override { return Dialog(editor).OpenFiltersInUseFrame(); }
    bool FrameLives(CRawFilterEditor const& editor) const override {
        CRawFilterDialog const* dialog = Find(editor);
        return dialog != nullptr && dialog->Frame() != nullptr;
    }
    void ActivateFrame(CRawFilterEditor& editor) override { Dialog(editor).ActivateFrame(); }
    void DestroyFrame(CRawFilterEditor& editor) override {
        if (CRawFilterDialog* dialog = Find(editor))
            dialog->DestroyFrame();
    }
    void SaveFramePosition(CRawFilterEditor& editor) override {
        if (CRawFilterDialog* dialog = Find(editor); dialog != nullptr && dialog->Frame() != nullptr)
            dialog->Frame()->FensterpositionSpeichern();
    }
    void LegendChanged(CRawFilterEditor& editor) override {
        if (CRawFilterDialog* dialog = Find(editor); dialog != nullptr && dialog->View() != nullptr)
            dialog->View()->SetLegend(&editor.Legend());
    }
    // Returns null for families other than these two, so the caller has to expect that.
    std::unique_ptr<CFilterDesignLink> CreateDesign(CRawFilterEditor& editor, Filter::family_t family) override {
        if (family == Filter::family_parametric)
            return std::make_unique<CParametricFilterDesign>(editor);
        if (family == Filter::family_polynomial)
            return std::make_unique<CPolynomialFilterDesign>(editor);
        return nullptr;
    }
    bool AskYesNo(CString const& question) override { return AfxMessageBox(question, MB_YESNO) == IDYES; }
    COLORREF LegendColour(bool active) const override { return Farbtabellen::ScopePalette[active ? 3 : 1]; }
    void Forget(CRawFilterEditor& editor) override {
        // Out of the table before it goes: its windows' ends ask the table.
        auto const found = m_dialogs.find(&editor);
        if (found == m_dialogs.end())
            return;
        // The local pointer deletes the sheet only when the function returns, after the erase.
        // SheetVisible and FrameLives therefore answer false while the sheet is being destroyed.
        std::unique_ptr<CRawFilterDialog> dialog = std::move(found->second);
        m_dialogs.erase(found);
    }
    CRawFilterDialog* Find(CRawFilterEditor const& editor) const {
        auto const found = m_dialogs.find(&editor);
        return found == m_dialogs.end() ? nullptr : found->second.get();
    }

private:
    CRawFilterDialog& Dialog(CRawFilterEditor& editor) {
        // The index operator adds an empty entry for a new editor. Until the sheet is fully
        // constructed, Find() returns null for it.
        std::unique_ptr<CRawFilterDialog>& dialog = m_dialogs[&editor];
        if (!dialog)
            dialog = std::make_unique<CRawFilterDialog>(editor);
        return *dialog;
    }

    // Keyed by the editor's address, and each sheet holds a reference to its editor. Forget
    // therefore has to be called before the editor goes.
    std::map<CRawFilterEditor const*, std::unique_ptr<CRawFilterDialog>> m_dialogs;
};

platform::HookRegistration<
    RawFilterWindowsUi,
    platform::HookFunctions<CRawFilterEditorWindows, RegisterRawFilterEditorWindows, GetRawFilterEditorWindows>>
    g_rawFilterWindows;

}  // namespace

namespace tessilui {

// Null as long as no sheet has been created for the editor.
CRawFilterDialog* RawFilterDialogOf(CRawFilterEditor const& editor) { return g_rawFilterWindows.Hook().Find(editor); }

}  // namespace tessilui
