#pragma once
// The thread load dialog: every worker thread of the thread-controller registry with its name,
// its id and the share of one processor it used since the last refresh (once a second, called
// by the central message service). A diagnostic view; main thread only.

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include <cstdint>
#include <functional>
#include <map>
#include "main-application/SonvaraMainExport.h"

class SONVARAMAIN_EXPORT CLoadDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 346;
    static constexpr int kListId = 1045;
    static constexpr int kRefreshMs = 1000;

    struct Record {
        int row = 0;
        // Kernel plus user time at the last refresh, in 100-ns units.
        uint64_t previous = 0;
    };

    explicit CLoadDlg(CWnd* parent = nullptr);
    ~CLoadDlg() override;

    // Brings an open dialog to the front; otherwise registers the refresh and opens it.
    void Show();
    void Close();
    bool IsDialogOpen() const { return m_open && IsWindow(); }
    void Refresh();

    // The millisecond tick count; tests move it.
    void SetTickCount(std::function<DWORD()> ticks) { m_ticks = std::move(ticks); }
    const std::map<int, Record>& Records() const { return m_records; }
    unsigned int CallbackId() const { return m_callbackId; }
    CXListCtrl& List() { return m_list; }
    // The load shown in a row, percent.
    int LoadOfRow(int row) const;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;

private:
    CXListCtrl m_list;
    std::map<int, Record> m_records;
    unsigned int m_callbackId = 0;
    DWORD m_lastTick = 0;
    bool m_open = false;
    std::function<DWORD()> m_ticks;
};
