#include "TrivoltTestSupport.h"

#include "module-framework/ModuleMaker.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace trivolttest {

IMPLEMENT_DYNCREATE(CommandRecorder, CGraphMod)
IMPLEMENT_DYNCREATE(TestVisualizer, CGArrayVisualizer)
IMPLEMENT_DYNCREATE(TestVisualizerWithoutGrid, CGArrayVisualizer)
IMPLEMENT_DYNCREATE(ScaleSource, CGraphMod)

namespace {
// Objects at namespace scope are constructed during static initialisation, which puts the
// registrations in place before a test runs. RUNTIME_CLASS relies on the IMPLEMENT_DYNCREATE lines
// above.
CModuleRegister g_recorder(RUNTIME_CLASS(CommandRecorder), L"TrivoltTestRecorder");
CModuleRegister g_visualizer(RUNTIME_CLASS(TestVisualizer), L"TrivoltTestVisualizer");
CModuleRegister g_withoutGrid(RUNTIME_CLASS(TestVisualizerWithoutGrid), L"TrivoltTestVisualizerWithoutGrid");
CModuleRegister g_scaleSource(RUNTIME_CLASS(ScaleSource), L"TrivoltTestScaleSource");
}  // namespace

// The axis index ties the two name tables to scale and bounds: 0 is X, 1 is Y and 2 is Z. A query
// is answered from scale; a setter is noted in bounds and leaves scale unchanged, so a test can
// tell what was asked from what was sent.
long ScaleSource::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    static wchar_t const* const queries[3] = {L"GetXScale", L"GetYScale", L"GetZScale"};
    static wchar_t const* const setters[3] = {L"SetXBounds", L"SetYBounds", L"SetZBounds"};
    for (int axis = 0; axis < 3; ++axis) {
        if (command->Is(queries[axis])) {
            command->SetValues(scale[axis][0], scale[axis][1], scale[axis][2]);
            return 1;
        }
        if (command->Is(setters[axis])) {
            bounds[axis].push_back({command->value1, command->value2, command->value3});
            return 1;
        }
    }
    return CGraphMod::ProcessGMCommand(command, text);
}

// The name is noted before the command goes to the base class, so it is recorded even if the base
// does not handle it. A null command is passed on unrecorded.
long CommandRecorder::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    if (command != nullptr)
        commands.emplace_back(command->commandName);
    return CGraphMod::ProcessGMCommand(command, text);
}

std::vector<float> RowValues(unsigned n, float offset) {
    std::vector<float> values(n);
    for (unsigned i = 0; i < n; ++i)
        values[i] = static_cast<float>((7 * i) % 13) - 6.5F + offset;
    return values;
}

std::unique_ptr<CSigCurveExt> Curve(std::vector<float> const& values, float x0, float x1, float date,
                                    wchar_t const* name, wchar_t const* xUnit, wchar_t const* yUnit) {
    auto curve = std::make_unique<CSigCurveExt>(static_cast<unsigned>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        curve->SetAt(static_cast<unsigned>(i), values[i]);
    curve->SetXMinMax(x0, x1);
    // The value range is taken anew after the points are set, as it has to follow from them.
    curve->ResetVMinMax();
    curve->Date(date);
    curve->SetName(name);
    curve->SetXUnit(CString(xUnit));
    curve->SetYUnit(CString(yUnit));
    return curve;
}

// The lengths give one row each, and rows may differ in length. Row r is raised by r and dated 10
// * (r + 1), so both value and date reveal the row.
std::unique_ptr<CSigCurveArray> Array(std::vector<unsigned> const& lengths, float x0, float x1, wchar_t const* tUnit,
                                      wchar_t const* name) {
    auto array = std::make_unique<CSigCurveArray>(static_cast<int>(lengths.size()));
    array->Expandieren(static_cast<unsigned>(lengths.size()));
    for (size_t row = 0; row < lengths.size(); ++row) {
        auto curve =
            Curve(RowValues(lengths[row], static_cast<float>(row)), x0, x1, 10.0F * static_cast<float>(row + 1));
        // The local pointer keeps ownership and deletes the curve at the end of the pass, so the
        // array has to hold a copy.
        array->KurveSetzen(static_cast<unsigned>(row), curve.get());
    }
    array->SetTUnit(CString(tUnit));
    array->Name() = name;
    return array;
}

// Without the environment variable the folder testdata below the working directory is used. Each
// line becomes one entry, with reading of its values ending at the first field that is not a
// number; a file that cannot be opened gives an empty list, so callers check the size.
std::vector<Reference> ReadReferences(char const* file) {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    std::ifstream in(std::string(folder != nullptr ? folder : "testdata") + "/" + file);
    std::vector<Reference> references;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Reference reference;
        fields >> reference.n >> reference.m;
        float v = 0.0F;
        while (fields >> v)
            reference.values.push_back(v);
        references.push_back(std::move(reference));
    }
    return references;
}

}  // namespace trivolttest
