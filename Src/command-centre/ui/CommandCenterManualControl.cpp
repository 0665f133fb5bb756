#include "command-centre/ui/CommandCenterManualControl.h"

#include "command-centre/centre/CommandCenter.h"
#include "command-centre/centre/PluvetStrings.h"
#include "command-centre/ui/PluvetUiLibrary.h"

#include "module-framework/CommandNames.h"

#include "dialog-toolkit/ui/Edges.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"

#include <functional>

namespace {

constexpr DWORD kManualPushCheck = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kManualImageCheck = kManualPushCheck | BS_BITMAP;
constexpr unsigned int kManualPane = 32777;
constexpr int kManualItemType = 0;
constexpr wchar_t const kManualMark[] = L" \u25c4";

using M = CCommandCenterManualControl;

const DialogTemplate kManualControlTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    126,
    147,
    MAKEINTRESOURCEW(41525),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, M::IdControlledBy, MAKEINTRESOURCEW(41526), BS_GROUPBOX | WS_VISIBLE, 4, 2, 118, 30},
        {WC_BUTTON, M::IdTestStand, MAKEINTRESOURCEW(41527), kManualImageCheck, 10, 13, 40, 15},
        {WC_BUTTON, M::IdManual, MAKEINTRESOURCEW(41528), kManualImageCheck, 54, 13, 40, 15},
        {WC_BUTTON, M::IdVerbose, MAKEINTRESOURCEW(41529), kManualPushCheck, 100, 13, 16, 15},
        {WC_BUTTON, M::IdSmallDisplay, MAKEINTRESOURCEW(41530), BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE, 110, 1, 12, 9},
        {WC_BUTTON, M::IdTypeGroup, MAKEINTRESOURCEW(41531), BS_GROUPBOX | WS_VISIBLE, 4, 34, 118, 46},
        {WC_COMBOBOX, M::IdType, L"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 10, 45, 106, 80},
        {WC_BUTTON, M::IdInserted, MAKEINTRESOURCEW(41532), kManualImageCheck, 10, 61, 50, 15},
        {WC_BUTTON, M::IdMeasuring, MAKEINTRESOURCEW(41533), kManualImageCheck, 66, 61, 50, 15},
        {WC_BUTTON, M::IdStepGroup, MAKEINTRESOURCEW(41534), BS_GROUPBOX | WS_VISIBLE, 4, 82, 118, 62},
        {WC_TREEVIEW, M::IdSteps, L"", TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 10, 93, 106, 47},
    }};
const platform::ui::DialogTemplateRegistration g_manualControlTemplate(CCommandCenterManualControl::kTemplateId,
                                                                       kManualControlTemplate);

void ManualControlLoad(CBitmap& bitmap, UINT id) {
    if (bitmap.GetSafeHandle() == nullptr)
        bitmap.Attach(::LoadBitmapW(PluvetUiDLL.hResource, MAKEINTRESOURCEW(id)));
}

void const* ManualControlData(int value) { return reinterpret_cast<void const*>(static_cast<intptr_t>(value)); }

}  // namespace

CCommandCenterManualControl::CCommandCenterManualControl(CCommandCenter& centre)
    : CDialog3d(PluvetUiDLL, kTemplateId), m_centre(centre) {
    SelectIcon(iconSettings);
    DontAbsorbControlKeys(false);
    m_tree.DontAbsorbControlKeys(false);
}

CCommandCenterManualControl::~CCommandCenterManualControl() { Close(); }

bool CCommandCenterManualControl::Show() {
    if (IsWindow()) {
        BringWindowToTop();
        return true;
    }
    m_shown = DisplayDialog() != 0 && IsWindow();
    return m_shown;
}

void CCommandCenterManualControl::Close() {
    m_shown = false;
    if (IsWindow())
        DestroyWindow();
}

