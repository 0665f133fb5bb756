#pragma once
// The table window's settings dialog (modeless): the current-step switch and the five key lists
// that filter the rows, the visible columns, the display options and the HTML export. The
// settings and selections live in the module; the dialog edits them and hands them back on OK.
// Main thread only.

#include "dialog-toolkit/ui/Dialog3d.h"
#include "Dunmere/ui/ClavisCtrl.h"

#include "evaluation/TableWindowModule.h"

#include "evaluation/VerdanUiExport.h"

class VERDANUI_EXPORT CTableWindowSettingsDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 10022;
    enum : int {
        IdCurrentStep = 10023,
        IdSteps = 10024,
        IdInstruments = 10025,
        IdLocations = 10026,
        IdChannels = 10027,
        IdSensors = 10028,
        IdFilterGroup = 10029,
        IdColumnGroup = 10030,
        IdParameter = 10031,
        IdTestStep = 10032,
        IdInstrument = 10033,
        IdLocationChannel = 10034,
        IdExport = 10035,
        IdOptionGroup = 10036,
        IdSensor = 10013,
        IdValue = 10037,
        IdLimit = 10038,
        IdPosition = 10039,
        IdLearnedMean = 10040,
        IdOnlyMeasured = 10041,
        IdColourByType = 10042,
        IdEvaluation = 10043,
        IdInstrumentsAndParameters = 10076
    };

    explicit CTableWindowSettingsDlg(CTableWindowModule& module);
    ~CTableWindowSettingsDlg() override;

    // Shows the dialog modeless, or brings a shown one to the front with its controls reset.
    void ZeigeDialog();
    bool Shown() const { return m_shown; }
    bool ColumnsChanged() const { return m_columnsChanged; }
    CClavisListCtrl& KeyList(int id);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnCurrentStep();
    void OnColumn();
    void OnInstrumentsAndParameters();
    void OnExport();
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void InstrumentListFuellen();
    void ListsSizeColumns();
    void Close();

    CTableWindowModule& m_module;
    bool m_shown = false;
    bool m_columnsChanged = false;
    // The options as the controls show them; taken into the module's settings.
    verdan::TableSettings m_settings;
    CClavisListCtrl m_steps;
    CClavisListCtrl m_instruments;
    CClavisListCtrl m_locations;
    CClavisListCtrl m_channels;
    CClavisListCtrl m_sensors;
};
