#pragma once
// The modal dialog "Channel Properties" of one channel of a wave file: name, signal ids, signal
// type, unit, calibration, DC offset, log reference, scale factor and speed pulses. Opened
// read-only it shows everything and OK acts as Cancel; after OK `m_props` holds the edit.

#include "audio/ChannelPropsForm.h"

#include "Sibrant/ui/UnitComboBoxes.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "audio/SondrelUiExport.h"

namespace AudioFile {

class SONDRELUI_EXPORT CAudioChannelPropsDlg : public CDialog3d {
public:
    static constexpr unsigned kTemplateId = 217;
    enum : int {
        IdSensor = 1321,
        IdSpeed = 1322,
        IdControlValue = 1323,
        IdQrt = 1385,
        IdCan = 1386,
        IdAnalog = 1387,
        IdName = 1392,
        IdId1 = 1393,
        IdId2 = 1394,
        IdSpin1 = 1395,
        IdSpin2 = 1396,
        IdCoding = 1397,
        IdCalibration = 1398,
        IdScale = 1399,
        IdAnalysis = 1400,
        IdUnit = 1401,
        IdPrefix = 1402,
        IdPulses1 = 1403,
        IdPulsesLabel = 1404,
        IdPulses2 = 1405,
        IdDcOffset = 1406,
        IdLogReference = 1407
    };

    explicit CAudioChannelPropsDlg(CAudioChannelProps const& props);

    bool Modified() const { return m_modified; }

    CAudioChannelProps m_props;
    bool m_readOnly = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void AdaptSignalTypeControls();
    void Enable(int id, bool on);

    CChannelPropsForm m_form;
    CMeasuringUnitComboBox m_unit;
    CSiPrefixComboBox m_prefix;
    int m_checks[7] = {};
    bool m_modified = false;
};

}  // namespace AudioFile
