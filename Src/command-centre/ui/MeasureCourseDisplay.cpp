#include "command-centre/ui/MeasureCourseDisplay.h"

#include "command-centre/centre/PluvetStrings.h"
#include "command-centre/ui/PluvetUiLibrary.h"

#include "dialog-toolkit/ui/Edges.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageResources.h"

namespace {

constexpr DWORD kCourseShown = WS_BORDER | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL;
constexpr DWORD kCourseLamp = BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_BITMAP | WS_TABSTOP | WS_VISIBLE;

using D = CMeasureCourseDisplay;

const DialogTemplate kMeasureCourseTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    160,
    84,
    MAKEINTRESOURCEW(41558),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, D::IdTypeGroup, MAKEINTRESOURCEW(41559), BS_GROUPBOX | WS_VISIBLE, 4, 2, 152, 36},
        {WC_EDIT, D::IdType, L"", kCourseShown, 10, 16, 100, 13},
        {WC_BUTTON, D::IdReady, MAKEINTRESOURCEW(41560), kCourseLamp, 118, 10, 24, 24},
        {WC_BUTTON, D::IdNormalDisplay, MAKEINTRESOURCEW(41530), BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE, 144, 2, 12,
         10},
        {WC_BUTTON, D::IdStepGroup, MAKEINTRESOURCEW(41561), BS_GROUPBOX | WS_VISIBLE, 4, 42, 152, 38},
        {WC_EDIT, D::IdStep, L"", kCourseShown, 10, 58, 100, 13},
        {WC_BUTTON, D::IdMeasuring, MAKEINTRESOURCEW(41562), kCourseLamp, 118, 52, 24, 24},
    }};
const platform::ui::DialogTemplateRegistration g_measureCourseTemplate(CMeasureCourseDisplay::kTemplateId,
                                                                       kMeasureCourseTemplate);

void MeasureCourseLoad(CBitmap& bitmap, UINT id) {
    if (bitmap.GetSafeHandle() == nullptr)
        bitmap.Attach(::LoadBitmapW(PluvetUiDLL.hResource, MAKEINTRESOURCEW(id)));
}

}  // namespace

CMeasureCourseDisplay::CMeasureCourseDisplay(std::function<void()> switchBack)
    : CDialog3d(PluvetUiDLL, kTemplateId), m_switchBack(std::move(switchBack)) {
    DontAbsorbAnyKeys();
}

CMeasureCourseDisplay::~CMeasureCourseDisplay() { Close(); }

void CMeasureCourseDisplay::Open() {
    if (IsWindow()) {
        BringWindowToTop();
        return;
    }
    m_open = DisplayDialog() != 0 && IsWindow();
}

void CMeasureCourseDisplay::Close() {
    m_open = false;
    if (IsWindow())
        DestroyWindow();
}

void CMeasureCourseDisplay::SetType(CString const& text) {
    m_type = text;
    Refresh();
}

void CMeasureCourseDisplay::SetStepText(CString const& text) {
    m_step = text;
    Refresh();
}

void CMeasureCourseDisplay::SetStep(int mode) {
    wchar_t const* name = mode >= 0 ? m_instance.ModeName(mode) : nullptr;
    m_step = name != nullptr ? CString(name) : CString();
}

void CMeasureCourseDisplay::SetReady(bool on) {
    m_ready = on ? 1 : 0;
    Refresh();
}

void CMeasureCourseDisplay::SetMeasuring(bool on) {
    m_measuring = on ? 1 : 0;
    Refresh();
}

BOOL CMeasureCourseDisplay::OnInitDialog() {
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdTypeGroup, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdType, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdReady, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdNormalDisplay, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdStepGroup, CEdges::BOTTOM_LEFT_RIGHT());
    D3dLayoutChild(IdStep, CEdges::BOTTOM_LEFT_RIGHT());
    D3dLayoutChild(IdMeasuring, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    m_normalButton.SubclassDlgItem(IdNormalDisplay, this);
    m_normalButton.SetTooltip(PluvetLoadString(pluvet_text::NormalDisplay));
    MeasureCourseLoad(m_offImage, kOffBitmap);
    MeasureCourseLoad(m_readyImage, kReadyBitmap);
    MeasureCourseLoad(m_measuringImage, kMeasuringBitmap);
    Refresh();
    return TRUE;
}

void CMeasureCourseDisplay::Refresh() {
    if (!IsWindow())
        return;
    SetDlgItemText(IdType, m_type);
    SetDlgItemText(IdStep, m_step);
    struct Lamp {
        int id;
        int on;
        CBitmap& image;
    };
    for (Lamp const& lamp : {Lamp{IdReady, m_ready, m_readyImage}, Lamp{IdMeasuring, m_measuring, m_measuringImage}}) {
        CheckDlgButton(lamp.id, lamp.on != 0 ? BST_CHECKED : BST_UNCHECKED);
        CBitmap& image = lamp.on != 0 ? lamp.image : m_offImage;
        SendDlgItemMessage(lamp.id, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image.GetSafeHandle()));
    }
}

BOOL CMeasureCourseDisplay::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialog3d::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IdReady:
    case IdMeasuring:
        // The lamps only show state.
        Refresh();
        return TRUE;
    case IdNormalDisplay:
        Close();
        if (m_switchBack)
            m_switchBack();
        return TRUE;
    default: return CDialog3d::OnCommand(wParam, lParam);
    }
}
