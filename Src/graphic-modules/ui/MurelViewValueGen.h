#pragma once
// "Continuous Value Generator": a module dialog whose slider between a minimum and a maximum
// gives one number, written into the receivers named by the application sea's list
// "MurelView-ValueReceivers" and sent through the owner's wires "floatOut" and "doubleOut".
// The slider uses the limits as last applied; typed limits take effect with "Apply".

#include "graphic-modules/OrbelleUiExport.h"
#include "graphic-modules/ValueGenerator.h"

#include "module-framework/ui/DialogModule.h"

class ORBELLEUI_EXPORT CMurelViewValueGen : public CModuleDialog {
    DECLARE_DYNCREATE(CMurelViewValueGen)
public:
    static constexpr unsigned int kTemplateId = 151;
    static constexpr int IdSlider = 1047, IdMin = 1049, IdMax = 1050, IdApply = 1052;

    CMurelViewValueGen();
    CMurelViewValueGen(unsigned int templateId, CWnd* parent);
    ~CMurelViewValueGen() override;

    void PostCreate() override;
    void OpenDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CValueGenerator const& Values() const { return m_values; }

private:
    // The value of the slider's place sent to the receivers and wires.
    void SendValue();

    unsigned int m_templateId = kTemplateId;
    int m_position = 0;
    double m_maximum = 100.0;
    double m_minimum = 0.0;
    CValueGenerator m_values;
};