void CCommandCenterManualControl::Refresh(int hint) {
    m_manual = m_centre.ManualOperation() != 0 ? 1 : 0;
    m_testStand = m_centre.AcceptAll() != 0 ? 1 : 0;
    m_inserted = m_centre.Inserted() ? 1 : 0;
    m_measuring = m_centre.Measuring() ? 1 : 0;
    m_verbose = m_centre.VerboseSetting(0) != 0 ? 1 : 0;
    if (IsWindow())
        PostMessage(kRefreshMessage, static_cast<WPARAM>(hint), 0);
}

BOOL CCommandCenterManualControl::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_centre.UserIfName());
    D3dLayoutChild(IdControlledBy, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdTypeGroup, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdType, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdStepGroup, CEdges::LEFT_RIGHT() | CEdges::TOP_BOTTOM());
    D3dLayoutChild(IdSteps, CEdges::LEFT_RIGHT() | CEdges::TOP_BOTTOM());
    D3dLayoutChild(IdSmallDisplay, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdVerbose, CEdges::TOP_RIGHT());
    for (int id : {IdTestStand, IdManual, IdInserted, IdMeasuring})
        D3dLayoutChild(id, CEdges::TOP_LEFT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    m_smallButton.SubclassDlgItem(IdSmallDisplay, this);
    m_smallButton.SetTooltip(PluvetLoadString(pluvet_text::SmallDisplay));
    ManualControlLoad(m_normalImage, kNormalBitmap);
    ManualControlLoad(m_checkedImage, kCheckedBitmap);
    ManualControlLoad(m_blockedImage, kBlockedBitmap);
    ManualControlLoad(m_standImage, kStandBitmap);
    ManualControlLoad(m_measuringImage, kMeasuringBitmap);
    PostMessage(kRefreshMessage, 0, 0);
    return TRUE;
}

void CCommandCenterManualControl::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdSteps, m_tree);
    DDX_Control(pDX, IdType, m_types);
    DDX_Check(pDX, IdMeasuring, m_measuring);
    DDX_Check(pDX, IdInserted, m_inserted);
    DDX_Check(pDX, IdManual, m_manual);
    DDX_Check(pDX, IdTestStand, m_testStand);
    DDX_Check(pDX, IdVerbose, m_verbose);
}

BOOL CCommandCenterManualControl::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == CBN_DROPDOWN && id == IdType) {
        OnTypeDropDown();
        return TRUE;
    }
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialog3d::OnCommand(wParam, lParam);
    switch (id) {
    case IdTestStand: OnTestStandChange(); return TRUE;
    case IdManual: OnManualChange(); return TRUE;
    case IdInserted: OnInsertedClicked(); return TRUE;
    case IdMeasuring: OnMeasuringClicked(); return TRUE;
    case IdSmallDisplay:
        Close();
        m_centre.ShowMiniDialog();
        return TRUE;
    case IdVerbose:
        UpdateData(TRUE);
        m_centre.SetVerboseSetting(0, m_verbose);
        return TRUE;
    default: return CDialog3d::OnCommand(wParam, lParam);
    }
}

BOOL CCommandCenterManualControl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    if (header == nullptr || static_cast<int>(header->idFrom) != IdSteps)
        return CDialog3d::OnNotify(wParam, lParam, pResult);
    auto const* change = reinterpret_cast<NMTREEVIEW const*>(lParam);
    switch (header->code) {
    case TVN_SELCHANGING:
        // Outside manual operation the steps are only shown.
        *pResult = m_manual == 0 && (change->action == TVC_BYMOUSE || change->action == TVC_BYKEYBOARD) ? 1 : 0;
        return TRUE;
    case TVN_SELCHANGED:
        // The window's own marking of the current step chooses nothing.
        if (m_manual != 0 && (change->action == TVC_BYMOUSE || change->action == TVC_BYKEYBOARD) &&
            change->itemNew.hItem != nullptr) {
            int const mode = m_tree.GetItemId(change->itemNew.hItem);
            wchar_t const* name = m_instance.ModeName(mode);
            m_centre.OnFlowControlCommand(3, ManualControlData(mode), mode >= 0 ? name : L"$Nil", this);
        }
        *pResult = 0;
        return TRUE;
    case NM_DBLCLK: *pResult = 1; return TRUE;
    default: return CDialog3d::OnNotify(wParam, lParam, pResult);
    }
}

