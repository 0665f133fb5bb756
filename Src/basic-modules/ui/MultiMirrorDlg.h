#pragma once
// The window of a multi-mirror module: its source and destination folder lists, folders added
// through the folder browser and removed, the mirror settings of the selected pair and a run of
// all pairs. Main thread only.

#include "basic-modules/MirrorWindows.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/ui/ListCtrl.h"

#include "basic-modules/StemwoodUiExport.h"

class STEMWOODUI_EXPORT CMultiMirrorDlg : public CDialog3d, public stemwood::ModuleWindow {
public:
    static constexpr UINT kTemplateId = 1007;
    enum : int {
        IdSourceGroup = 1028,
        IdDestinationGroup = 1029,
        IdAddSource = 1032,
        IdRemoveSource = 1033,
        IdAddDestination = 1034,
        IdRemoveDestination = 1035,
        IdMirrorSettings = 1036,
        IdPerformNow = 1037,
        IdSources = 1039,
        IdDestinations = 1040
    };

    explicit CMultiMirrorDlg(CMultiMirrorModule& module);
    ~CMultiMirrorDlg() override;

    void Open() override;
    bool IsOpen() const override { return GetSafeHwnd() != nullptr; }
    void Refresh() override;

    // The folder browser's answer for a test; empty: the browser is shown.
    void ChooseForTests(CString const& folder) { m_chosenForTests = folder; }
    CListCtrl& SourceList() { return m_sources; }
    CListCtrl& DestinationList() { return m_destinations; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnAdd(bool source);
    void OnRemove(bool source);
    void OnOpenMirrorSettings();
    CString Selected(CListCtrl& list) const;
    void FillFolderLists();
    void UpdateButtonStates();

    CMultiMirrorModule& m_module;
    CListCtrl m_sources;
    CListCtrl m_destinations;
    CString m_chosenForTests;
};
