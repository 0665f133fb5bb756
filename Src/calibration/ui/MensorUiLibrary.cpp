// The window library's side of the calibrator's window hook: one display options window per
// calibrator, made at its first show and ended with the calibrator.

#include "calibration/ui/MensorUiLibrary.h"

#include "calibration/MensorWindows.h"
#include "calibration/ui/CalibSourceEditorDlg.h"
#include "calibration/ui/DisplayOptions.h"

#include "processing-modules/DialogWindowSupport.h"

#include "platform/core/HookRegistration.h"

AFX_EXTENSION_MODULE MensorUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_mensorUiLifetime(MensorUiDLL, L"MensorUi.DLL Initializing\n",
                                                    L"MensorUi.DLL Terminating\n");

class MensorWindowsUi : public mensor::MensorWindows {
public:
    void ShowOptions(CCalibrator& calibrator) override { m_options.WindowFor<CDisplayOptions>(calibrator).Show(); }
    void ShowSourceEditor(CCalibrator& calibrator, SCalibrationSpec const& record) override {
        CCalibSourceEditorDlg& editor = m_editors.WindowFor<CCalibSourceEditorDlg>(calibrator);
        editor.SetRecord(record);
        editor.Open();
    }
    void SourcesRead(CCalibrator& calibrator) override {
        if (CCalibSourceEditorDlg* editor = SourceEditor(&calibrator); editor != nullptr && editor->IsOpen())
            editor->Open();
    }
    void ForgetCalibrator(CCalibrator const& calibrator) override {
        m_options.Forget(&calibrator);
        m_editors.Forget(&calibrator);
    }
    CDisplayOptions* Options(CCalibrator const* calibrator) const {
        return static_cast<CDisplayOptions*>(m_options.Find(calibrator));
    }
    CCalibSourceEditorDlg* SourceEditor(CCalibrator const* calibrator) const {
        return static_cast<CCalibSourceEditorDlg*>(m_editors.Find(calibrator));
    }

private:
    tessilui::DialogWindowMap m_options;
    tessilui::DialogWindowMap m_editors;
};

platform::HookRegistration<
    MensorWindowsUi,
    platform::HookFunctions<mensor::MensorWindows, mensor::RegisterMensorWindows, mensor::GetMensorWindows>>
    g_mensorWindows;

}  // namespace

namespace mensorui {

CDisplayOptions* OptionsOf(CCalibrator const* calibrator) { return g_mensorWindows.Hook().Options(calibrator); }

CCalibSourceEditorDlg* SourceEditorOf(CCalibrator const* calibrator) {
    return g_mensorWindows.Hook().SourceEditor(calibrator);
}

}  // namespace mensorui
