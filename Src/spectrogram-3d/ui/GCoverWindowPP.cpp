/*
 * Shows the attach and mirage switches of a cover as two check boxes. Fill brings the module's
 * state in at construction, at start and whenever the page becomes active; OnApply carries the
 * boxes back, has the module store them and then binds or releases the cover.
 */
#include "spectrogram-3d/ui/GCoverWindowPP.h"

#include "platform/core/LibraryStrings.h"

#include "spectrogram-3d/ui/GCoverWindow.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr DWORD kCheckWindow = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr UINT kLabelWindow = 0xFFFF;

const DialogTemplate kTemplateWindow{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    250,
    120,
    MAKEINTRESOURCEW(45067),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, CGCoverWindowPP::IdAttach, MAKEINTRESOURCEW(45068), kCheckWindow, 14, 14, 220, 10},
        {WC_STATIC, kLabelWindow, MAKEINTRESOURCEW(45069), WS_VISIBLE, 26, 26, 215, 18},
        {WC_BUTTON, CGCoverWindowPP::IdMirage, MAKEINTRESOURCEW(45070), kCheckWindow, 14, 54, 220, 10},
        {WC_STATIC, kLabelWindow, MAKEINTRESOURCEW(45071), WS_VISIBLE, 26, 66, 215, 18},
    }};
// Stands after kTemplateWindow because it takes the finished template during initialisation.
const platform::ui::DialogTemplateRegistration g_windowTemplate(CGCoverWindowPP::kTemplateId, kTemplateWindow);

}  // namespace

CGCoverWindowPP::CGCoverWindowPP(CGCoverWindow& module)
    : CPropertyPage3d(TrivoltDLL, kTemplateId, platform::LoadLibraryString(trivolt_text::WindowPageCaption)),
      m_module(module) {
    Fill();
}

void CGCoverWindowPP::Fill() {
    m_attach = m_module.Attached() ? 1 : 0;
    m_mirage = m_module.Mirage() ? 1 : 0;
    // In the constructor there is no window yet; OnInitDialog fills again once the controls exist.
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

BOOL CGCoverWindowPP::OnInitDialog() {
    BOOL const result = CPropertyPage3d::OnInitDialog();
    Fill();
    return result;
}

BOOL CGCoverWindowPP::OnSetActive() {
    Fill();
    return CPropertyPage3d::OnSetActive();
}

void CGCoverWindowPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdAttach, m_attach);
    DDX_Check(pDX, IdMirage, m_mirage);
}

BOOL CGCoverWindowPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A click changes nothing in the module; it marks the page as modified, so that Apply becomes
    // available.
    if (HIWORD(wParam) == BN_CLICKED)
        SetModified(TRUE);
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

BOOL CGCoverWindowPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    // Both switches must reach the module before WriteCoverSettings, which stores the module's
    // values and not the page's.
    m_module.SetAttached(m_attach != 0);
    m_module.DoMirage(m_mirage != 0);
    m_module.WriteCoverSettings();
    // Binding takes over the parent's place and size at once. Releasing leaves the cover where it
    // is and makes it movable and sizable again.
    if (m_attach != 0)
        m_module.DoAttachToParent();
    else
        m_module.DoUnattachFromParent();
    return CPropertyPage3d::OnApply();
}
