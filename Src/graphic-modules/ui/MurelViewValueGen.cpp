/*
 * Sends the position of a slider to a list of receivers held in m_values. PostCreate resolves the
 * list, and after that two paths lead to SendValue: a scroll message from the slider in
 * WindowProc, and the apply button in OnCommand, which first hands over new limits. DoDataExchange
 * connects the position and both limits with the controls.
 */
#include "graphic-modules/ui/MurelViewValueGen.h"

#include "graphic-modules/OrbelleStrings.h"

#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "Bellcove/SeaBase.h"
#include "module-framework/ModuleMaker.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"

namespace {

using VG = CMurelViewValueGen;
constexpr DWORD kGenEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;

const DialogTemplate kValueGenTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    220,
    62,
    MAKEINTRESOURCEW(41192),
    L"Microsoft Sans Serif",
    8,
    {
        {TRACKBAR_CLASS, VG::IdSlider, L"", TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP | WS_VISIBLE, 7, 7, 206, 20},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(41028), WS_VISIBLE, 7, 38, 20, 10},
        {WC_EDIT, VG::IdMin, L"", kGenEdit, 28, 36, 50, 12},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(41029), WS_VISIBLE, 84, 38, 20, 10},
        {WC_EDIT, VG::IdMax, L"", kGenEdit, 105, 36, 50, 12},
        {WC_BUTTON, VG::IdApply, MAKEINTRESOURCEW(41294), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 163, 35, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_valueGenTemplate(VG::kTemplateId, kValueGenTemplate);

CModuleRegister g_valueGen(RUNTIME_CLASS(CMurelViewValueGen), L"CMurelViewValueGen");

}  // namespace

// Dynamic creation uses the constructor without arguments, so that one has to stay.
IMPLEMENT_DYNCREATE(CMurelViewValueGen, CModuleDialog)

CMurelViewValueGen::CMurelViewValueGen() : CModuleDialog(OrbelleUiDLL, kTemplateId, nullptr, true) {}

// For a dialog with another template; OpenDialog later uses the id kept here. Such a template
// needs the slider and both limit fields under the same ids, because DoDataExchange refers to
// them.
CMurelViewValueGen::CMurelViewValueGen(unsigned int templateId, CWnd* parent)
    : CModuleDialog(OrbelleUiDLL, templateId, parent, true), m_templateId(templateId) {}

CMurelViewValueGen::~CMurelViewValueGen() = default;

void CMurelViewValueGen::PostCreate() {
    CModuleDialog::PostCreate();
    // Resolved once: a receiver that goes away later leaves the list by itself.
    m_values.Resolve(Module(), CSeaBase::ApplicationSea());
}

void CMurelViewValueGen::OpenDialog() { DisplayDialog(OrbelleUiDLL, m_templateId); }

void CMurelViewValueGen::DoDataExchange(CDataExchange* pDX) {
    CModuleDialog::DoDataExchange(pDX);
    DDX_Slider(pDX, IdSlider, m_position);
    DDX_Text(pDX, IdMax, m_maximum);
    DDX_Text(pDX, IdMin, m_minimum);
}

// Reads the slider directly instead of calling UpdateData, so moving it does not pull in limits
// that are still being typed. Without a slider the last known position is sent.
void CMurelViewValueGen::SendValue() {
    if (auto const* slider = static_cast<CSliderCtrl*>(GetDlgItem(IdSlider)))
        m_position = slider->GetPos();
    m_values.Send(m_position);
}

BOOL CMurelViewValueGen::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdApply && HIWORD(wParam) == BN_CLICKED) {
        // On failure the click still counts as handled, and neither limits nor value are passed
        // on.
        if (!UpdateData(TRUE))
            return TRUE;
        if (!m_values.SetLimits(m_minimum, m_maximum)) {
            AfxMessageBox(OrbelleLoadString(orbelle_text::FiniteLimits), MB_OK | MB_ICONEXCLAMATION);
            return TRUE;
        }
        // Sent again after the limits were accepted, so the receivers get a value without the
        // slider having to move.
        SendValue();
        return TRUE;
    }
    return CModuleDialog::OnCommand(wParam, lParam);
}

LRESULT CMurelViewValueGen::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam holds the handle of the control that scrolled and is 0 for the window's own scroll
    // bar. Each scroll message of the slider sends a value, so receivers follow while it is being
    // dragged.
    if (message == WM_HSCROLL && lParam != 0) {
        if (CWnd* slider = GetDlgItem(IdSlider); slider != nullptr && slider->m_hWnd == reinterpret_cast<HWND>(lParam))
            SendValue();
    }
    return CModuleDialog::WindowProc(message, wParam, lParam);
}
