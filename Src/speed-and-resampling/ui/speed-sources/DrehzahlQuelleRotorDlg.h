#pragma once
// The settings window of the rotor speed source: the generated signal, the rotor, its reference
// speed and ratio in the current test step (shown only) and an extra factor.

#include "speed-and-resampling/speed-sources/DrehzahlQuelleRotor.h"
#include "speed-and-resampling/ui/speed-sources/DerivedSourceDlg.h"

#include "Dunmere/ui/ClavisCtrl.h"

class VARNOCKUI_EXPORT CDrehzahlQuelleRotorDlg : public CDerivedSourceDlg {
public:
    static constexpr UINT kTemplateId = 1033;
    enum : int {
        IdGenerated = 1045,
        IdRotor = 1046,
        IdSource = 1164,
        IdRatio = 1019,
        IdExtra = 1254
    };

    explicit CDrehzahlQuelleRotorDlg(CDrehzahlQuelleRotor& module);

    void TakeModuleValues() override;
    // The source and ratio the worker read from the test step's tables.
    void Update() override;
    CString const& SourceText() const { return m_sourceText; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool Apply() override;

private:
    void ShowSource(int source);

    CDrehzahlQuelleRotor& m_module;
    SRotorSettings m_values;
    int m_generated = -1;
    CString m_sourceText;
    float m_ratio = 1.0f;
    CClavisComboBox m_generatedCombo;
    CClavisComboBox m_rotor;
};
