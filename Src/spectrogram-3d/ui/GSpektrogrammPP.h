#pragma once
// CGSpektrogrammPP, the "Zusatzelemente" page of a spectrogram module: whether the colour bar
// and the two section areas are shown and how far from the map, the dot spacing of the section
// lines and the axis marks. Apply hands the values to the module; Cancel changes nothing.

#include "spectrogram-3d/TrivoltExport.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

class CGSpektrogramm;

class TRIVOLT_EXPORT CGSpektrogrammPP : public CPropertyPage3d {
public:
    static constexpr unsigned int kTemplateId = 154;
    static constexpr int IdHorizontal = 1080;
    static constexpr int IdVertical = 1081;
    static constexpr int IdScale = 1064;
    static constexpr int IdBarDistance = 1082;
    static constexpr int IdHorizontalDistance = 1083;
    static constexpr int IdVerticalDistance = 1084;
    static constexpr int IdTickLength = 1085;
    static constexpr int IdTickThickness = 1086;
    static constexpr int IdDotSpacing = 1087;

    explicit CGSpektrogrammPP(CGSpektrogramm& module);
    // The module's values, and into the controls when the page is open.
    void Fill();
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;

private:
    void Enable();

    CGSpektrogramm& m_module;
    int m_horizontal = 0, m_vertical = 0, m_scale = 1;
    CString m_horizontalDistance, m_verticalDistance, m_barDistance, m_tickLength, m_tickThickness, m_dots;
};
