#pragma once
// CGArrayAreaPP, the "Skalierung" page of an array visualiser: the three windows with their
// steps and units in display naming (row "x" the Z axis, "y" the X axis, "z" the values, shown
// in the chosen prefix), their fixing boxes, the title and its text box, and the buttons that
// maximise the windows and choose the steps.

#include "spectrogram-3d/ui/ArrayAreaValues.h"

#include "graphic-modules/ui/ElementPages.h"

#include <array>

class TRIVOLT_EXPORT CGArrayAreaPP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 174;
    static constexpr int IdTitle = 1028;
    static constexpr int IdTitleBox = 1192;
    static constexpr int IdPrefix = 1136;
    static constexpr int IdMaximise = 1157;
    static constexpr int IdAutoSteps = 1159;
    // Per row x, y, z: minimum, maximum, step, unit, window fixed, step fixed.
    static constexpr std::array<std::array<int, 6>, 3> kRowIds{{{1010, 1019, 1144, 1156, 1031, 1163},
                                                                {1008, 1017, 1143, 1154, 1220, 1221},
                                                                {1009, 1018, 1020, 1155, 1030, 1162}}};

    explicit CGArrayAreaPP(CGArrayVisualizer& module);
    void Fill();
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnApply() override;
    void OnReset() override;

private:
    // The controls into the values, and back.
    // False when a number edit holds no finite number (that value is kept).
    bool Read();
    void Write();
    void Enable();
    void FillTitleBoxes();

    CGArrayVisualizer& m_module;
    CArrayAreaValues m_values;
};
