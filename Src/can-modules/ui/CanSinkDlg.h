#pragma once
// The CAN sink's modeless dialog: one row per channel that has both a CAN source and an entry in
// the sink's decoder map, with the decoder class to choose and a link to the decoder's own
// settings, and the time-out for message updates. A time-out that is not a whole number of
// seconds from 0 up refuses the Apply with one message and changes nothing. Main thread only.

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "can-modules/KorvidUiExport.h"

class CCanSink;

class KORVIDUI_EXPORT CCanSinkDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 2000;
    enum : int {
        IdList = 2006,
        IdTimeout = 2015,
        IdTimeoutLabel = 2020,
        IdApply = 2005
    };
    enum Column {
        ColumnName = 0,
        ColumnDecoder = 1,
        ColumnSettings = 2
    };

    explicit CCanSinkDlg(CCanSink& sink);
    ~CCanSinkDlg() override;

    // Shown with the sink's time-out, or brought to the front.
    void open();
    bool opened() const { return m_open; }
    int timeout() const { return m_timeout; }
    // Apply: false (nothing changed) for a time-out that is no whole number of seconds from 0.
    bool apply();
    void refresh();
    void link_clicked(int row);
    CXListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    CCanSink& m_sink;
    CXListCtrl m_list;
    bool m_open = false;
    int m_timeout = 0;
};
