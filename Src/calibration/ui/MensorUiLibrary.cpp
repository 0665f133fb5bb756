// The window library's side of the calibrator's window hook: one display options window per
// calibrator, made at its first show and ended with the calibrator.

#include "calibration/ui/MensorUiLibrary.h"

#include "calibration/MensorWindows.h"
#include "calibration/MensorStrings.h"
#include "calibration/ui/CalibNodeInfo.h"
#include "calibration/ui/CalibSourceEditorDlg.h"
#include "calibration/ui/CalibratorDlg.h"
#include "calibration/ui/DisplayOptions.h"

#include "processing-modules/ui/DialogWindowSupport.h"

#include "platform/core/HookRegistration.h"
#include "platform/ui/Menu.h"

#include <map>
#include <memory>

// The record starts out empty and is handed to g_mensorUiLifetime below. Objects of one source
// file end in reverse order, so g_mensorWindows, defined last, is gone before that lifetime object
// ends.
AFX_EXTENSION_MODULE MensorUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_mensorUiLifetime(MensorUiDLL, L"MensorUi.DLL Initializing\n",
                                                    L"MensorUi.DLL Terminating\n");

// Windows are kept per calibrator, keyed by its address. Calls that must reach a window go through
// WindowFor, which hands back a reference; calls that refresh or ask go through the finders and do
// nothing on null, so a tick of the engine brings up no window the operator has not asked for.
class MensorWindowsUi : public mensor::MensorWindows {
public:
    void ShowOptions(CCalibrator& calibrator) override { m_options.WindowFor<CDisplayOptions>(calibrator).Show(); }
    void ShowSourceEditor(CCalibrator& calibrator, SCalibrationSpec const& record) override {
        // One editor serves the calibrator for all its sources, so the record is replaced at each
        // call, before Open.
        CCalibSourceEditorDlg& editor = m_editors.WindowFor<CCalibSourceEditorDlg>(calibrator);
        editor.SetRecord(record);
        editor.Open();
    }
    void SourcesRead(CCalibrator& calibrator) override {
        // Open is called again to renew an editor that is already open; one that was closed stays
        // closed.
        if (CCalibSourceEditorDlg* editor = SourceEditor(&calibrator); editor != nullptr && editor->IsOpen())
            editor->Open();
    }
    void ShowDialog(CCalibrator& calibrator) override { m_dialogs.WindowFor<CCalibratorDlg>(calibrator).Display(); }
    bool DialogOpen(CCalibrator const& calibrator) const override {
        CCalibratorDlg const* dialog = Dialog(&calibrator);
        // Having a dialog object is not enough: after Cancel the object is still in the map,
        // closed.
        return dialog != nullptr && dialog->IsOpen();
    }
    void Refill(CCalibrator& calibrator) override {
        if (CCalibratorDlg* dialog = Dialog(&calibrator))
            dialog->Refill();
    }
    void UpdateValues(CCalibrator& calibrator, bool force) override {
        if (CCalibratorDlg* dialog = Dialog(&calibrator))
            dialog->UpdateValues(force);
    }
    void UpdateRow(CCalibrator& calibrator, int signal) override {
        if (CCalibratorDlg* dialog = Dialog(&calibrator))
            dialog->UpdateRow(signal, -1);
    }
    void SelectRow(CCalibrator& calibrator, int signal) override {
        if (CCalibratorDlg* dialog = Dialog(&calibrator))
            dialog->SelectSignal(signal);
    }
    void SetCalibrating(CCalibrator& calibrator, bool on) override {
        if (CCalibratorDlg* dialog = Dialog(&calibrator))
            dialog->SetCalibrating(on);
    }
    void ShowMode(CCalibrator& calibrator) override {
        if (CCalibratorDlg* dialog = Dialog(&calibrator))
            dialog->ShowMode();
    }
    void CalibrateSelection(CCalibrator& calibrator) override {
        // WindowFor and not Dialog: the request is not dropped when the calibrator has no dialog
        // object yet.
        m_dialogs.WindowFor<CCalibratorDlg>(calibrator).CalibrateSelection();
    }
    void ShowNodeInfo(CCalibrator& calibrator) override {
        // The subscript adds a null entry for a new calibrator, and the reference lets the
        // assignment below fill that same entry.
        std::unique_ptr<CCalibNodeInfoFrameUser>& user = m_nodeInfo[&calibrator];
        if (!user)
            user = std::make_unique<CCalibNodeInfoFrameUser>(calibrator);
        user->Open();
    }
    bool NodeInfoOpen(CCalibrator const& calibrator) const override {
        CCalibNodeInfoFrameUser const* user = NodeInfo(&calibrator);
        return user != nullptr && user->IsOpen();
    }
    void SetNodeInfoCaption(CCalibrator& calibrator, CString const& channel, CString const& signal) override {
        if (CCalibNodeInfoFrameUser* user = NodeInfo(&calibrator))
            user->SetCaption(channel, signal);
    }
    void UpdateNodeInfo(CCalibrator& calibrator) override {
        if (CCalibNodeInfoFrameUser* user = NodeInfo(&calibrator))
            user->Update();
    }
    void SaveNodeInfoSettings(CCalibrator& calibrator) override {
        if (CCalibNodeInfoFrameUser* user = NodeInfo(&calibrator))
            user->SaveSettings();
    }
    CCalibNodeInfoFrameUser* NodeInfo(CCalibrator const* calibrator) const {
        // find and not the subscript, so that asking leaves no empty entry behind and works on a
        // const map.
        auto found = m_nodeInfo.find(calibrator);
        return found != m_nodeInfo.end() ? found->second.get() : nullptr;
    }
    void ApplyCheckedValues(CCalibrator& calibrator) override {
        m_dialogs.WindowFor<CCalibratorDlg>(calibrator).ApplyCheckedValues();
    }
    void InsertOptionsEntry(CMenu* menu) override {
        // The new entry goes to the top, and its id is one above that of the entry that was first
        // until now: a menu starting with 500 gets 501. The id is read before the insertion takes
        // place.
        menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, menu->GetMenuItemID(0) + 1,
                         MensorLoadString(mensor_text::Options) + L"...");
    }
    // Every map must drop the calibrator here: a later one could get the same address and would
    // then find windows bound to the ended one. The dialog is unlinked while it is still in its
    // map.
    void ForgetCalibrator(CCalibrator const& calibrator) override {
        m_options.Forget(&calibrator);
        m_editors.Forget(&calibrator);
        if (CCalibratorDlg* dialog = Dialog(&calibrator))
            dialog->Unlink();
        m_dialogs.Forget(&calibrator);
        m_nodeInfo.erase(&calibrator);
    }
    CCalibratorDlg* Dialog(CCalibrator const* calibrator) const {
        // The cast relies on m_dialogs being filled through WindowFor<CCalibratorDlg> alone. A
        // null result stays null.
        return static_cast<CCalibratorDlg*>(m_dialogs.Find(calibrator));
    }
    CDisplayOptions* Options(CCalibrator const* calibrator) const {
        return static_cast<CDisplayOptions*>(m_options.Find(calibrator));
    }
    CCalibSourceEditorDlg* SourceEditor(CCalibrator const* calibrator) const {
        return static_cast<CCalibSourceEditorDlg*>(m_editors.Find(calibrator));
    }

