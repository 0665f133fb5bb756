#pragma once
// The settings window of the calculated speed source: the generated signal, the two input speeds
// (an application signal or a rotor location, whose speed source the test step's tables give)
// with their factors, and the difference option.

#include "speed-and-resampling/speed-sources/DrehzahlQuelleBerechnet.h"
#include "speed-and-resampling/ui/speed-sources/DerivedSourceDlg.h"

#include "Dunmere/ui/ClavisCtrl.h"

class VARNOCKUI_EXPORT CDrehzahlQuelleBerechnetDlg : public CDerivedSourceDlg {
public:
    static constexpr UINT kTemplateId = 1028;
    // Combo items above this are rotor locations (id = data - kLocationBase).
    static constexpr int kLocationBase = 100000;
    enum : int {
        IdGenerated = 1045,
        IdSource1 = 1046,
        IdSource2 = 1047,
        IdFactor1 = 1141,
        IdFactor2 = 1142,
        IdFactor2Label = 1299,
        IdDifference = 1143
    };

    explicit CDrehzahlQuelleBerechnetDlg(CDrehzahlQuelleBerechnet& module);

    void TakeModuleValues() override;
    SBerechnetSettings const& Values() const { return m_values; }
    int Generated() const { return m_generated; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool Apply() override;
    bool OnNotify(int id, int code) override;

private:
    void FillInput(CClavisComboBox& combo, int source, int location);
    static void Read(CClavisComboBox const& combo, int& source, int& location);
    // The difference needs two different inputs; a second factor of 0 for the same input hides.
    void InputsChanged();

    CDrehzahlQuelleBerechnet& m_module;
    SBerechnetSettings m_values;
    int m_generated = -1;
    int m_difference = 0;
    CClavisComboBox m_generatedCombo;
    CClavisComboBox m_source1;
    CClavisComboBox m_source2;
};
