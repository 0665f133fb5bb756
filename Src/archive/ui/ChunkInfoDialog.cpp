/*
 * Shows one archive entry in a modal dialog and writes the changed values back into the caller's
 * ChunkInfoEdit. OnInitDialog fills the controls from the entry with every box unticked. A click
 * on a box passes through OnCommand, which stores the ticks and enables or disables the matching
 * controls. OnOK then copies the controls into the entry together with the final ticks. One
 * property index ties kBoxes, m_ticks and the ticked flags together, so their orders must agree.
 */
#include "archive/ui/ChunkInfoDialog.h"

#include "archive/ui/CairnelUiLibrary.h"

#include "archive/CairnelStrings.h"

#include "platform/core/ExtensionModule.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <iterator>

namespace {

using D = CGtrChunkInfoDialog;
using E = cairnel::ChunkInfoEdit;
constexpr DWORD kBox = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
// No CBS_SORT here: AddString must append in call order, because the list position is used as the
// stored value.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

// Rows lie 17 units apart, with each box 2 units below the top of its field. The heights of 60 and
// 120 for the two combo boxes include their dropped-down lists.
const DialogTemplate kChunkInfoTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    250,
    150,
    MAKEINTRESOURCEW(51038),
    nullptr,
    0,
    {
        {WC_BUTTON, D::IdTimeBox, MAKEINTRESOURCEW(51039), kBox, 7, 9, 75, 10},
        {DATETIMEPICK_CLASS, D::IdDate, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 88, 7, 75, 13},
        {DATETIMEPICK_CLASS, D::IdTime, L"", DTS_TIMEFORMAT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 168, 7, 75, 13},
        {WC_BUTTON, D::IdSerialBox, MAKEINTRESOURCEW(51040), kBox, 7, 26, 75, 10},
        {WC_EDIT, D::IdSerial, L"", kEdit, 88, 24, 155, 13},
        {WC_BUTTON, D::IdTypeBox, MAKEINTRESOURCEW(51041), kBox, 7, 43, 75, 10},
        {WC_EDIT, D::IdType, L"", kEdit, 88, 41, 155, 13},
        {WC_BUTTON, D::IdBaseTypeBox, MAKEINTRESOURCEW(51042), kBox, 7, 60, 75, 10},
        {WC_EDIT, D::IdBaseType, L"", kEdit, 88, 58, 155, 13},
        {WC_BUTTON, D::IdBenchBox, MAKEINTRESOURCEW(51043), kBox, 7, 77, 75, 10},
        {WC_EDIT, D::IdBench, L"", kEdit, 88, 75, 155, 13},
        {WC_BUTTON, D::IdVerdictBox, MAKEINTRESOURCEW(51044), kBox, 7, 94, 75, 10},
        {WC_COMBOBOX, D::IdVerdict, L"", kList, 88, 92, 155, 60},
        {WC_BUTTON, D::IdKindBox, MAKEINTRESOURCEW(51045), kBox, 7, 111, 75, 10},
        {WC_COMBOBOX, D::IdKind, L"", kList, 88, 109, 155, 120},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(51046), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 136, 130, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(51028), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 193, 130, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_chunkInfoTemplate(D::kTemplateId, kChunkInfoTemplate);

// The boxes in the order of the edited properties.
constexpr int kBoxes[E::Properties] = {D::IdTimeBox,  D::IdSerialBox,  D::IdTypeBox, D::IdBaseTypeBox,
                                       D::IdBenchBox, D::IdVerdictBox, D::IdKindBox};

}  // namespace

// Only a reference to the edit is kept, so the caller's object must outlive the dialog.
CGtrChunkInfoDialog::CGtrChunkInfoDialog(cairnel::ChunkInfoEdit& edit)
    : CDialog3d(CairnelUiDLL, kTemplateId), m_edit(edit) {
    SetDialogTitle(platform::LoadLibraryOwnString(51038));
}

CGtrChunkInfoDialog* CGtrChunkInfoDialog::s_shown = nullptr;

CGtrChunkInfoDialog::~CGtrChunkInfoDialog() {
    // Another instance may have replaced the pointer since, and its entry must survive this
    // destructor.
    if (s_shown == this)
        s_shown = nullptr;
}

BOOL CGtrChunkInfoDialog::OnInitDialog() {
    // The base call runs the first data exchange, which attaches m_date and m_time to their
    // windows. Setting their times before it would reach no control.
    CDialog3d::OnInitDialog();
    s_shown = this;
    // The position is the verdict value itself: 0 is NOK, 1 is OK and 2 is none. Reordering these
    // strings would change what OnOK stores.
    auto* verdicts = static_cast<CComboBox*>(GetDlgItem(IdVerdict));
    for (unsigned text : {cairnel_text::ChunkVerdictNok, cairnel_text::ChunkVerdictOk, cairnel_text::ChunkVerdictNone})
        verdicts->AddString(CairnelLoadString(text));
    // Kinds go through KindPosition and KindOfPosition instead, so a change of this order has to
    // be matched in both conversions.
    auto* kinds = static_cast<CComboBox*>(GetDlgItem(IdKind));
    for (unsigned text :
         {cairnel_text::KindUndetermined, cairnel_text::KindSeries, cairnel_text::KindReference,
          cairnel_text::KindSpecial, cairnel_text::KindTest, cairnel_text::KindSeparator, cairnel_text::KindEvaluation,
          cairnel_text::KindFixedLimit, cairnel_text::KindLowerLearnLimit, cairnel_text::KindUpperLearnLimit})
        kinds->AddString(CairnelLoadString(text));
    CGtrChunkInfo const& entry = m_edit.entry;
    std::fill(std::begin(m_ticks), std::end(m_ticks), 0);
    CTime const time{time_t(entry.m_time)};
    m_date.SetTime(time);
    m_time.SetTime(time);
    SetDlgItemText(IdSerial, entry.m_serial);
    SetDlgItemText(IdType, entry.m_typeName);
    SetDlgItemText(IdBaseType, entry.m_baseType);
    SetDlgItemText(IdBench, entry.m_bench);
    verdicts->SetCurSel(entry.m_verdict);
    kinds->SetCurSel(cairnel::ChunkInfoEdit::KindPosition(entry.m_kind));
    // Carries the cleared ticks to the boxes; EnableControls then reads the same array and greys
    // every field.
    UpdateData(FALSE);
    EnableControls();
    return TRUE;
}

void CGtrChunkInfoDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdDate, m_date);
    DDX_Control(pDX, IdTime, m_time);
    // m_ticks holds ints because DDX_Check exchanges 0 or 1, while the edit keeps them as flags.
    for (unsigned property = 0; property < E::Properties; ++property)
        DDX_Check(pDX, kBoxes[property], m_ticks[property]);
}

