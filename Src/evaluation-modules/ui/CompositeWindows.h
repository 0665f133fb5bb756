/*
 * Declares a scope host around a self-deleting frame and two dialogs that each work on a state
 * object held by reference. The owner drives the scope window through the CompositeScopeHost
 * interface and hears of its end through the callback given to Open. The dialogs receive Apply, OK
 * and Cancel as hooks from their base classes and pass them on to the state; the module dialog's
 * base lets Apply and OK through only after the input was accepted.
 */
#pragma once
// The windows of the composite action test module: its scope window (a frame with one scope
// whose curves show the module's display items), the module dialog 1005 with the settings and
// the result table, and the scope settings dialog 1006. Modeless, main thread only.

#include "evaluation-modules/CompositeActionTestModule.h"
#include "evaluation-modules/OstrelWindows.h"

#include "evaluation-modules/ui/CheckedDialogWindow.h"

#include "processing-modules/ui/ProcModuleDialogWindow.h"

#include "plot/ui/ScopeView.h"

#include "dialog-toolkit/ui/StandaloneFrame.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "evaluation-modules/OstrelUiExport.h"

class OSTRELUI_EXPORT CCompositeScopeWindow : public ostrel::CompositeScopeHost, public CStandaloneFrameUser {
public:
    // The style of the frame: child, visible, overlapped window.
    static constexpr DWORD kStyle = 0x50CF0000;
    CCompositeScopeWindow() = default;
    ~CCompositeScopeWindow() override;
    // No copies, because the frame is given this object's address and a copy's destructor would
    // destroy the same frame a second time.
    CCompositeScopeWindow(CCompositeScopeWindow const&) = delete;
    CCompositeScopeWindow& operator=(CCompositeScopeWindow const&) = delete;

    bool Open(CString const& title, std::function<void(bool)> closing) override;
    // The frame deletes itself, so a pointer that is not null is no proof of a living window; both
    // conditions are needed.
    bool IsOpen() const override { return m_frame != nullptr && FrameLebt(); }
    void Close() override;
    void BringToFront() override;
    void LoadSettings(CString const& key) override;
    void SaveSettings(CString const& key) override;
    void LoadPosition() override;
    void SavePosition() override;
    void SetPrintTexts(CString const& first, CString const& second, CString const& third) override;
    void SetOwnerMenu(CString const& text, std::function<void()> chosen) override;
    void PrepareTracks(uint32_t background) override;
    int RegisterCurve(CVisDataItem& item, unsigned colour, unsigned pane) override;
    void HideCurve(int curve, bool hide) override;
    void RedrawCurves() override;
    void NewData(int curve, CVisDataItem& item, bool compare) override;
    void UnregisterCurve(int curve) override;
    void UnregisterAll() override;
    unsigned CurvePane(int curve) const override;
    unsigned CurveColour(int curve) const override;

    void BeiFrameAbleben() override;
    CStandaloneFrameWnd* Frame() const { return m_frame; }
    CnScope* Scope() const;

private:
    CStandaloneFrameWnd* m_frame = nullptr;  // deletes itself with its window
    // Belongs to the frame and is cleared together with m_frame.
    CnScopeView* m_view = nullptr;
    std::function<void(bool)> m_closing;
};

class OSTRELUI_EXPORT CCompositeActionTestModuleDlgWindow : public ostrelui::CheckedDialogWindow {
public:
    static constexpr UINT kTemplateId = 1005;
    enum : int {
        IdGroup = 1077,
        IdRevolutionsLabel = 1078,
        IdRevolutions = 1062,
        IdStopStreaming = 1066,
        IdModeLabel = 1082,
        IdMode = 1081,
        IdReverse = 1074,
        IdList = 1075
    };
    explicit CCompositeActionTestModuleDlgWindow(CCompositeActionTestModuleDlg& state);
    CXListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override;
    void TakeControls() override;
    // CheckedDialogWindow calls this only if the last read passed.
    void ApplyState() override { m_state.Apply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

    // Not virtual: the message map in the source file routes WM_SIZE here.
    void OnSize(UINT type, int cx, int cy);

private:
    void FillRows();
    void SizeColumns();
    void CellChanged(int row, int column);
    // Must outlive the window, which reads and writes it for as long as it is open.
    CCompositeActionTestModuleDlg& m_state;
    CXListCtrl m_list;
    // Holds the exchanged number until TakeControls copies it, so refused input does not reach the
    // state.
    int m_revolutions = 0;
    DECLARE_MESSAGE_MAP()
};

// Check boxes hold nothing that could be refused, so this dialog does without CheckedDialogWindow
// and writes its state directly in ReadControls.
class OSTRELUI_EXPORT CCompositeActionTestScopeDlgWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 1006;
    // The check boxes of the six items, in the items' order.
    static constexpr int kBoxes[6] = {1069, 1070, 1071, 1072, 1073, 1060};
    explicit CCompositeActionTestScopeDlgWindow(CCompositeActionTestScopeDlg& state);

protected:
    BOOL OnInitDialog() override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override;
    void ReadControls() override;
    void StateApply() override { m_state.Apply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    CCompositeActionTestScopeDlg& m_state;
};
