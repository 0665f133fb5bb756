#pragma once
// The windows of the single-value module and of the AQDEF module: the settings dialog (one row
// per calculator instrument with its "Log scale" check box), the view-items dialog (one row per
// final quantity with its "View" check box and the caption parts) and the AQDEF dialog; and the
// instrument view over the plot library's multi-view. Modeless, main thread only.

#include "evaluation-modules/AqdefModule.h"
#include "evaluation-modules/EzakeweDialogs.h"

#include "processing-modules/ui/ProcModuleDialogWindow.h"

#include "plot/ui/InstrumentMultiView.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/EditBrowse.h"

#include "evaluation-modules/OstrelUiExport.h"

namespace ostrelui {
// Inserts a column of the given width, or of its heading's where that needs more.
OSTRELUI_EXPORT void InsertHeadedColumn(CXListCtrl& list, int column, CString const& heading, int width);
}  // namespace ostrelui

class OSTRELUI_EXPORT CEzakeweDialogWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 2025;
    enum : int {
        IdRestart = 2095,
        IdList = 2098
    };
    explicit CEzakeweDialogWindow(CEzakeweDialog& state);
    CXListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnButton(int id) override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override { FillRows(); }
    void ReadControls() override;
    void StateApply() override { m_state.Apply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    void FillRows();
    CEzakeweDialog& m_state;
    CXListCtrl m_list;
};

class OSTRELUI_EXPORT CEzakeweSourcesDialogWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 2031;
    enum : int {
        IdShow = 1061,
        IdInstrument = 1057,
        IdReset = 2095,
        IdList = 2098
    };
    explicit CEzakeweSourcesDialogWindow(CEzakeweSourcesDialog& state);
    CXListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnButton(int id) override;
    CString StateTitle() const override;
    void Refresh() override;
    void ReadControls() override;
    void StateApply() override { m_state.Apply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    void FillRows();
    CEzakeweSourcesDialog& m_state;
    CXListCtrl m_list;
};

class OSTRELUI_EXPORT CAqdefModuleDlgWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 180;
    enum : int {
        IdDescription = 1189,
        IdList = 1091,
        IdActive = 1093,
        IdFolder = 1190,
        IdMaxCount = 1096,
        IdBasename = 1062,
        IdReset = 1002
    };
    // The check boxes of mask bits 0 to 5 and the edits beside them.
    static constexpr int kParts[6] = {1010, 1105, 1101, 1095, 1097, 1099};
    explicit CAqdefModuleDlgWindow(CAqdefModuleDlg& state);
    CXListCtrl& List() { return m_list; }
    // The controls from the state: every one, or the parts a test object gives and the rows.
    void ShowState(bool testObjectParts);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnButton(int id) override;
    CString StateTitle() const override { return m_title; }
    void Refresh() override;
    // A maximum count that is no number or out of range is reported and nothing applied.
    void ReadControls() override { m_read = UpdateData(TRUE) != FALSE; }
    void StateApply() override {
        if (m_read)
            m_state.Apply();
    }
    void StateOk() override { m_state.OnOK(); }
    void OnOK() override;
    void StateCancel() override { m_state.OnCancel(); }

private:
    void FillRows();
    CAqdefModuleDlg& m_state;
    bool m_read = false;
    CXListCtrl m_list;
    CMFCEditBrowseCtrl m_description;
    CMFCEditBrowseCtrl m_folder;
    CString m_title;
};

// The instruments of one module's view.
class OSTRELUI_EXPORT CEzakeweViewWindow : public ostrel::EzakeweViewHost {
public:
    void Create(CString const& name) override { m_view.Create(name); }
    bool Visible() const override { return m_view.Visible(); }
    void Display() override { m_view.Display(); }
    void Close() override { m_view.Close(); }
    void WriteParams() override { m_view.WriteParams(); }
    void DeleteComplement(std::set<int> const& keep) override { m_view.DeleteComplement(keep); }
    int NewItem(CString const& caption, float value, CMeasuringUnit const& unit) override;
    void SetCaptions(int index, CString const& caption, CMeasuringUnit const& unit) override;
    bool UpdateItem(int index, float value, bool fresh) override;
    void Update() override { m_view.Update(); }
    InstrumentMultiView::CInstrumentMultiView& View() { return m_view; }

private:
    InstrumentMultiView::CInstrumentMultiView m_view;
};

namespace ostrelui {

// The window of a dialog state while it has one; null otherwise.
OSTRELUI_EXPORT CDialog3d* WindowOf(void const* dialog);

}  // namespace ostrelui
