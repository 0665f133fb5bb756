// The value generator's logic: the value of a slider position between the limits, its receivers
// from the list of names (a name that names nothing ends the list), the two output wires, and a
// receiver that goes away.

#include "OrbelleTestSupport.h"

#include "graphic-modules/GColoredBar.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/ValueGenerator.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"
#include "module-framework/WiredModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

using orbelletest::PageTest;

// Notes the floats or doubles that reach its input wire.
class Recorder : public CWiredModule {
public:
    using CWiredModule::InWire;
    using CWiredModule::SetupInput;
    // Reads the untyped data as float or double according to isFloat, so the flag has to match the
    // wire before the first value arrives. Both kinds are kept as double, which holds a float
    // exactly.
    long OnData(unsigned long, void const* data, wchar_t const*, void const*) {
        values.push_back(isFloat ? *static_cast<float const*>(data) : *static_cast<double const*>(data));
        return 1;
    }
    bool isFloat = false;
    std::vector<double> values;
};

// Builds a page with receivers and wires around one generator. The page, bar, box, owner and
// recorders are plain pointers into the current page; a further Build points them at a new one.
class ValueGenerator : public PageTest {
protected:
    // The pages go while the dispatcher their wires use still lives, after the generator let
    // go of its receivers.
    ~ValueGenerator() override {
        generator.Resolve(nullptr, nullptr);
        // pages comes from the base class, whose members are destroyed after those of this class.
        // Without this call the wires would outlive the dispatcher.
        pages.clear();
    }
    template <class T>
    T* Add(CModule& parent, wchar_t const* name, wchar_t const* display) {
        // Names the module before creating it and adding it to its parent. The caller gets a
        // pointer for further setup.
        auto* module = new T;
        module->SetUserIfName(display);
        module->Create(name, &parent);
        parent.AddModule(module);
        return module;
    }
    // A page with a bar "B" and a text box "T", the generator's owner with both wires, and one
    // recorder on each wire.
    void Build(std::vector<std::string> receivers) {
        // Writes the receiver list as a block entry: an opening brace, one tab-indented name per
        // line, a closing brace. The names go in unchanged, so a test can put in malformed ones.
        std::vector<std::string> lines = {"MurelView-ValueReceivers: {"};
        for (std::string const& name : receivers)
            lines.push_back("\t" + name);
        lines.push_back("}");
        page = PageFromLines(lines);
        page->ConnectCommandDispatcher(&dispatcher);
        bar = dynamic_cast<CGColoredBar*>(page->CreateSubModule(L"CGColoredBar", L"B", L"B", 12));
        box = dynamic_cast<CGTextBox*>(page->CreateSubModule(L"CGTextBox", L"T", L"T", 12));
        owner = Add<CModule>(*page, L"Gen", L"Gen");
        Add<CModuleOutputWire>(*owner, L"floatOut", L"F");
        Add<CModuleOutputWire>(*owner, L"doubleOut", L"D");
        // The tuples carry the addresses of the members floats and doubles, so the loop fills the
        // members themselves. The output wire and the input wire of a pair share a display name, F
        // or D, while both input wires have the module name In.
        for (auto [recorder, display, isFloat] : {std::tuple{&floats, L"F", true}, std::tuple{&doubles, L"D", false}}) {
            *recorder = Add<Recorder>(*page, isFloat ? L"RecF" : L"RecD", display);
            (*recorder)->isFloat = isFloat;
            (*recorder)->SetupInput(AsCommandHandler(&Recorder::OnData), L"In", true);
            Add<CModuleInputWire>(**recorder, L"In", display);
        }
        // Sent when all modules and wires are in place, and before the generator looks for them.
        dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        // Comes last because the receiver names and both wires have to exist when the generator
        // looks them up.
        generator.Resolve(owner, page->TheSea());
    }

    // Members are destroyed in reverse order, so the generator, declared last, goes first and the
    // dispatcher last.
    CCommandDispatcher dispatcher;
    CLayoutViewContainer* page = nullptr;
    CGColoredBar* bar = nullptr;
    CGTextBox* box = nullptr;
    CModule* owner = nullptr;
    Recorder* floats = nullptr;
    Recorder* doubles = nullptr;
    CValueGenerator generator;
};

// The position is a percentage of the way from the first limit to the second: 10 to 20 at 50 gives
// 15. The limits may run downwards, so 20 to 10 at 25 gives 20 - 2.5 = 17.5. Positions outside 0
// to 100 are held at the nearer end, so 150 counts as 100 and -3 as 0.
TEST_F(ValueGenerator, ThePositionGivesTheValueBetweenTheLimits) {
    struct Case {
        double min, max;
        int position;
        double value;
    };
    const Case cases[] = {{0, 100, 37, 37},   {10, 20, 50, 15}, {20, 10, 25, 17.5},
                          {0, 100, 150, 100}, {0, 100, -3, 0},  {-1, 1, 100, 1}};
    CValueGenerator values;
    for (const Case& c : cases) {
        ASSERT_TRUE(values.SetLimits(c.min, c.max));
        EXPECT_DOUBLE_EQ(values.Value(c.position), c.value) << c.min << " " << c.max << " " << c.position;
    }
    double const inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(values.SetLimits(std::nan(""), 1));
    EXPECT_FALSE(values.SetLimits(0, inf));
    // Each limit is finite, but their distance of 2e308 is beyond the range of a double, so the
    // pair is refused.
    EXPECT_FALSE(values.SetLimits(-1e308, 1e308));
    // Refused limits change nothing: -1 and 1 are still those of the last case in the table.
    EXPECT_EQ(values.Minimum(), -1.0);
    EXPECT_EQ(values.Maximum(), 1.0);
}

