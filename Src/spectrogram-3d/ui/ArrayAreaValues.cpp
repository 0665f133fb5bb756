/*
 * Copies a visualiser's axis windows, steps, units and title into plain values for a dialog page,
 * changes them there and writes them back. Load fills the rows, SwitchPrefix, MaximiseAreas and
 * AutomaticSteps work on the copy alone, and Apply checks it and passes it to the module. The
 * value row is held multiplied by the prefix factor throughout, so Load multiplies by it and Apply
 * divides by it again.
 */
#include "spectrogram-3d/ui/ArrayAreaValues.h"

#include "graphic-modules/GAutoscaler.h"

#include "Bellcove/PrWin.h"

#include <cmath>

namespace {

using Visualizer = CGArrayVisualizer;

// The module's axis shown in each row.
constexpr Visualizer::Axis kAxisOfRow[3] = {Visualizer::kZ, Visualizer::kX, Visualizer::kValue};

}  // namespace

// Index 2 means no prefix and shares the factor 1 with any index outside 0 .. 4. With index 1 a
// value of 2.5 is shown as 2500.
float CArrayAreaValues::Factor(int index) {
    switch (index) {
    case 0: return 1e6F;
    case 1: return 1e3F;
    case 3: return 1e-3F;
    case 4: return 1e-6F;
    default: return 1.0F;
    }
}

// The prefix is taken over before the loop because the value row's factor depends on it. The three
// local arrays must keep the order of kAxisOfRow: Z, X, values.
void CArrayAreaValues::Load(CGArrayVisualizer const& module) {
    prefix = module.PrefixIndex();
    title = module.Title();
    titleBox = module.TitleTextBox();
    Visualizer::Window const* windows[3] = {&module.ZWindow(), &module.XWindow(), &module.ValueWindow()};
    std::pair<float, float> const ranges[3] = {
        {module.ZMin(), module.ZMax()}, {module.XMin(), module.XMax()}, {module.YMin(), module.YMax()}};
    CString const units[3] = {module.ZUnitText(), module.XUnitText(), module.YUnitText()};
    for (int row = kRowX; row <= kRowZ; ++row) {
        Axis& axis = rows[static_cast<size_t>(row)];
        float const f = row == kRowZ ? Factor(prefix) : 1.0F;
        axis.min = windows[row]->min * f;
        axis.max = windows[row]->max * f;
        axis.step = windows[row]->step * f;
        axis.rangeMin = ranges[row].first * f;
        axis.rangeMax = ranges[row].second * f;
        axis.unit = units[row];
        axis.windowFixed = module.WindowFixed(kAxisOfRow[row]);
        axis.stepFixed = module.StepFixed(kAxisOfRow[row]);
    }
}

// Goes straight from the old factor to the new one: from index 1 to index 3 the change is 1e-3 /
// 1e3 = 1e-6. An index out of range changes nothing.
void CArrayAreaValues::SwitchPrefix(int index) {
    if (index < 0 || index > 4)
        return;
    float const change = Factor(index) / Factor(prefix);
    Axis& values = rows[kRowZ];
    for (float* v : {&values.rangeMin, &values.rangeMax, &values.min, &values.max, &values.step})
        *v *= change;
    prefix = index;
}

// The window is fitted with the row's current step, so steps newly chosen by AutomaticSteps affect
// the windows only when this runs afterwards.
void CArrayAreaValues::MaximiseAreas() {
    for (Axis& axis : rows)
        if (!axis.windowFixed)
            CGAutoscaler::SetArea(axis.rangeMin, axis.rangeMax, axis.step, axis.min, axis.max);
}

void CArrayAreaValues::AutomaticSteps() {
    for (Axis& axis : rows)
        if (!axis.stepFixed)
            CGAutoscaler::SetScaling(axis.rangeMin, axis.rangeMax, axis.step);
}

bool CArrayAreaValues::Apply(CGArrayVisualizer& module) const {
    for (int row = kRowX; row <= kRowZ; ++row) {
        Axis const& axis = rows[static_cast<size_t>(row)];
        // Every row is checked before the first setter runs, which is what leaves the module
        // untouched on a refusal.
        if (!std::isfinite(axis.min) || !std::isfinite(axis.max) || !std::isfinite(axis.step) ||
            !(axis.max > axis.min)) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"%s: row %c with the window %g .. %g and the step %g refused\n", module.Name().GetString(),
                          L"xyz"[row], static_cast<double>(axis.min), static_cast<double>(axis.max),
                          static_cast<double>(axis.step));
            return false;
        }
    }
    for (int row = kRowX; row <= kRowZ; ++row) {
        module.SetWindowFixed(kAxisOfRow[row], rows[static_cast<size_t>(row)].windowFixed);
        module.SetStepFixed(kAxisOfRow[row], rows[static_cast<size_t>(row)].stepFixed);
    }
    module.SetPrefixIndex(prefix);
    float const f = Factor(prefix);
    Axis const& z = rows[kRowX];
    Axis const& x = rows[kRowY];
    Axis const& value = rows[kRowZ];
    // The module takes x, value, z while the rows are z, x, value. The value quantities are
    // divided by the factor again: 2500 shown with index 1 goes back as 2.5.
    module.SetSteps(x.step, value.step / f, z.step);
    module.SetUnitTexts(x.unit, value.unit, z.unit);
    module.SetTitle(title);
    module.SetTitleTextBox(titleBox);
    module.Ausschnitt(x.min, x.max, value.min / f, value.max / f, z.min, z.max);
    module.SetPlotTitle();
    return true;
}
