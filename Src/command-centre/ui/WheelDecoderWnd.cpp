/*
 * Builds the dialog templates of three windows in code, registers them under the ids their
 * constructors pass on, and runs the windows on top of a type decoder module. The shared base
 * pairs entry i of its control list with Position(i), so the same methods serve one wheel or two.
 * Fill carries data from the store and the positions into the controls. TakeCounters carries the
 * editable numbers back, and WriteCounters then puts one position into the store. User actions
 * arrive in OnCommand, where a derived window handles its own notifications first and passes the
 * rest down to the base.
 */
#include "command-centre/ui/WheelDecoderWnd.h"

#include "command-centre/PluvetUiTextIds.h"

#include "command-centre/ui/DialogControls.h"
#include "command-centre/ui/PluvetUiLibrary.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <utility>
#include <vector>

namespace {

// Shared by labels and group boxes, which no code looks up; a control that is read or filled needs
// an id of its own.
constexpr UINT kWheelLabel = 0xFFFF;
constexpr DWORD kWheelTab = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kWheelEdit = WS_BORDER | ES_AUTOHSCROLL | kWheelTab;
constexpr DWORD kWheelBox = CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | kWheelTab;
constexpr DWORD kWheelGroup = BS_GROUPBOX | WS_VISIBLE;

using NewW = CTypeAbrollDecoderNewDlg;
const DialogTemplate kNewTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    0,
    0,
    186,
    46,
    MAKEINTRESOURCEW(41589),
    L"Microsoft Sans Serif",
    8,
    {{WC_STATIC, kWheelLabel, MAKEINTRESOURCEW(41590), WS_VISIBLE, 7, 9, 60, 10},
     {WC_EDIT, NewW::IdId, L"", kWheelEdit, 70, 7, 60, 12},
     {WC_STATIC, kWheelLabel, MAKEINTRESOURCEW(41591), WS_VISIBLE, 7, 27, 60, 10},
     {WC_EDIT, NewW::IdCycle, L"", kWheelEdit, 70, 25, 60, 12},
     {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kWheelTab, 136, 7, 43, 14},
     {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41524), kWheelTab, 136, 25, 43, 14}}};
const platform::ui::DialogTemplateRegistration g_newTemplate(NewW::kTemplateId, kNewTemplate);

// One wheel position's group: ID, cycle, error code, counters and the two buttons, with the
// labels at `x` and the boxes at `x` + 62.
void AddWheelGroup(std::vector<DialogItemTemplate>& items, CWheelControls const& c, wchar_t const* title,
                   wchar_t const* idLabel, wchar_t const* cycleLabel, short x) {
    // With `x` = 13 the boxes start at 75 and end at 161, inside a group that runs from 7 to 167.
    // The caller has to leave room for the 6 units the group extends to the left of `x`.
    short const box = static_cast<short>(x + 62);
    items.push_back({WC_BUTTON, kWheelLabel, title, kWheelGroup, static_cast<short>(x - 6), 43, 160, 114});
    items.push_back({WC_STATIC, kWheelLabel, idLabel, WS_VISIBLE, x, 57, 60, 10});
    // The height of 100 covers the dropped-down list; closed, the box is one line high, so the
    // next row can start 16 units lower.
    items.push_back({WC_COMBOBOX, static_cast<UINT>(c.idBox), L"", kWheelBox, box, 55, 86, 100});
    items.push_back({WC_STATIC, kWheelLabel, cycleLabel, WS_VISIBLE, x, 73, 60, 10});
    items.push_back({WC_COMBOBOX, static_cast<UINT>(c.cycleBox), L"", kWheelBox, box, 71, 86, 100});
    items.push_back({WC_STATIC, kWheelLabel, MAKEINTRESOURCEW(41726), WS_VISIBLE, x, 89, 60, 10});
    items.push_back({WC_EDIT, static_cast<UINT>(c.errorCode), L"", kWheelEdit, box, 87, 86, 12});
    items.push_back({WC_STATIC, kWheelLabel, MAKEINTRESOURCEW(41727), WS_VISIBLE, x, 105, 60, 10});
    // Read-only and out of the tab order: the count is only shown, and TakeCounters does not read
    // it back.
    items.push_back({WC_EDIT, static_cast<UINT>(c.count), L"", WS_BORDER | ES_AUTOHSCROLL | ES_READONLY | WS_VISIBLE,
                     box, 103, 86, 12});
    items.push_back({WC_STATIC, kWheelLabel, MAKEINTRESOURCEW(41728), WS_VISIBLE, x, 121, 60, 10});
    items.push_back({WC_EDIT, static_cast<UINT>(c.maximum), L"", kWheelEdit, box, 119, 86, 12});
    items.push_back({WC_BUTTON, static_cast<UINT>(c.declare), MAKEINTRESOURCEW(41729), kWheelTab, box, 137, 41, 14});
    items.push_back({WC_BUTTON, static_cast<UINT>(c.erase), MAKEINTRESOURCEW(41730), kWheelTab,
                     static_cast<short>(box + 45), 137, 41, 14});
}

