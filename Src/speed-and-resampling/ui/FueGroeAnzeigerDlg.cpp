#include "speed-and-resampling/ui/FueGroeAnzeigerDlg.h"

#include "speed-and-resampling/ui/ResampUi.h"
#include "speed-and-resampling/ui/VarnockUiDll.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/HookRegistration.h"

#include <map>
#include <memory>

namespace {

class VarnockGaugeWindowsUi : public varnock::GaugeWindows {
public:
    void Show(CFueGroeAnzeiger& module) override { Window(module).Show(); }
    void Value(CFueGroeAnzeiger& module, float value, bool valid) override { Window(module).Value(value, valid); }
    void Settings(CFueGroeAnzeiger& module, FueGroeAnzeigeInfo const& info) override { Window(module).Settings(info); }
    void Forget(CFueGroeAnzeiger const& module) override { m_windows.erase(&module); }
    CFueGroeAnzeigerDlg* Find(CFueGroeAnzeiger const& module) const {
        auto const found = m_windows.find(&module);
        return found == m_windows.end() ? nullptr : found->second.get();
    }

private:
    CFueGroeAnzeigerDlg& Window(CFueGroeAnzeiger& module) {
        std::unique_ptr<CFueGroeAnzeigerDlg>& window = m_windows[&module];
        if (!window)
            window = std::make_unique<CFueGroeAnzeigerDlg>(module);
        return *window;
    }
    std::map<CFueGroeAnzeiger const*, std::unique_ptr<CFueGroeAnzeigerDlg>> m_windows;
};

using VarnockGaugeWindowsHook =
    platform::HookFunctions<varnock::GaugeWindows, &varnock::RegisterGaugeWindows, &varnock::GetGaugeWindows>;

platform::HookRegistration<VarnockGaugeWindowsUi, VarnockGaugeWindowsHook> g_varnockGaugeWindows;

}  // namespace

namespace varnockui {

CFueGroeAnzeigerDlg* GaugeWindowOf(CFueGroeAnzeiger const& module) {
    auto* windows = dynamic_cast<VarnockGaugeWindowsUi*>(varnock::GetGaugeWindows());
    return windows != nullptr ? windows->Find(module) : nullptr;
}

}  // namespace varnockui

CFueGroeAnzeigerDlg::CFueGroeAnzeigerDlg(CFueGroeAnzeiger& module)
    : CDialog3d(VarnockUiDLL, kTemplateId), m_module(module), m_gauge(CAnalogAnzeigePane::digital, true, true, true) {
    SetDialogTitle(module.UserIfName());
}

CFueGroeAnzeigerDlg::~CFueGroeAnzeigerDlg() {
    if (IsWindow())
        DestroyWindow();
}

void CFueGroeAnzeigerDlg::Show() {
    if (IsWindow()) {
        BringWindowToTop();
        return;
    }
    DisplayDialog();
}

void CFueGroeAnzeigerDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdGauge, m_gauge);
}

BOOL CFueGroeAnzeigerDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdGauge, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    ShowName();
    if (m_haveInfo)
        Settings(m_info);
    Value(m_value, m_valid);
    return TRUE;
}

void CFueGroeAnzeigerDlg::ShowName() {
    int const source = m_module.Source();
    if (source == -1) {
        CString title;
        GetWindowText(title);
        m_gauge.NamenSetzen(title);
        m_gauge.EinheitSetzen(CString(L"-"));
    } else {
        CQtParamInstance params(nullptr);
        m_gauge.NamenSetzen(params.ApplicationSignalName(source));
        m_gauge.EinheitSetzen(params.ApplicationSignalUnit(source));
    }
    m_gauge.AnzeigeAktualisieren();
}

void CFueGroeAnzeigerDlg::Value(float value, bool valid) {
    m_value = value;
    m_valid = valid;
    if (!IsWindow())
        return;
    if (valid)
        m_gauge.NeuerWert(value);
    else
        m_gauge.KeinWert();
}

void CFueGroeAnzeigerDlg::Settings(FueGroeAnzeigeInfo const& info) {
    m_info = info;
    m_haveInfo = true;
    if (!IsWindow())
        return;
    m_gauge.ExternerEinstellDialog(true);
    if ((info.flags1 & 1u) != 0)
        ShowName();
    if ((info.flags1 & 2u) != 0)
        m_gauge.WertebereichSetzen(info.range1[0], info.range1[1], false);
    auto on = [&info](unsigned bit) { return (info.flags2 & (1u << bit)) != 0; };
    if ((info.flags1 & 8u) != 0)
        m_gauge.MarkeUntenSetzen(info.range2[0], on(3), false);
    if ((info.flags1 & 16u) != 0)
        m_gauge.MarkeSetzen(info.range2[1], on(4), false);
    if ((info.flags1 & 32u) != 0)
        m_gauge.GrenzeUntenSetzen(info.range3[0], on(5), false);
    if ((info.flags1 & 64u) != 0)
        m_gauge.GrenzeSetzen(info.range3[1], on(6), false);
    m_gauge.AnzeigeAktualisieren();
}
