#pragma once
// The status window of one box, "VYR status": module count, the power controller's fault flags,
// the temperature and every supply value the box delivers, each with a good or bad image,
// refreshed once a second while its regular callback is registered. "Update" resets the box,
// reads its supplies and restores its settings. Modeless; main thread.

#include "acquisition-box/FenwickWindows.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/ImageList.h"

#include "acquisition-box/FenwickUiExport.h"

class CVyrBoxModuleInterface;

class FENWICKUI_EXPORT CVyrStatusDlg : public CDialog3d, public fenwick::StatusDialog {
public:
    static constexpr UINT kTemplateId = 1048;
    static constexpr int kRefreshMs = 1000;
    enum : int {
        IdUpdate = 1019,
        IdList = 1071
    };
    enum : int {
        ColumnName = 0,
        ColumnValue = 1,
        ColumnStatus = 2
    };

    explicit CVyrStatusDlg(CVyrBoxModuleInterface& source);
    ~CVyrStatusDlg() override;

    void Open() override;
    bool Shown() const override { return GetSafeHwnd() != nullptr; }
    void Close() override;

    // The regular callback: the box's supplies read and shown.
    void Refresh();
    // "Update".
    void Update();
    unsigned RefreshCallback() const { return m_callback; }
    CXListCtrl& List() { return m_list; }
    CImageList& Images() { return m_images; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;
    void OnOK() override {}

private:
    void Fill();
    void Unregister();

    CVyrBoxModuleInterface& m_source;
    unsigned m_callback = 0;
    CXListCtrl m_list;
    CImageList m_images;
};
