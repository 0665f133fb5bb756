#pragma once
// The stream demultiplexer's window: what each word of a frame of the first box carries, and
// the output block length as samples, frames or milliseconds (the "Request" column; Apply hands
// it to the module, which sets up again with its next transfer). Modeless; main thread.

#include "acquisition-box/FenwickWindows.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/ToolTip.h"

#include "acquisition-box/FenwickUiExport.h"

class CVyrDataToMux;

class FENWICKUI_EXPORT CVyrDataToMuxDlg : public CDialog3d, public fenwick::DemuxDialog {
public:
    static constexpr UINT kTemplateId = 1028;
    enum : int {
        IdApply = 1019,
        IdBlocks = 1043,
        IdActiveChannels = 1046,
        IdActiveLabel = 1047,
        IdChannels = 1052,
        IdTitle = 1053
    };
    enum : int {
        RowSamples = 0,
        RowFrames = 1,
        RowLatency = 2
    };
    enum : int {
        ColumnInput = 1,
        ColumnRequest = 2,
        ColumnOutput = 3
    };

    explicit CVyrDataToMuxDlg(CVyrDataToMux& module);
    ~CVyrDataToMuxDlg() override;

    void PopUp() override;
    bool Shown() const override { return m_open; }
    void Fill() override;
    void CheckCommand(CCmdUI* ui) override;
    void Close() override;

    CXListCtrl& Channels() { return m_channels; }
    CXListCtrl& Blocks() { return m_blocks; }
    CToolTipCtrl& Tips() { return m_tips; }
    // The end of an edit of a block-list cell: the other rows of the "Request" column follow.
    void OnRequestEdited(int row, int column);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Apply();
    void FillChannels();
    void FillBlocks();
    // Milliseconds per sample of the output block.
    double MillisecondsPerSample() const;

    CVyrDataToMux& m_module;
    bool m_open = false;
    CToolTipCtrl m_tips;
    CXListCtrl m_channels;
    CXListCtrl m_blocks;
    unsigned m_activeChannels = 0;
    CString m_inactive;
};