DialogItemTemplate TypeGroup(wchar_t const* title, short x) {
    return {WC_BUTTON, kWheelLabel, title, kWheelGroup, x, 7, 160, 32};
}

// Meant for the same `x` as its TypeGroup: 6 units of margin, 148 of box and 6 of margin make up
// the group's width of 160.
DialogItemTemplate TypeBox(int id, short x) {
    return {WC_COMBOBOX, static_cast<UINT>(id), L"", kWheelBox, static_cast<short>(x + 6), 19, 148, 100};
}

// The values are matched to CWheelControls by position, and there `erase` comes before `declare`.
// Swapping the last two would make "New" erase the wheel.
constexpr CWheelControls kAbrollWheel{CTypeAbrollDecoderWnd::IdWheelId,   CTypeAbrollDecoderWnd::IdCycle,
                                      CTypeAbrollDecoderWnd::IdErrorCode, CTypeAbrollDecoderWnd::IdCount,
                                      CTypeAbrollDecoderWnd::IdMaximum,   CTypeAbrollDecoderWnd::IdErase,
                                      CTypeAbrollDecoderWnd::IdNew};

// A type-selection window of the given width: the items, then OK at the top right.
DialogTemplate WheelTemplate(short width, std::vector<DialogItemTemplate> items) {
    // Added last, so OK also comes last in the tab order. A width of 230 puts it at 173 to 223,
    // which leaves a margin of 7 on the right.
    items.push_back({WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kWheelTab,
                     static_cast<short>(width - 57), 7, 50, 14});
    return {WS_POPUP | WS_CAPTION | WS_SYSMENU,
            0,
            0,
            0,
            width,
            164,
            MAKEINTRESOURCEW(41731),
            L"Microsoft Sans Serif",
            8,
            std::move(items)};
}

DialogTemplate AbrollTemplate() {
    std::vector<DialogItemTemplate> items{TypeGroup(MAKEINTRESOURCEW(41559), 7), TypeBox(CTypeDecoderWnd::IdType, 7)};
    AddWheelGroup(items, kAbrollWheel, MAKEINTRESOURCEW(41733), MAKEINTRESOURCEW(41590), MAKEINTRESOURCEW(41591), 13);
    return WheelTemplate(230, std::move(items));
}

// The second column is the first one moved right by 166: type groups at 7 and 173, wheel labels at
// 13 and 179. The right-hand groups end at 333, just before OK at 339.
DialogTemplate ShaftTemplate() {
    std::vector<DialogItemTemplate> items{TypeGroup(MAKEINTRESOURCEW(41559), 7), TypeBox(CTypeDecoderWnd::IdType, 7),
                                          TypeGroup(MAKEINTRESOURCEW(41732), 173),
                                          TypeBox(CTypeShaftDecoderWnd::IdSecondType, 173)};
    AddWheelGroup(items, CTypeShaftDecoderWnd::kWheel1, MAKEINTRESOURCEW(41734), MAKEINTRESOURCEW(41736),
                  MAKEINTRESOURCEW(41737), 13);
    AddWheelGroup(items, CTypeShaftDecoderWnd::kWheel2, MAKEINTRESOURCEW(41735), MAKEINTRESOURCEW(41736),
                  MAKEINTRESOURCEW(41737), 179);
    return WheelTemplate(396, std::move(items));
}