void CGtrChunkInfoDialog::EnableControls() {
    auto enable = [this](int id, int tick) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(tick != 0);
    };
    // The time property has two pickers, so a single tick switches both.
    enable(IdDate, m_ticks[E::Time]);
    enable(IdTime, m_ticks[E::Time]);
    enable(IdSerial, m_ticks[E::Serial]);
    enable(IdType, m_ticks[E::Type]);
    enable(IdBaseType, m_ticks[E::BaseType]);
    enable(IdBench, m_ticks[E::Bench]);
    enable(IdVerdict, m_ticks[E::Verdict]);
    enable(IdKind, m_ticks[E::Kind]);
}

BOOL CGtrChunkInfoDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // BN_CLICKED is zero, a code that menu commands carry as well, so the id must also be one of
    // the boxes.
    if (HIWORD(wParam) == BN_CLICKED &&
        std::find(std::begin(kBoxes), std::end(kBoxes), int(LOWORD(wParam))) != std::end(kBoxes)) {
        // The ticks have to be fetched before they are copied and before EnableControls reads
        // them.
        UpdateData(TRUE);
        for (unsigned property = 0; property < E::Properties; ++property)
            m_edit.ticked[property] = m_ticks[property] != 0;
        EnableControls();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CGtrChunkInfoDialog::OnOK() {
    UpdateData(TRUE);
    CGtrChunkInfo& entry = m_edit.entry;
    // Disabled fields are read too, so the entry receives every text whatever its tick; only the
    // ticked flags tell which values count.
    GetDlgItemText(IdSerial, entry.m_serial);
    GetDlgItemText(IdType, entry.m_typeName);
    GetDlgItemText(IdBaseType, entry.m_baseType);
    GetDlgItemText(IdBench, entry.m_bench);
    SYSTEMTIME day{}, clock{};
    // The day comes from one picker and the clock from the other: a clock of 14:30:00 replaces
    // whatever time the date picker carries. Unless both report a valid value, the old time stays.
    if (m_date.GetTime(&day) == GDT_VALID && m_time.GetTime(&clock) == GDT_VALID)
        entry.m_time = CTime(day.wYear, day.wMonth, day.wDay, clock.wHour, clock.wMinute, clock.wSecond).GetTime();
    entry.m_verdict = static_cast<CComboBox*>(GetDlgItem(IdVerdict))->GetCurSel();
    entry.m_kind = cairnel::ChunkInfoEdit::KindOfPosition(static_cast<CComboBox*>(GetDlgItem(IdKind))->GetCurSel());
    for (unsigned property = 0; property < E::Properties; ++property)
        m_edit.ticked[property] = m_ticks[property] != 0;
    // The base call ends the modal loop, so the edit must be complete by then.
    CDialog3d::OnOK();
}
