#pragma once
// The data-sources dialog of a scope module: the module's input wires (connect by display name,
// disconnect), how curve names are built, and one row per registered curve with its visibility,
// colour and pane. In a limit scope a menu button chooses which kinds of curves are listed.
// Modeless; the window goes on OK and Cancel, the object lives with its module. Main thread only.

#include "display-modules/scope/ScopeSources.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/Controls.h"
#include "platform/ui/MFCMenuButton.h"
#include "platform/ui/Menu.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/ToolTip.h"

#include "display-modules/PanoretUiExport.h"

class CScopeModule;

class PANORETUI_EXPORT CScopeModuleDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 169;
    static constexpr UINT kSourcesMenuId = 1007;
    static constexpr UINT kConnectIcon = 171;
    static constexpr UINT kDisconnectIcon = 172;
    enum : int {
        IdNamingGroup = 1002,
        IdInstrument = 1003,
        IdChannel = 1004,
        IdDisconnect = 1005,
        IdLocation = 1006,
        IdSensor = 1007,
        IdConnectionsGroup = 1008,
        IdFilterGroup = 1009,
        IdCurves = 1010,
        IdParameter = 1011,
        IdAllOn = 1012,
        IdAllOff = 1013,
        IdReset = 1014,
        IdRefresh = 1015,
        IdNewCurvesOn = 1016,
        IdMix = 1017,
        IdColour = 1018,
        IdPane = 1019,
        IdPaneSpin = 1020,
        IdSources = 1021,
        IdConnections = 1110,
        IdConnect = 1112,
        IdWireName = 1114
    };
    static constexpr UINT_PTR kRefillTimer = 100;
    static constexpr UINT kRefillDelayMs = 1000;
    static constexpr int kColourItemHeight = 14;
    static constexpr int kColourItemWidth = 28;

    explicit CScopeModuleDialog(CScopeModule& module);
    ~CScopeModuleDialog() override;
    CScopeModuleDialog(CScopeModuleDialog const&) = delete;
    CScopeModuleDialog& operator=(CScopeModuleDialog const&) = delete;

    // Brings the open window to the front, else shows it.
    void Show();
    bool Open() const { return m_open && IsWindow(); }

    bool LimitMode() const { return m_limitMode; }
    panoret::ScopeSources const& Sources() const { return m_sources; }
    CXListCtrl& Curves() { return m_curves; }
    CListCtrl& Connections() { return m_connections; }
    CComboBox& Colours() { return m_colour; }
    CMFCMenuButton& SourcesButton() { return m_sourcesButton; }
    CButton& ConnectButton() { return m_connectButton; }
    CButton& DisconnectButton() { return m_disconnectButton; }
    // The key of a row of the curve list.
    CClavis RowKey(int row) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    void OnDrawItem(int id, LPDRAWITEMSTRUCT draw);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure);
    DECLARE_MESSAGE_MAP()

private:
    void FillConnections();
    void SetUpColumns();
    void FillRows();
    void Connect();
    void Disconnect();
    void RowChecked(int row);
    void AllCurves(bool show);
    void CurveSelected(int row);
    void PaneStep(int delta);
    void ColourChosen();
    void Reset();
    void ChannelChanged();
    void SourcesCommand(unsigned command);
    void EnableCurveControls(bool enable);
    void ShowDisplayCell(int row, int pane, int colour);
    int CurrentRow() const;
    void Close();
    // The naming flags as the module's bits, and back.
    int NamingBits() const;
    void SetNamingBits(int bits);

    CScopeModule& m_module;
    bool m_open = false;
    bool m_limitMode = false;
    CString m_wireName;
    int m_instrument = 0, m_channel = 1, m_location = 1, m_sensor = 0, m_parameter = 0, m_mix = 1;
    int m_newCurvesOn = 1;
    // The naming bits as the window opened: OK renames the curves when they differ.
    int m_bitsAtOpen = CScopeModule::kDefaultNaming;
    int m_paneNumber = 0;
    int m_sensorColumn = -1, m_instrumentColumn = -1, m_parameterColumn = -1, m_displayColumn = -1;
    panoret::ScopeSources m_sources;
    CMenu m_sourcesMenu;
    CListCtrl m_connections;
    CXListCtrl m_curves;
    CButton m_mixBox;
    CMFCMenuButton m_sourcesButton;
    CEdit m_paneEdit;
    CSpinButtonCtrl m_paneSpin;
    CComboBox m_colour;
    CButton m_connectButton, m_disconnectButton;
    CToolTipCtrl m_tips;
};
