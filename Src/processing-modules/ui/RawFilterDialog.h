#pragma once
// The raw filter editor's windows: the modeless sheet CRawFilterDialog with its pages Signal,
// Filter group, Filter and Options over the editor's working copies, and the "Filters in use"
// frame with its view. The sheet's window comes and goes; the editor (CRawFilterEditor) keeps
// the data and the notifiers the pages report on. Main thread only.

#include "processing-modules/RawFilterEditor.h"
#include "processing-modules/ui/RawFilterView.h"
#include "processing-modules/ui/ResponseBalloon.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"
#include "dialog-toolkit/ui/StandaloneFrame.h"
#include "dialog-toolkit/ui/XEditBrowseCtrl.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/Controls.h"

#include <map>
#include <memory>
#include "processing-modules/TessilUiExport.h"

class CRawFilterDialog;

// What every page but Options shares: the dialog, and its slots on the filter and group
// notifiers, whose events reach the virtual handlers.
class TESSILUI_EXPORT CRawFilterPPBase : public CPropertyPage3d {
public:
    CRawFilterPPBase(UINT templateId, CRawFilterDialog& dialog);
    ~CRawFilterPPBase() override;

    virtual void OnFiltersChanged(SFilterEvent const&) {}
    virtual void OnGroupsChanged(SFilterEvent const&) {}
    // The sample spacing, 1e-5 s while none is known.
    float SampleInterval() const;
    CRawFilterDialog& Dialog() { return m_dialog; }
    // The page's own slots, for the edits it reports.
    SEditorSlots const& Slots() const { return m_slots; }

protected:
    CRawFilterEditor& Editor();
    bool HasWindow() const { return GetSafeHwnd() != nullptr; }

    CRawFilterDialog& m_dialog;
    SEditorSlots m_slots;
};

class TESSILUI_EXPORT CRawFilterSignalPP : public CRawFilterPPBase, public CStandaloneFrameUser {
public:
    enum : int {
        IDD = 2036,
        IdList = 2101
    };
    explicit CRawFilterSignalPP(CRawFilterDialog& dialog);
    ~CRawFilterSignalPP() override;

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnCancel() override;
    void BeiFrameAbleben() override;
    void OnFiltersChanged(SFilterEvent const& event) override;
    void OnGroupsChanged(SFilterEvent const& event) override;
    void OnSignalsChanged(SFilterEvent const& event);
    void OnOptionsChanged();

    void FillSignalRows();
    void StoreSignalRows();
    void ShowSignalGroup(int row);
    void TrackOrderFilters();
    CXListCtrl& List() { return m_list; }
    CResponseBalloon& Balloon() { return m_balloon; }
    int ShownGroup() const { return m_shownGroup; }
    unsigned RefreshRegistration() const { return m_refresh; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void RedrawGroupResponse();
    void StopTracking();

    CXListCtrl m_list;
    unsigned m_refresh = 0;
    int m_shownGroup = -1;
    int m_optionSlot = -1;
    CResponseBalloon m_balloon;
    bool m_storing = false;
};

class TESSILUI_EXPORT CRawFilterOptionsPP : public CPropertyPage3d {
public:
    enum : int {
        IDD = 2041,
        IdFile = 2090,
        IdLogLog = 2102
    };
    explicit CRawFilterOptionsPP(CRawFilterDialog& dialog);
    ~CRawFilterOptionsPP() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLogLogClicked();
    void OnOptionsChanged();
    void OnDefinitionFileChosen();
    CString const& FileName() const { return m_fileName; }

    // The browse control, which tells its page when the browse button changed the text.
    class CEditBrowseCtrl : public CXEditBrowseCtrl {
    public:
        explicit CEditBrowseCtrl(CRawFilterOptionsPP& page) : m_page(page) {}
        void OnBrowse() override;

    private:
        CRawFilterOptionsPP& m_page;
    };

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CRawFilterDialog& m_dialog;
    CEditBrowseCtrl m_browse;
    CString m_fileName;
    CButton m_logLog;
    int m_optionSlot = -1;
};

class CRawFilterGroupPP;
class CRawFilterFilterPP;

class TESSILUI_EXPORT CRawFilterDialog : public CPropertySheet3d, public CStandaloneFrameUser {
public:
    explicit CRawFilterDialog(CRawFilterEditor& editor);
    ~CRawFilterDialog() override;

    BOOL OnInitDialog() override;
    void BeiFrameAbleben() override;

    // The "Filters in use" frame: false when it cannot be made.
    bool OpenFiltersInUseFrame();
    void ActivateFrame();
    void DestroyFrame();
    CStandaloneFrameWnd* Frame() const { return FrameLebt() ? m_frame : nullptr; }
    CRawFilterView* View() const { return FrameLebt() ? m_view : nullptr; }

    CRawFilterEditor& Editor() { return m_editor; }
    CRawFilterSignalPP& SignalPage() { return *m_signal; }
    CRawFilterGroupPP& GroupPage() { return *m_group; }
    CRawFilterFilterPP& FilterPage() { return *m_filter; }
    CRawFilterOptionsPP& OptionsPage() { return *m_options; }

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CRawFilterEditor& m_editor;
    CStandaloneFrameWnd* m_frame = nullptr;
    CRawFilterView* m_view = nullptr;
    std::unique_ptr<CRawFilterSignalPP> m_signal;
    std::unique_ptr<CRawFilterGroupPP> m_group;
    std::unique_ptr<CRawFilterFilterPP> m_filter;
    std::unique_ptr<CRawFilterOptionsPP> m_options;
};

namespace tessilui {

// The sheet made for the editor; null before its first window.
TESSILUI_EXPORT CRawFilterDialog* RawFilterDialogOf(CRawFilterEditor const& editor);

}  // namespace tessilui