LRESULT CCommandCenterManualControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRefreshMessage) {
        OnRefreshMessage(static_cast<int>(wParam));
        return 0;
    }
    return CDialog3d::WindowProc(message, wParam, lParam);
}

void CCommandCenterManualControl::OnTestStandChange() {
    UpdateData(TRUE);
    if (CModule::CurrentUserLevel() == 0) {
        // At level 0 the test stand always keeps command.
        m_testStand = 1;
        m_centre.SetAcceptAll(1);
    }
    if (m_testStand == 0 && m_manual == 0) {
        m_manual = 1;
        m_centre.SetManualOperation(1);
    }
    UpdateData(FALSE);
    UpdateControls();
    WriteControlMode();
    m_centre.SetAcceptAll(m_testStand);
}

void CCommandCenterManualControl::OnManualChange() {
    UpdateData(TRUE);
    if (m_testStand == 0 && m_manual == 0) {
        m_testStand = 1;
        m_centre.SetAcceptAll(1);
    }
    UpdateData(FALSE);
    UpdateControls();
    StatusBarInfo::PostStatusBarInfo(kManualPane, L"", static_cast<unsigned int>(m_manual));
    WriteControlMode();
    m_centre.SetManualOperation(m_manual);
}

void CCommandCenterManualControl::OnInsertedClicked() {
    if (m_centre.ManualOperation() == 0) {
        UpdateData(FALSE);
        return;
    }
    UpdateData(TRUE);
    GetDlgItem(IdInserted)->EnableWindow(FALSE);
    CString type;
    m_types.GetWindowText(type);
    CWaitCursor const wait;
    if (m_inserted != 0)
        m_centre.OnFlowControlCommand(1, ManualControlData(1), type, this);
    else
        m_centre.OnFlowControlCommand(2, ManualControlData(1), type, this);
}

void CCommandCenterManualControl::OnMeasuringClicked() {
    if (m_centre.ManualOperation() == 0) {
        UpdateData(FALSE);
        return;
    }
    UpdateData(TRUE);
    m_centre.OnFlowControlCommand(m_measuring != 0 ? 4 : 5, nullptr, nullptr, this);
}

void CCommandCenterManualControl::OnTypeDropDown() {
    if (!m_instance.Initialized())
        m_centre.LoadCandidateParams();
    m_instance.FillTypeNameCombo(m_types);
    m_types.FitToWidth();
}

void CCommandCenterManualControl::OnRefreshMessage(int hint) {
    if (!IsWindow())
        return;
    UpdateData(FALSE);
    if (hint == 1) {
        CString const& type = m_centre.TypeName();
        int index = m_types.FindStringExact(-1, type);
        if (index == CB_ERR)
            index = m_types.AddString(type);
        m_types.SetCurSel(index);
        RebuildTree();
    }
    MarkCurrentStep();
    UpdateControls();
}

void CCommandCenterManualControl::WriteControlMode() {
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupSetInt(L"ControlMode", m_manual, 0);
}

void CCommandCenterManualControl::SetButtonImage(int id, CBitmap& image) {
    SendDlgItemMessage(id, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image.GetSafeHandle()));
}

