#pragma once
// Arrays of spectra for the tests and a page fixture that makes Trivolt's modules by class name.

#include "OrbelleTestSupport.h"

#include "graphic-modules/GraphMod.h"

#include "spectrogram-3d/ui/GArrayVisualizer.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace trivolttest {

// The values of a row of n points: v[i] = (7 i mod 13) - 6.5 + offset (exact in float).
std::vector<float> RowValues(unsigned n, float offset = 0.0F);

// A curve of the values over [x0, x1) with its date, name and units.
std::unique_ptr<CSigCurveExt> Curve(std::vector<float> const& values, float x0, float x1, float date,
                                    wchar_t const* name = L"S", wchar_t const* xUnit = L"Hz",
                                    wchar_t const* yUnit = L"Pa");

// An array of one curve per length (RowValues + row index as offset) at dates 10, 20, ...
std::unique_ptr<CSigCurveArray> Array(std::vector<unsigned> const& lengths, float x0 = 0.0F, float x1 = 1000.0F,
                                      wchar_t const* tUnit = L"s", wchar_t const* name = L"Run");

// The lines "n m v0 v1 ..." of a reference file of testdata.
struct Reference {
    unsigned n = 0, m = 0;
    std::vector<float> values;
};
std::vector<Reference> ReadReferences(char const* file);

// A graphic module that notes every command it is given.
class CommandRecorder : public CGraphMod {
    DECLARE_DYNCREATE(CommandRecorder)
public:
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;
    std::vector<std::wstring> commands;
};

// The visualiser is only a base class: the tests make it by these names, with and without
// its scale grid.
class TestVisualizer : public CGArrayVisualizer {
    DECLARE_DYNCREATE(TestVisualizer)
};
class TestVisualizerWithoutGrid : public CGArrayVisualizer {
    DECLARE_DYNCREATE(TestVisualizerWithoutGrid)
public:
    TestVisualizerWithoutGrid() { SetCreateGrid(false); }
};

// A module that takes scalings: it answers the scale queries with its windows and notes the
// bounds it is sent.
class ScaleSource : public CGraphMod {
    DECLARE_DYNCREATE(ScaleSource)
public:
    unsigned int SupportedDataSource() const override { return 0x2000; }
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;
    double scale[3][3] = {};
    std::vector<std::array<double, 3>> bounds[3];
};

class TrivoltPage : public orbelletest::PageTest {
protected:
    template <class T>
    T* Make(CLayoutViewContainer* page, wchar_t const* className, wchar_t const* name) {
        return dynamic_cast<T*>(page->CreateSubModule(className, name, name, 12));
    }
};

}  // namespace trivolttest
