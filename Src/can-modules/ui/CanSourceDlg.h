#pragma once
// The dialogs of the CAN sources. CCanSourceDlg lists the module's sources with their bus
// parameters and the CAN bus delay; Apply keeps a source whose kind, channel and rates are
// unchanged (renamed and (de)activated in place) and replaces the others. CCanStandardSrcDlg
// shows the identifiers a standard source saw with their share of the traffic and edits its
// identifier filter ranges. A cell that is not a whole number refuses the Apply with one message
// and changes nothing. Main thread only.

#include "can-modules/engine/CanSourceModule.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include <map>
#include <utility>
#include <vector>
#include "can-modules/KorvidUiExport.h"

class KORVIDUI_EXPORT CCanSourceDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1000;
    enum : int {
        IdList = 1001,
        IdAdd = 1002,
        IdRemove = 1003,
        IdDelay = 2009,
        IdDelayLabel = 2010,
        IdApply = 2005
    };
    enum Column {
        ColumnActive = 0,
        ColumnType = 1,
        ColumnName = 2,
        ColumnChannel = 3,
        ColumnFd = 4,
        ColumnRate = 5,
        ColumnDataRate = 6,
        ColumnSettings = 7
    };

    explicit CCanSourceDlg(CCanSourceModule& module);
    ~CCanSourceDlg() override;

    // Shown filled with the module's delay, or brought forward.
    void open();
    bool opened() const { return IsWindow() != FALSE; }
    void set_buttons_enabled(bool enabled);
    int delay() const { return m_delay; }
    void set_delay(int delay) { m_delay = delay; }
    // Apply: false (nothing changed) for a cell that is not a whole number, or while the audio
    // sources run.
    bool apply();
    void add_row();
    void remove_selected();
    // The FD box of a row clicked: only standard sources run CAN FD.
    void fd_clicked(int row);
    void link_clicked(int row);
    CXListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Fill();
    void FillRateColumn(int row, bool fd, int rate);

    CCanSourceModule& m_module;
    CXListCtrl m_list;
    int m_delay = 0;
    std::map<int, CString> m_types;
    std::map<int, CString> m_classic;
    std::map<int, CString> m_arbitration;
    std::map<int, CString> m_dataRates;
};

class KORVIDUI_EXPORT CCanStandardSrcDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 2002;
    enum : int {
        IdRate = 2015,
        IdIdentifiers = 2017,
        IdRanges = 2018,
        IdApply = 2005,
        IdRateLabel = 2019,
        IdRateUnit = 2020
    };
    enum RangeColumn {
        ColumnStart = 0,
        ColumnStop = 1,
        ColumnPass = 2,
        ColumnShare = 3
    };

    explicit CCanStandardSrcDlg(CCanStandardSource& source);
    ~CCanStandardSrcDlg() override;

    void open();
    bool opened() const { return IsWindow() != FALSE; }
    // The traffic per identifier and range since the last refresh; the counts start anew.
    void refresh();
    bool apply();
    void add_range();
    void delete_selected_ranges();
    void select_all_ranges();
    // The list's clicks and keys: a click below the rows adds one; Delete, Ctrl+A, Ctrl+N.
    bool ranges_click(CPoint point);
    bool ranges_key(UINT key, bool control);
    CXListCtrl& Identifiers() { return m_identifiers; }
    CXListCtrl& Ranges() { return m_ranges; }
    std::vector<std::pair<int, float>> const& shares() const { return m_shares; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* message) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void FillRanges(korvid::FilterList const& filters);

    CXListCtrl m_identifiers;
    CXListCtrl m_ranges;
    uint32_t m_lastRefresh;
    std::vector<std::pair<int, float>> m_shares;
    CCanStandardSource& m_source;
};