// The templates must stay above their registrations: objects at namespace scope in one source file
// are constructed in the order of their definition, and a registration takes a finished template.
const DialogTemplate kAbrollTemplate = AbrollTemplate();
const DialogTemplate kShaftTemplate = ShaftTemplate();
const platform::ui::DialogTemplateRegistration g_abrollTemplate(CTypeAbrollDecoderWnd::kTemplateId, kAbrollTemplate);
const platform::ui::DialogTemplateRegistration g_shaftTemplate(CTypeShaftDecoderWnd::kTemplateId, kShaftTemplate);

// A missing control gives null, which FillBox and Selected both check before they use the box.
CComboBox* Box(CWnd& window, int id) { return static_cast<CComboBox*>(window.GetDlgItem(id)); }

// Empties the box, adds the texts in order and selects the entry equal to `current`.
void FillBox(CComboBox* box, std::vector<CString> const& texts, CString const& current) {
    if (box == nullptr)
        return;
    box->ResetContent();
    for (CString const& text : texts)
        box->AddString(text);
    // Chosen by text, not by index: the boxes have CBS_SORT, so an entry's place in the list can
    // differ from its place in `texts`.
    CTypeDecoderWnd::SelectComboEntry(*box, current);
}

// Reads the chosen list entry and not the box's own text, because the edit part may still hold the
// previous text while a selection notification is handled. Without a box or a selection the result
// is empty.
CString Selected(CComboBox* box) {
    CString text;
    if (box != nullptr && box->GetCurSel() >= 0)
        box->GetLBText(box->GetCurSel(), text);
    return text;
}

}  // namespace

// ---- the new wheel ----

CTypeAbrollDecoderNewDlg::CTypeAbrollDecoderNewDlg() : CDialog(kTemplateId) {}

INT_PTR CTypeAbrollDecoderNewDlg::DoModal() {
    // The guard has to live until the modal loop ends, so it is a named local and not a temporary.
    CSwitchResourceDefault const resources(PluvetUiDLL.hModule);
    return CDialog::DoModal();
}

BOOL CTypeAbrollDecoderNewDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IdId, m_id);
    SetDlgItemText(IdCycle, m_cycle);
    return TRUE;
}

