#pragma once
// The window of the zero-pulse test generator: base and generated signal, pulse detection, the
// zero marks and the camshaft signal to generate, the measured speed and levels, and the
// resampling channel's zero-pulse settings, which it writes at once.

#include "speed-and-resampling/speed-sources/DrehNullpulsTestGenerator.h"
#include "speed-and-resampling/ui/speed-sources/DerivedSourceDlg.h"

#include "Dunmere/ui/ClavisCtrl.h"

class VARNOCKUI_EXPORT CDrehNullpulsTestGeneratorDlg : public CDerivedSourceDlg {
public:
    static constexpr UINT kTemplateId = 1040;
    enum : int {
        IdBase = 1046,
        IdGenerated = 1047,
        IdActive = 1252,
        IdPulses = 1234,
        IdUpper = 1072,
        IdLower = 1071,
        IdHigh = 1074,
        IdLow = 1075,
        IdStatistics = 1076,
        IdRequest = 1222,
        IdSpeed = 1202,
        IdNone = 1115,
        IdOnce = 1116,
        IdTwice = 1117,
        IdCamPulses = 1236,
        IdRevolutions = 1242,
        IdDuty = 1244,
        IdOffset = 1073,
        IdResampMarks = 1251,
        IdResampAngleText = 1253,
        IdResampAngle = 1254,
        IdResampSync = 1255
    };

    explicit CDrehNullpulsTestGeneratorDlg(CDrehNullpulsTestGenerator& module);

    void TakeModuleValues() override;
    void Update() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool Apply() override;
    bool OnButton(int id) override;

private:
    // "Resamp-NullpulsTest" (the marks and their angle) and "Resamp-NullGradSync".
    // The controls into the members; false when a field could not be read or reads as no number.
    bool ReadFields();
    void WriteResampling(bool marks, bool sync) const;

    CDrehNullpulsTestGenerator& m_module;
    SNullpulsGeneratorSettings m_values;
    CClavisComboBox m_base;
    CClavisComboBox m_generated;
    int m_active = 1;
    int m_duty = 0;
    CString m_speed = L"---";
    CString m_statistics;
    int m_resampMarks = 0;
    float m_resampAngle = 0.0f;
    int m_resampSync = 1;
};
