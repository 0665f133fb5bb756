#pragma once
// The window of the monitor module ("Monitor"): the channels with a live level bar each, the
// channel played left and right, monitoring on and off, coupling, the amplification by hand or
// automatic, and the sound device. Its fields are the module's parameters; every change goes to
// the module's OnDialogChanged. Modeless, resizable, main thread only.

#include "audio/MonitorModule.h"

#include "dialog-toolkit/ui/ColorButton.h"
#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include <vector>

#include "audio/SondrelUiExport.h"

class SONDRELUI_EXPORT CMonitorModuleDlg : public CDialog3d {
public:
    static constexpr unsigned kTemplateId = 208;
    enum : int {
        IdActive = 1321,
        IdList = 1355,
        IdCoupling = 1357,
        IdAmplificationLabel = 1358,
        IdSlider = 1359,
        IdAuto = 1360,
        IdZeroDb = 1361,
        IdMinus40 = 1363,
        IdPlus40 = 1364,
        IdDevice = 1391
    };
    static constexpr int kLeftColumn = 2;
    static constexpr int kRightColumn = 3;
    static constexpr int kGainRowLeft = 10000;
    static constexpr int kGainRowRight = 10001;

    explicit CMonitorModuleDlg(CMonitorModule& module);
    ~CMonitorModuleDlg() override;

    void Show();
    void Close();
    // The module's description: full-scale values and the rows.
    void SetDescription();
    // The module's display values: the level cells redrawn.
    void ShowLevels();

    CXListCtrl& List() { return m_list; }
    bool PhysicalValues() const { return m_physical; }
    // The texts of a level cell: the left part and the last 50 pixels.
    std::pair<CString, CString> LevelTexts(int row) const;
    // Bar width in pixels for a level in a cell of `width` pixels.
    static int BarWidth(float level, int width);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override { Close(); }
    void OnCancel() override { Close(); }
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void BuildList();
    void SizeColumns();
    void FillDevices();
    void EnableControls();
    void Notify();
    void OnRadio(int row, int column);
    void OnCellDoubleClick(int row, int column);
    void DrawLevel(int row, CDC* dc, CRect const& rect);
    int ValueIndex(int row) const;
    int AppSignalOfRow(int row) const;

    CMonitorModule& m_module;
    CXListCtrl m_list;
    CComboBoxX m_device;
    CColorButton m_zeroDb;
    bool m_physical = false;
    bool m_debugRows = false;
    std::vector<float> m_levels;
    std::vector<float> m_levelsDb;
    std::vector<float> m_fullScale;
    int m_levelCount = 0;
};