void CTypeAbrollDecoderNewDlg::OnOK() {
    m_id = pluvet::WheelPosition::Clean(pluvetui::Text(*this, IdId));
    m_cycle = pluvet::WheelPosition::Clean(pluvetui::Text(*this, IdCycle));
    // The cleaned texts go back into the edits before the check for empty ones, so after a refusal
    // the user sees what was really left of the input.
    SetDlgItemText(IdId, m_id);
    SetDlgItemText(IdCycle, m_cycle);
    if (m_id.IsEmpty() || m_cycle.IsEmpty()) {
        AfxMessageBox(platform::LoadLibraryString(pluvetui_text::EnterIdAndCycle), MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}

// ---- the wheel positions ----

CWheelDecoderWnd::CWheelDecoderWnd(CTypeDecoderModule& decoder, UINT templateId, std::vector<CWheelControls> controls)
    : CTypeDecoderWnd(decoder, templateId), m_controls(std::move(controls)) {}

BOOL CWheelDecoderWnd::OnInitDialog() {
    CTypeDecoderWnd::OnInitDialog();
    return TRUE;
}

void CWheelDecoderWnd::Fill() {
    // Fill may be called while the window is closed; there are no controls to fill then.
    if (!IsWindow())
        return;
    CTypeDecoderWnd::Fill();
    for (size_t i = 0; i < m_controls.size(); ++i) {
        FillBoxes(static_cast<int>(i));
        ShowValues(static_cast<int>(i));
    }
}

// The cycles offered depend on the position's current ID, so a new ID has to be set in the
// position before this is called.
void CWheelDecoderWnd::FillBoxes(int index) {
    CWheelControls const& c = m_controls[static_cast<size_t>(index)];
    pluvet::WheelPosition const& wheel = Position(index);
    FillBox(Box(*this, c.idBox), pluvet::WheelPosition::Ids(Store()), wheel.id);
    FillBox(Box(*this, c.cycleBox), pluvet::WheelPosition::Cycles(Store(), wheel.id), wheel.cycle);
}

void CWheelDecoderWnd::ShowValues(int index) {
    CWheelControls const& c = m_controls[static_cast<size_t>(index)];
    pluvet::WheelPosition const& wheel = Position(index);
    // Setting an edit's text sends EN_CHANGE at once, from inside the call. Without the flag,
    // merely showing the maximum in the one-wheel window would write the counters to the store.
    // The former value is put back instead of false, so a nested call does not end the outer one's
    // protection.
    bool const showing = m_showing;
    m_showing = true;
    // TRUE makes the number signed, so a negative value survives the cast to UINT and appears with
    // its minus sign.
    SetDlgItemInt(c.errorCode, static_cast<UINT>(wheel.errorCode), TRUE);
    SetDlgItemInt(c.count, static_cast<UINT>(wheel.count), TRUE);
    SetDlgItemInt(c.maximum, static_cast<UINT>(wheel.maximum), TRUE);
    m_showing = showing;
}

// Takes the type and the numbers of all positions, not just the one being edited, so a later Fill
// shows the same numbers again.
void CWheelDecoderWnd::TakeCounters() {
    TakeType();
    for (size_t i = 0; i < m_controls.size(); ++i) {
        pluvet::WheelPosition& wheel = Position(static_cast<int>(i));
        wheel.errorCode = pluvetui::Number(*this, m_controls[i].errorCode);
        wheel.maximum = pluvetui::Number(*this, m_controls[i].maximum);
    }
}

void CWheelDecoderWnd::WriteCounters(int index) {
    // The edits come first because ExchangeCounters works on what the position holds. Only the
    // position at `index` is written, although all were taken.
    TakeCounters();
    Position(index).ExchangeCounters(Store(), lookup::write);
    UsageCheck();
}

void CWheelDecoderWnd::NewWheel(int index) {
    CTypeAbrollDecoderNewDlg dialog;
    if (dialog.DoModal() != IDOK)
        return;
    pluvet::WheelPosition& wheel = Position(index);
    // A combination that already exists ends here with a message, and the window is not refilled.
    if (wheel.NewWheel(Store(), dialog.m_id, dialog.m_cycle) == pluvet::WheelPosition::NewResult::Exists) {
        AfxMessageBox(platform::LoadLibraryString(pluvetui_text::CombinationExists), MB_ICONEXCLAMATION);
        return;
    }
    // Every position is refilled, not just `index`: they all list the IDs of the same store, so
    // the new wheel has to appear in each ID box.
    Fill();
}

void CWheelDecoderWnd::EraseWheel(int index) {
    // Fill rewrites the edits from the positions, so numbers typed but not yet taken, also those
    // of the other wheel, would be lost without this.
    TakeCounters();
    Position(index).Erase(Store());
    Fill();
}

BOOL CWheelDecoderWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    for (size_t i = 0; i < m_controls.size(); ++i) {
        CWheelControls const& c = m_controls[i];
        int const index = static_cast<int>(i);
        if (code == BN_CLICKED && id == c.declare) {
            NewWheel(index);
            return TRUE;
        }
        if (code == BN_CLICKED && id == c.erase) {
            EraseWheel(index);
            return TRUE;
        }
        // A new ID changes the list of cycles, so the boxes are filled again before the values are
        // shown. The cycle branch below leaves the lists alone and only needs the values.
        if (code == CBN_SELENDOK && id == c.idBox) {
            Position(index).SelectId(Store(), Selected(Box(*this, c.idBox)));
            FillBoxes(index);
            ShowValues(index);
            return TRUE;
        }
        if (code == CBN_SELENDOK && id == c.cycleBox) {
            Position(index).SelectCycle(Store(), Selected(Box(*this, c.cycleBox)));
            ShowValues(index);
            return TRUE;
        }
    }
    return CTypeDecoderWnd::OnCommand(wParam, lParam);
}

// ---- one wheel ----

CTypeAbrollDecoderWnd::CTypeAbrollDecoderWnd(CTypeAbrollDecoderModule& decoder)
    : CWheelDecoderWnd(decoder, kTemplateId, {kAbrollWheel}), m_decoder(decoder) {}

BOOL CTypeAbrollDecoderWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Every keystroke in "Max. count" writes the counters.
    if (LOWORD(wParam) == IdMaximum && HIWORD(wParam) == EN_CHANGE) {
        // The notification counts as handled in both cases; while the window itself is showing
        // values, nothing is written.
        if (!Showing())
            WriteCounters(0);
        return TRUE;
    }
    return CWheelDecoderWnd::OnCommand(wParam, lParam);
}

