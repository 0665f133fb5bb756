#pragma once
// The live status windows of converter modules: the digital audio modules' receiver lock,
// supply faults, uptime, voltage and firmware; the QRT 26 speed module's encoder frequencies
// (rotary encoder) or position and error flags (linear encoder). Each is a list that refreshes
// every 500 ms through one regular callback while it is shown. Modeless; main thread.

#include "acquisition-box/FenwickWindows.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/ImageList.h"

#include "acquisition-box/FenwickUiExport.h"

class CVyrModule;
class CVyrRpmQrt26;
class CVyrRpmQrt26ChannelSet;
class CVyrSpdifBase;

class FENWICKUI_EXPORT CModuleStatusDlgBase : public CDialog3d, public fenwick::ModuleStatusDialog {
public:
    static constexpr UINT kTemplateId = 1035;
    static constexpr int IdList = 1058;
    static constexpr int kRefreshMs = 500;

    explicit CModuleStatusDlgBase(CWnd* parent = nullptr);
    ~CModuleStatusDlgBase() override;

    // Called by the container right after construction.
    virtual void SetModule(CVyrModule* module) = 0;
    virtual void RefreshStatus() {}

    int DisplayDialog() override;
    void Display() override;
    bool Shown() const override { return GetSafeHwnd() != nullptr; }
    void Close() override;
    bool WasOpenAtLastEnd() const override { return OpenInitially(); }

    unsigned RefreshCallback() const { return m_callback; }
    CXListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override { Close(); }
    void OnOK() override {}
    // Before the window goes.
    virtual void OnClosing() {}

    CXListCtrl m_list;
    CImageList m_images;

private:
    void Unregister();

    unsigned m_callback = 0;
};

class FENWICKUI_EXPORT CSPDIFStatusDlg : public CModuleStatusDlgBase {
public:
    explicit CSPDIFStatusDlg(CWnd* parent = nullptr);
    void SetModule(CVyrModule* module) override;
    void RefreshStatus() override;

protected:
    BOOL OnInitDialog() override;

private:
    CVyrSpdifBase* m_module = nullptr;
};

class FENWICKUI_EXPORT CQrtStatusDlgBase : public CModuleStatusDlgBase {
public:
    using CModuleStatusDlgBase::CModuleStatusDlgBase;
    void SetModule(CVyrModule* module) override;
    // The base display, then both sets with reset averages and their analysis on.
    int DisplayDialog() override;
    // Both sets' averages reset, so that each display covers one refresh interval.
    void RefreshStatus() override;
    CVyrRpmQrt26ChannelSet* Set(int index) const;

protected:
    // Both sets' analysis off.
    void OnClosing() override;

    CVyrRpmQrt26* m_module = nullptr;
};

class FENWICKUI_EXPORT CQrt26REStatusDlg : public CQrtStatusDlgBase {
public:
    explicit CQrt26REStatusDlg(CWnd* parent = nullptr);
    void RefreshStatus() override;

protected:
    BOOL OnInitDialog() override;
};

class FENWICKUI_EXPORT CQrt26IEStatusDlg : public CQrtStatusDlgBase {
public:
    enum : int {
        ColumnPosition = 1,
        ColumnBar = 2,
        ColumnReference = 3,
        ColumnAliasing = 4,
        ColumnSensor = 5,
        ColumnReset = 6
    };
    explicit CQrt26IEStatusDlg(CWnd* parent = nullptr);
    void RefreshStatus() override;

protected:
    BOOL OnInitDialog() override;
};