void CCommandCenterManualControl::UpdateControls() {
    if (!IsWindow())
        return;
    bool blocked = false;
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        blocked = messages->LookupGetBool(wpWavPlaybackRunning, 0, false) &&
                  messages->LookupGetBool(wpWavPlaybackBlockSpsCommands, 0, false);
    m_playbackBlocks = blocked;
    CBitmap& standChecked = blocked ? m_blockedImage : m_checkedImage;
    SetButtonImage(IdTestStand, m_testStand != 0 ? standChecked : m_standImage);
    SetButtonImage(IdManual, m_manual != 0 ? m_checkedImage : m_normalImage);
    SetButtonImage(IdInserted, m_inserted != 0 ? standChecked : m_normalImage);
    SetButtonImage(IdMeasuring, m_measuring != 0 ? m_measuringImage : m_normalImage);
    bool const manual = m_manual != 0;
    bool const inserted = m_centre.Inserted();
    GetDlgItem(IdTestStand)->EnableWindow(!blocked);
    GetDlgItem(IdInserted)->EnableWindow(manual && !blocked && !m_centre.InsertInProgress() && !m_centre.Busy());
    GetDlgItem(IdType)->EnableWindow(manual && !blocked && !inserted);
    GetDlgItem(IdSteps)->EnableWindow(inserted && !blocked);
    GetDlgItem(IdMeasuring)->EnableWindow(manual && !blocked && inserted && m_centre.CurrentMode() >= 0);
}

CString CCommandCenterManualControl::StepText(int mode) const {
    if (mode == -1)
        return L"\u2014 N \u2014";
    int level = 0;
    auto const record = m_instance.ModeProperty().find(QIdx1(CQtParamInstance::VirtMode2BaseMode(mode)));
    if (record != m_instance.ModeProperty().end())
        level = record->second.DisplayLevel & 7;
    CString text;
    for (int i = 1; i < level; ++i)
        text += L'\u2026';
    if (level > 0)
        text += L"\u2026\u2026 ";
    wchar_t const* name = m_instance.ModeName(mode);
    text += name != nullptr ? name : L"";
    if (CQtParamInstance::ShowIdsInDialogs()) {
        CString id;
        id.Format(L" [%d]", mode);
        text += id;
    }
    return text.Left(kItemTextLimit);
}

void CCommandCenterManualControl::RebuildTree() {
    m_tree.DeleteAllItems();
    for (auto const& entry : m_instance.Mode()) {
        int const mode = entry.first.part[0];
        if (mode == -1 || m_instance.ModeIsHidden(mode))
            continue;
        auto const record = m_instance.ModeProperty().find(QIdx1(CQtParamInstance::VirtMode2BaseMode(mode)));
        if (record != m_instance.ModeProperty().end() && (record->second.ModeTypeFlags & 1u) == 0)
            continue;
        m_tree.InsertTreeItem(StepText(mode), 0, 0, TVI_ROOT, kManualItemType, mode);
    }
    if (m_centre.Options() != 0)
        m_tree.InsertTreeItem(StepText(-1), 0, 0, TVI_ROOT, kManualItemType, -1);
}

void CCommandCenterManualControl::MarkCurrentStep() {
    int const current = m_centre.CurrentMode();
    HTREEITEM marked = nullptr;
    std::function<void(HTREEITEM)> visit = [&](HTREEITEM item) {
        for (; item != nullptr; item = m_tree.GetNextSiblingItem(item)) {
            int const mode = m_tree.GetItemId(item);
            CString text = StepText(mode);
            m_tree.SetItemState(item, 0, TVIS_BOLD | TVIS_SELECTED);
            if (marked == nullptr && mode == current) {
                marked = item;
                text += kManualMark;
                m_tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD);
            }
            m_tree.SetItemText(item, text);
            visit(m_tree.GetChildItem(item));
        }
    };
    visit(m_tree.GetRootItem());
    if (marked == nullptr && current != -1) {
        wchar_t const* name = m_instance.ModeName(current);
        marked = m_tree.InsertTreeItem(CString(name != nullptr ? name : L"") + kManualMark, 0, 0, TVI_ROOT,
                                       kManualItemType, current);
        m_tree.SetItemState(marked, TVIS_BOLD, TVIS_BOLD);
    }
    m_tree.SelectItem(marked);
}