// Closes whatever Ok() does, unlike the two-wheel window, which stays open when its decoder
// refuses.
void CTypeAbrollDecoderWnd::OnOK() {
    TakeCounters();
    m_decoder.Ok();
    Close();
}

// ---- two wheels ----

CTypeShaftDecoderWnd::CTypeShaftDecoderWnd(CTypeShaftDecoderModule& decoder)
    : CWheelDecoderWnd(decoder, kTemplateId, {kWheel1, kWheel2}), m_decoder(decoder) {}

BOOL CTypeShaftDecoderWnd::OnInitDialog() {
    CWheelDecoderWnd::OnInitDialog();
    pluvetui::Enable(*this, IdSecondType, m_decoder.TwoTypes());
    return TRUE;
}

void CTypeShaftDecoderWnd::Fill() {
    // Needed besides the same check in the base: the base's early return only leaves the base
    // method, and the text below would still be set.
    if (!IsWindow())
        return;
    CWheelDecoderWnd::Fill();
    SetDlgItemText(IdSecondType, m_decoder.SecondType());
}

BOOL CTypeShaftDecoderWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    if (id == IdSecondType && code == CBN_DROPDOWN) {
        // The list is filled each time it drops down, not when the window opens.
        FillTypes(IdSecondType);
        return TRUE;
    }
    // Written when the focus leaves the edit, not on each keystroke. ShowValues causes no
    // EN_KILLFOCUS, so Showing() need not be asked here. Control 1071 gives index 0 and control
    // 1076 gives index 1.
    if (code == EN_KILLFOCUS && (id == kWheel1.maximum || id == kWheel2.maximum)) {
        WriteCounters(id == kWheel1.maximum ? 0 : 1);
        return TRUE;
    }
    return CWheelDecoderWnd::OnCommand(wParam, lParam);
}

void CTypeShaftDecoderWnd::OnOK() {
    // The decoder counts its wheels from 1, while Position() counts from 0.
    pluvet::WheelPosition const& first = m_decoder.Wheel(1);
    pluvet::WheelPosition const& second = m_decoder.Wheel(2);
    // The same wheel twice is refused before anything is taken over.
    if (!(first.id == second.id && first.cycle == second.cycle)) {
        TakeCounters();
        if (m_decoder.TwoTypes())
            m_decoder.SetSecondType(pluvetui::Text(*this, IdSecondType));
    }
    // Called for an equal pair too; a false result keeps the window open with the user's input
    // still in it.
    if (m_decoder.TryOk())
        Close();
}