TEST_F(ValueGenerator, ReceiversAndBothWiresTakeTheValue) {
    Build({"B", "T"});
    ASSERT_EQ(generator.Receivers().size(), 2U);
    ASSERT_NE(generator.FloatWire(), nullptr);
    ASSERT_NE(generator.DoubleWire(), nullptr);
    ASSERT_TRUE(generator.SetLimits(10, 20));
    generator.Send(50);
    EXPECT_EQ(bar->BarValue(), 15.0);
    // The text box shows one decimal place, while the bar and the wires get the unrounded value.
    // That is why 0.33 appears further down as "0.3".
    EXPECT_EQ(box->Text(), CString(L"15.0"));
    EXPECT_EQ(floats->values, std::vector<double>{15.0});
    EXPECT_EQ(doubles->values, std::vector<double>{15.0});
    ASSERT_TRUE(generator.SetLimits(0, 1));
    generator.Send(33);
    EXPECT_EQ(box->Text(), CString(L"0.3"));
    // 0.33 has no exact float form, so the value widened back to double differs from the double
    // 0.33. The expectation goes through float as well; 15.0 above is exact in both types.
    EXPECT_EQ(floats->values.back(), static_cast<double>(0.33F));
    EXPECT_EQ(doubles->values.back(), 0.33);
}

// Hostile lists from the application sea: past 32 lines nothing is read, an empty or overlong
// name ends the list, a module that is no graphic module keeps its place without receiving, and
// one named twice receives once.
TEST_F(ValueGenerator, AHostileReceiverListIsReadToItsLimits) {
    struct Case {
        char const* what;
        bool barReceives;
        bool boxReceives;
    };
    std::vector<std::string> longList(31, "Gen");
    longList.insert(longList.end(), {"B", "T"});
    std::vector<std::string> const cases[] = {longList,
                                              {"B", "\"\"", "T"},
                                              {"B", std::string(10000, 'x'), "T"},
                                              {"B", "RecF", "B", "T"},
                                              std::vector<std::string>(100000, "Gen")};
    Case const expected[] = {{"the 33rd line is not read", true, false},
                             {"an empty name ends the list", true, false},
                             {"an overlong name ends the list", true, false},
                             {"others are skipped, doubles once", true, true},
                             {"100000 lines of no graphic module", false, false}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(expected[i].what);
        Build(cases[i]);
        ASSERT_TRUE(generator.SetLimits(0, 100));
        // Keeps the bar's starting value, since a bar that receives nothing must still show it.
        // The dash put into the box serves the same purpose.
        double const before = bar->BarValue();
        box->SetTextStr(L"-");
        generator.Send(40);
        EXPECT_EQ(bar->BarValue(), expected[i].barReceives ? 40.0 : before);
        EXPECT_EQ(box->Text(), CString(expected[i].boxReceives ? L"40.0" : L"-"));
        EXPECT_EQ(generator.Receivers().size(),
                  static_cast<size_t>(expected[i].barReceives) + static_cast<size_t>(expected[i].boxReceives));
        // Lets go of this page's receivers before the next case builds another page.
        generator.Resolve(nullptr, nullptr);
    }
}

// No limits are set here, so position 40 giving 40.0 also shows that the generator starts with 0
// to 100. T is a valid name, but it comes after the unknown one and is not reached.
TEST_F(ValueGenerator, ANameThatNamesNothingEndsTheList) {
    Build({"B", "NoSuchModule", "T"});
    ASSERT_EQ(generator.Receivers().size(), 1U);
    generator.Send(40);
    EXPECT_EQ(bar->BarValue(), 40.0);
    EXPECT_EQ(box->Text(), CString());
}

TEST_F(ValueGenerator, AReceiverDeletedLaterIsNoLongerCalled) {
    Build({"T", "B"});
    // Deletes the first receiver, so the one behind it must stay reachable. From here on box
    // points to a deleted module and must not be used.
    page->SubmodulLoeschen(box, true);
    ASSERT_EQ(generator.Receivers().size(), 1U);
    generator.Send(60);
    EXPECT_EQ(bar->BarValue(), 60.0);
    page->SubmodulLoeschen(bar, true);
    EXPECT_TRUE(generator.Receivers().empty());
    // Without any receiver left, the wires still carry the value.
    generator.Send(70);
    EXPECT_EQ(doubles->values.back(), 70.0);
}

}  // namespace