private:
    // One map for each window class, because the finders cast what they find to that class without
    // a check.
    tessilui::DialogWindowMap m_options;
    tessilui::DialogWindowMap m_editors;
    tessilui::DialogWindowMap m_dialogs;
    std::map<CCalibrator const*, std::unique_ptr<CCalibNodeInfoFrameUser>> m_nodeInfo;
};

// Hook() gives the concrete class, which the functions below need: their finders are not overrides
// of the hook interface.
platform::HookRegistration<
    MensorWindowsUi,
    platform::HookFunctions<mensor::MensorWindows, mensor::RegisterMensorWindows, mensor::GetMensorWindows>>
    g_mensorWindows;

}  // namespace

namespace mensorui {

// The window stays owned by the map, so a caller must not delete the pointer or keep it beyond
// ForgetCalibrator.
CDisplayOptions* OptionsOf(CCalibrator const* calibrator) { return g_mensorWindows.Hook().Options(calibrator); }

CCalibNodeInfoFrameUser* NodeInfoOf(CCalibrator const* calibrator) {
    return g_mensorWindows.Hook().NodeInfo(calibrator);
}

CCalibratorDlg* DialogOf(CCalibrator const* calibrator) { return g_mensorWindows.Hook().Dialog(calibrator); }

CCalibSourceEditorDlg* SourceEditorOf(CCalibrator const* calibrator) {
    return g_mensorWindows.Hook().SourceEditor(calibrator);
}

}  // namespace mensorui
