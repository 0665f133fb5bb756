#pragma once
// What the scope's data-sources dialog lists: which kinds of curves its source filter admits
// (measured curves, limits, the learned mean of each learn store), which columns the list needs
// and the cells of each curve's row. The dialog's window shows them; this holds the rules.

#include "display-modules/scope/ScopeModule.h"

#include <array>
#include <string>
#include <vector>

#include "display-modules/PanoretEngineExport.h"

namespace panoret {

// One row of the list: a registry entry that the filter admits.
struct SourceRow {
    CClavis key;
    bool shown = false;
    std::wstring location, channel, sensor, instrument, parameter;
    // Pane + 1 ("%d") on the curve's colour, or "---" on colour 9 while hidden.
    std::wstring display;
    int displayColour = 0;
};

class PANORETENGINE_EXPORT ScopeSources {
public:
    // Learn stores the sources menu offers beyond store 0 (commands 32785 to 32880).
    static constexpr int kMenuStores = 96;
    static constexpr unsigned kMeasuredCommand = 32781;
    static constexpr unsigned kLimitsCommand = 32782;
    static constexpr unsigned kMeanCommand = 32784;
    static constexpr int kHiddenColour = 9;

    // Measured curves and limits admitted, no learned mean.
    ScopeSources();

    // Mode 0 by the measured flag, 1 by the limits flag, 10 + n by store n's flag (stores above
    // 96 never); every other mode always.
    bool Admits(int mode) const;
    bool MeasuredOn() const { return m_filter[0]; }
    bool LimitsOn() const { return m_filter[1]; }
    bool MeanOn(int store) const;
    // A command of the sources menu toggles its flag; false (nothing changed) for any other.
    bool Toggle(unsigned command);

    // The sensor and instrument columns are needed only when the registry's entries differ in them.
    struct Columns {
        bool sensor = false;
        bool instrument = false;
    };
    static Columns ColumnsOf(CScopeModule::Registry const& registry);
    // The rows in registry order; `storeName` gives the name of learn store n.
    std::vector<SourceRow> Rows(CScopeModule::Registry const& registry, CQtParamInstance const& names,
                                CString (*storeName)(int store)) const;

private:
    // [0] measured, [1] limits, [2 + n] learned mean of store n (n from 0 to 96).
    std::array<bool, 2 + 1 + kMenuStores> m_filter{};
};

}  // namespace panoret
