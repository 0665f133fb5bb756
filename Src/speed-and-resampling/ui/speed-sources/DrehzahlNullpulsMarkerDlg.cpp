/*
 * Edits the settings of a zero-pulse marker and draws the curves it captures. Apply hands the
 * fields to the module, while Update brings back its status, percentage and, when the capture
 * count has changed, three new curves. RedrawScope keeps the scope's registered curves in step
 * with them, using -1 in m_curves for a curve that is not registered. The scope exists only after
 * OnInitDialog has created it, so drawing before that does nothing.
 */
#include "speed-and-resampling/ui/speed-sources/DrehzahlNullpulsMarkerDlg.h"

#include "plot/ui/Scope.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using M = CDrehzahlNullpulsMarkerDlg;
constexpr DWORD kMarkerCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kMarkerEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;

// The frame can be dragged to a new size, and OnInitDialog tells the layout how each control
// follows. The owner-drawn button is the area the scope is bound to.
const DialogTemplate kMarkerTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    320,
    250,
    MAKEINTRESOURCEW(43159),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, 1191, MAKEINTRESOURCEW(43160), WS_VISIBLE, 7, 7, 150, 18},
        {WC_COMBOBOX, M::IdTarget, L"", kMarkerCombo, 163, 7, 150, 100},
        {WC_STATIC, 1192, MAKEINTRESOURCEW(43161), WS_VISIBLE, 7, 29, 150, 10},
        {WC_COMBOBOX, M::IdSource, L"", kMarkerCombo, 163, 27, 150, 100},
        {WC_STATIC, 1197, MAKEINTRESOURCEW(43162), WS_VISIBLE, 7, 47, 150, 10},
        {WC_EDIT, M::IdDelay, L"", kMarkerEdit, 163, 45, 50, 12},
        {WC_STATIC, 1193, MAKEINTRESOURCEW(43163), WS_VISIBLE, 7, 63, 150, 18},
        {WC_EDIT, M::IdRatio, L"", kMarkerEdit, 163, 63, 50, 12},
        {WC_STATIC, 1225, MAKEINTRESOURCEW(43164), WS_VISIBLE, 7, 85, 306, 18},
        {WC_EDIT, M::IdStatus, L"", kMarkerEdit | ES_READONLY, 7, 105, 240, 12},
        {WC_STATIC, M::IdPercentage, MAKEINTRESOURCEW(43165), WS_VISIBLE, 253, 107, 60, 10},
        {WC_BUTTON, M::IdCapture, MAKEINTRESOURCEW(43166), WS_TABSTOP | WS_VISIBLE, 7, 121, 70, 14},
        {WC_BUTTON, M::IdScope, MAKEINTRESOURCEW(43167), BS_OWNERDRAW | WS_VISIBLE, 7, 139, 306, 86},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 230, 50, 14},
        {WC_BUTTON, M::IdApply, MAKEINTRESOURCEW(43027), WS_TABSTOP | WS_VISIBLE, 135, 230, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), WS_TABSTOP | WS_VISIBLE, 263, 230, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_markerTemplate(M::kTemplateId, kMarkerTemplate);

}  // namespace

CDrehzahlNullpulsMarkerDlg::CDrehzahlNullpulsMarkerDlg(CDrehzahlNullpulsMarker& module)
    : CDerivedSourceDlg(module, kTemplateId), m_module(module) {}

void CDrehzahlNullpulsMarkerDlg::TakeModuleValues() {
    m_values = m_module.Settings();
    m_status = m_module.Status();
    // Shows "X" until the module has a percentage. Update, by contrast, keeps the last percentage
    // when the module's text is empty.
    m_percentage = m_module.PercentageText().IsEmpty() ? CString(L"X") : m_module.PercentageText();
    if (IsShown()) {
        m_target.Fill(Clavis::qSensor, m_values.target, 0);
        m_source.Fill(Clavis::qSensor, m_values.source, 0);
    }
    Refresh();
}

void CDrehzahlNullpulsMarkerDlg::Update() {
    m_status = m_module.Status();
    if (!m_module.PercentageText().IsEmpty())
        m_percentage = m_module.PercentageText();
    if (!IsShown())
        return;
    SetDlgItemText(IdStatus, m_status);
    SetDlgItemText(IdPercentage, m_percentage);
    // The count is compared only while the window is shown. Captures made while it is closed leave
    // m_captures behind, so the next Update with the window open fetches the latest curves.
    if (m_module.Captures() != m_captures) {
        m_captures = m_module.Captures();
        for (int c = 0; c < 3; ++c)
            m_shown[c] = m_module.ShownCurve(static_cast<CDrehzahlNullpulsMarker::Curve>(c));
        RedrawScope();
    }
}

