#pragma once
// CGScaleAttachPP, the "Skalierung verbinden" page of every array visualiser: each of its three
// axes follows an axis of another plot of the page, with a factor and an offset. In its own
// namespace: the scale grid's page of the same name lives in the graphic-module library.

#include "spectrogram-3d/ui/GArrayVisualizer.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

#include <array>

namespace trivolt {

// Its template is this library's (the scale grid's page has the same number).
class TRIVOLT_EXPORT CGScaleAttachPP : public CPropertyPage3d {
public:
    static constexpr unsigned kTemplateId = 195;
    static constexpr unsigned kPlotModules = 8192;
    // Per row x, y, z: module list, radios X, Y, Z, factor, offset.
    static constexpr std::array<std::array<int, 6>, 3> kRowIds{{{1242, 1244, 1245, 1246, 1015, 1251},
                                                                {1243, 1247, 1248, 1249, 1016, 1253},
                                                                {1256, 1257, 1258, 1259, 1260, 1261}}};
    struct Row {
        CGraphMod* module = nullptr;
        int axis = 0;
        float offset = 0.0F;
        float factor = 1.0F;
    };

    explicit CGScaleAttachPP(CGArrayVisualizer& owner);
    // The modules and values from the visualiser (and into the controls when they exist).
    void Refresh();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnApply() override;
    std::array<Row, 3> const& Rows() const { return m_rows; }

private:
    void FillLists();
    void Enable();
    void ControlsToMembers();
    void MembersToControls();

    CGArrayVisualizer& m_owner;
    std::array<Row, 3> m_rows{};
};

}  // namespace trivolt