void CDrehzahlNullpulsMarkerDlg::RedrawScope() {
    if (m_scope.DasScope() == nullptr)
        return;
    // Only the first two curves are tested, because the third may be absent simply for want of a
    // delay.
    bool const fresh = m_curves[0] == -1 && m_curves[1] == -1;
    unsigned const colours[3] = {3, 2, 4};
    for (int c = 0; c < 3; ++c) {
        // The third curve is drawn only with a delay above 0. Once the delay is set to 0, the next
        // redraw removes the curve and resets its number to -1, so a later delay registers it
        // anew.
        bool const wanted = c < 2 || m_values.delay > 0.0f;
        if (!wanted) {
            if (m_curves[c] != -1)
                m_scope.KurveAbmelden(m_curves[c]);
            m_curves[c] = -1;
        } else if (m_curves[c] == -1) {
            m_curves[c] = m_scope.NeueKurveAnmelden(&m_shown[c], true, colours[c], 0, -1);
        } else {
            m_scope.NeueDaten(m_curves[c], &m_shown[c]);
        }
    }
    // Scaling is set only when the curves are first registered; later captures leave the current
    // view as it is.
    if (fresh) {
        m_scope.Autoscale(1);
        m_scope.DasScope()->SkalierungSetzen(2, -4.0, 4.0);
    }
}

BOOL CDrehzahlNullpulsMarkerDlg::OnInitDialog() {
    // Curve numbers from an earlier showing belong to a scope that is gone. Without the reset,
    // RedrawScope would send new data to curves the new scope does not know.
    for (int& curve : m_curves)
        curve = -1;
    CDerivedSourceDlg::OnInitDialog();
    m_target.Fill(Clavis::qSensor, m_values.target, 0);
    m_source.Fill(Clavis::qSensor, m_values.source, 0);
    // The labels end at 5000, where the fields begin, so the two columns share any added width
    // without overlapping.
    for (int id : {1191, 1192, 1197, 1193})
        D3dLayoutChild(id, CRect(0, 0, 5000, 0));
    for (int id : {int(IdTarget), int(IdSource), int(IdDelay), int(IdRatio)})
        D3dLayoutChild(id, CRect(5000, 0, 10000, 0));
    D3dLayoutChild(1225, CRect(0, 0, 10000, 0));
    D3dLayoutChild(IdStatus, CRect(0, 0, 10000, 0));
    // The percentage stays beside the status's right end.
    D3dLayoutChild(IdPercentage, CRect(10000, 0, 10000, 0));
    D3dLayoutChild(IdScope, CRect(0, 0, 10000, 10000));
    D3dLayoutChild(IDOK, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_CENTER());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    UpdateData(FALSE);
    // The scope takes its size from the bound control, so it is created after the exchange and the
    // layout. Curves left from an earlier showing are then drawn at once.
    CRect area;
    m_scope.GetClientRect(&area);
    m_scope.Create(area);
    if (m_captures > 0)
        RedrawScope();
    return TRUE;
}

void CDrehzahlNullpulsMarkerDlg::DoDataExchange(CDataExchange* pDX) {
    CDerivedSourceDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IdTarget, m_target);
    DDX_Control(pDX, IdSource, m_source);
    DDX_Control(pDX, IdScope, m_scope);
    DDX_Text(pDX, IdDelay, m_values.delay);
    DDX_Text(pDX, IdRatio, m_values.expectedRatio);
    DDX_Text(pDX, IdStatus, m_status);
    DDX_Text(pDX, IdPercentage, m_percentage);
}

// Corrects what the module should not get: a delay of -2 becomes 0 and a ratio of 0 becomes 1. The
// final UpdateData(FALSE) shows the corrected values, which matters when Apply leaves the window
// open.
bool CDrehzahlNullpulsMarkerDlg::Apply() {
    if (!UpdateData(TRUE) || !Numbers({m_values.delay}))
        return false;
    m_values.target = m_target.Retrieve();
    m_values.source = m_source.Retrieve();
    if (m_values.delay < 0.0f)
        m_values.delay = 0.0f;
    if (m_values.expectedRatio == 0)
        m_values.expectedRatio = 1;
    m_module.SetSettings(m_values);
    UpdateData(FALSE);
    return true;
}

bool CDrehzahlNullpulsMarkerDlg::OnButton(int id) {
    if (id != IdCapture)
        return false;
    // The capture is requested whether or not Apply can then read the fields, and the click counts
    // as handled either way.
    m_module.RequestCapture();
    Apply();
    return true;
}
