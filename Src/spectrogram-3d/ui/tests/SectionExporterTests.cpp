// The section exporter: X and Z sections of data, limits and further arrays in two curve plots,
// their titles, the value text, the visibility of each section, the users told of new
// test-step curves, and the settings that bind plots and the text box by position code.

#include "TrivoltTestSupport.h"

#include "spectrogram-3d/ui/GArraySectionExporter.h"

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/OrbelleStrings.h"

#include "Sibrant/MeasuringUnit.h"

#include "Bellcove/ResourceSea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

using trivolttest::Array;

// Notes the messages of the modules it is registered with.
class RecordingUser : public CGraphModUser {
public:
    // The return value is 0 for every message and the messages stay in order of arrival, so a test
    // can compare both their count and the running number each user was given.
    long OnMessageFromGraphMod(unsigned long number, void* data, wchar_t const* text, CGraphMod* sender) override {
        messages.push_back({number, data, text, sender});
        return 0;
    }
    // The text is copied into a wstring, while data and sender stay plain pointers that the tests
    // compare but never follow.
    struct Message {
        unsigned long number;
        void* data;
        std::wstring text;
        CGraphMod* sender;
    };
    std::vector<Message> messages;
};

// Every test starts with two plots, a value box and an exporter on an empty page, plus data and
// limits that are not yet plotted. Expected numbers can be worked out by hand: row r of the data
// holds (7 * i) % 13 - 6.5 + r at index i, which lies at X = 10 * i and Z = 10 * (r + 1). The
// limits are the same values raised by 10.
class SectionExporter : public trivolttest::TrivoltPage {
protected:
    void SetUp() override {
        page = PageFromLines({});
        // P1 has to be made before P2, because Plot appends the title boxes in this order and
        // TitleOf finds them by index.
        first = Plot(L"P1");
        second = Plot(L"P2");
        valueBox = Make<CGTextBox>(page, L"CGTextBox", L"V");
        exporter = Make<CGArraySectionExporter>(page, L"CGArraySectionExporter", L"E");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use exporter
        // without checking it themselves.
        ASSERT_NE(exporter, nullptr);
        data = Array({50, 50, 50, 50}, 0.0F, 500.0F);
        limits = Array({50, 50, 50, 50}, 0.0F, 500.0F, L"s", L"Limit");
        *limits += 10.0F;
    }
    // Gives the plot a text box of its own as title, named after the plot with a T added, and
    // remembers it in titles so that TitleOf can read what the exporter wrote there.
    CGSigCurvePlot* Plot(wchar_t const* name) {
        auto* plot = Make<CGSigCurvePlot>(page, L"CGSigCurvePlot", name);
        auto* title = dynamic_cast<CGTextBox*>(plot->CreateSubModule(L"CGTextBox", CString(name) + L"T", L"T", 12));
        plot->SetTitleBox(title);
        titles.push_back(title);
        return plot;
    }
    // Whatever is not first counts as the second plot, so this works just for the two plots made
    // in SetUp.
    CString TitleOf(CGSigCurvePlot* plot) const { return titles[plot == first ? 0 : 1]->Text(); }
    // Starts from the exporter's present choice and replaces the positions, the plots and the
    // value box, so the other fields of the choice keep their values. Plot a takes the X section
    // and b the Z section; a null pointer means that this section has no plot.
    void Choose(float x, float z, CGSigCurvePlot* a, CGSigCurvePlot* b) {
        CGArraySectionExporter::SectionChoice choice = exporter->LoadSectionChoice();
        choice.xPosition = x;
        choice.zPosition = z;
        choice.first = a;
        choice.second = b;
        choice.valueBox = valueBox;
        exporter->ApplySectionChoice(choice);
    }
    // Copies the ordinates into a vector, so that one EXPECT_EQ compares a whole section, its
    // length included, and prints it on failure.
    static std::vector<float> Values(CSigPairs const& pairs) {
        std::vector<float> values;
        for (unsigned i = 0; i < pairs.NPaare(); ++i)
            values.push_back(pairs.Wert(i));
        return values;
    }
    // The counterpart of Values for the abscissas. In an X section these are the Z positions of
    // the rows, 10, 20 and so on.
    static std::vector<float> Dates(CSigPairs const& pairs) {
        std::vector<float> dates;
        for (unsigned i = 0; i < pairs.NPaare(); ++i)
            dates.push_back(pairs.Punkt(i));
        return dates;
    }

    CLayoutViewContainer* page = nullptr;
    CGSigCurvePlot* first = nullptr;
    CGSigCurvePlot* second = nullptr;
    CGTextBox* valueBox = nullptr;
    CGArraySectionExporter* exporter = nullptr;
    std::vector<CGTextBox*> titles;
    std::unique_ptr<CSigCurveArray> data, limits;
};

TEST_F(SectionExporter, ItsSpecialMenuEntryOpensTheExternalSections) {
    // The page's menu finds the text in this library's table.
    EXPECT_EQ(OrbelleOrLibraryString(exporter->SpecialMenuTextIDS()), CString(L"External section display"));
}

TEST_F(SectionExporter, TheXSectionTakesOneValuePerRowAsTheModelSays) {
    auto const references = trivolttest::ReadReferences("sections.txt");
    // ReadReferences returns an empty list when the file cannot be opened, and the loop below
    // would then pass without having checked anything.
    ASSERT_EQ(references.size(), 4u);
    exporter->PlotSigCurveArray(data.get(), nullptr);
    for (auto const& reference : references) {
        // Each line: x, the index, four values (n holds x, m the index).
        SCOPED_TRACE(reference.n);
        // Z stays at 20 and has no plot, so the X position alone changes from one reference to the
        // next.
        Choose(static_cast<float>(reference.n), 20.0F, first, nullptr);
        ASSERT_TRUE(exporter->ShowSchnittX());
        EXPECT_EQ(Values(exporter->DataXSection()), reference.values);
        EXPECT_EQ(Dates(exporter->DataXSection()), (std::vector<float>{10, 20, 30, 40}));
        CString expected;
        // The title names the frequency of the point taken, not the position asked for. With a
        // step of 10 Hz, index 12 gives 120 Hz.
        expected.Format(L"Run (%g Hz)", 10.0 * reference.m);
        EXPECT_EQ(TitleOf(first), expected);
    }
}

TEST_F(SectionExporter, SectionsOfDataLimitsAndFurtherArraysGoIntoTheirPlots) {
    // The two arrays have two and three rows, so their X sections can be told apart by their
    // lengths, and both have the row 1 that the Z section needs.
    auto further1 = Array({50, 50}, 0.0F, 500.0F, L"s", L"Other");
    auto further2 = Array({50, 50, 50}, 0.0F, 500.0F, L"s", L"Third");
    further1->Kurve(0)->SetColor(5);
    exporter->WeiteresSpektrogramm(further1.get());
    exporter->WeiteresSpektrogramm(further2.get());
    // The first colour, 3, is expected on the data's curves in both plots, the second, 4, on the
    // limits' X section.
    exporter->SchnittFarbenSetzen(3, 4, 9);
    exporter->PlotSigCurveArray(data.get(), limits.get());
    // X 123 falls on index 12, as 123 / 10 is cut to 12. There the pattern gives 84 % 13 - 6.5 =
    // -0.5 for row 0 and one more for each further row. Z 25 lies between row 1 at 20 and row 2 at
    // 30 and takes row 1.
    Choose(123.0F, 25.0F, first, second);

    // First plot: the further arrays, then the data, under one source; the limits under another.
    int const dataX = 1, limitX = 2;
    ASSERT_TRUE(first->SlotUsed(dataX));
    auto const& xCurves = first->SlotCurves(dataX);
    ASSERT_EQ(xCurves.size(), 3u);
    auto const* other = dynamic_cast<CSigPairs const*>(xCurves[0]);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Values(*other), (std::vector<float>{-0.5F, 0.5F}));
    EXPECT_EQ(other->Color(), 5) << "the colour of the array's first curve";
    EXPECT_EQ(dynamic_cast<CSigPairs const*>(xCurves[1])->NPaare(), 3u);
    // The plot lists the exporter's own section object, so the pointers themselves must be equal.
    EXPECT_EQ(xCurves[2], &exporter->DataXSection());
    EXPECT_EQ(exporter->DataXSection().Color(), 3);
    // Further arrays share the slot of the data, which leaves the limits' section alone in its
    // slot.
    ASSERT_EQ(first->SlotCurves(limitX).size(), 1u);
    EXPECT_EQ(Values(exporter->LimitXSection()), (std::vector<float>{9.5F, 10.5F, 11.5F, 12.5F}));
    EXPECT_EQ(exporter->LimitXSection().Color(), 4);
    EXPECT_EQ(TitleOf(first), CString(L"Run (120 Hz)")) << "the data title replaces the limit title";

    // Second plot: the row at or before Z 25 of every array.
    ASSERT_NE(exporter->SchnittKurveZ(), nullptr);
    EXPECT_EQ(exporter->SchnittKurveZ(), data->Kurve(1));
    EXPECT_EQ(exporter->ZSectionRow(), 1);
    EXPECT_EQ(exporter->SchnittPlotZ(), second);
    auto const& zCurves = second->SlotCurves(exporter->SchnittPlotIdZ());
    ASSERT_EQ(zCurves.size(), 3u);
    EXPECT_EQ(zCurves[0], further1->Kurve(1));
    EXPECT_EQ(zCurves[1], further2->Kurve(1));
    // The plotted curve has colour 3 while row 1 of the data keeps 0, so the colour is not set on
    // the sender's curve. The further arrays' rows are listed as they are.
    EXPECT_EQ(zCurves[2]->Color(), 3);
    EXPECT_EQ(data->Kurve(1)->Color(), 0) << "the sender's curve keeps its colour";
    EXPECT_EQ(limits->Kurve(1)->Color(), 0);
    EXPECT_EQ(TitleOf(second), CString(L"S (20 s)"));
    // Row 1 at index 12 holds -0.5 + 1 = 0.5. The brackets show the positions as they were chosen,
    // 123 and 25, not those of the point found.
    EXPECT_EQ(valueBox->Text(), CString(L"(123, 25):   0.5"));

    // Moving the section cancels the old sources first.
    Choose(123.0F, 25.0F, second, nullptr);
    for (int slot = 1; slot < CGSigCurvePlot::kSlots; ++slot)
        EXPECT_FALSE(first->SlotUsed(slot) && slot != dataX && slot != limitX) << slot;
    EXPECT_FALSE(first->SlotUsed(dataX));
    EXPECT_FALSE(first->SlotUsed(limitX));
    EXPECT_EQ(exporter->SchnittPlotZ(), nullptr);
    // Searching the merged list keeps the check independent of the slot that the section gets in
    // its new plot.
    auto const shown = second->GetMergedCurveList();
    EXPECT_NE(std::find(shown.begin(), shown.end(), &exporter->DataXSection()), shown.end());
    EXPECT_EQ(valueBox->Text(), CString(L"-")) << "no Z section";
}

TEST_F(SectionExporter, EachSectionShowsOnlyInsideTheArray) {
    exporter->PlotSigCurveArray(data.get(), nullptr);
    // Both sections reach one step beyond their last point, with that end excluded. X is shown
    // below 500 + 500 / 50 = 510, so 509 counts and 510 does not. Z has the mean step (40 - 10) /
    // 4 = 7.5, so 47 is shown and 47.5 is not.
    struct Case {
        float x, z;
        bool showX, showZ;
    };
    // X max 500 with a step of 10; Z 10..40 with a step of 7.5.
    for (Case const& c : {Case{500.0F, 40.0F, true, true}, Case{-10.0F, 0.0F, false, false},
                          Case{509.0F, 47.0F, true, true}, Case{510.0F, 47.5F, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        Choose(c.x, c.z, first, second);
        EXPECT_EQ(exporter->ShowSchnittX(), c.showX);
        EXPECT_EQ(exporter->ShowSchnittZ(), c.showZ);
        EXPECT_EQ(first->SlotUsed(1), c.showX);
        EXPECT_TRUE(exporter->ExportX()) << "a hidden section keeps its plot";
        EXPECT_TRUE(exporter->ExportZ());
    }
}

TEST_F(SectionExporter, TestStepsNameTheCurveAndTellTheUsersOncePerNewCurve) {
    auto& units = CMeasuringUnit::UnitStrings::theStrings();
    // The unit table is shared by the whole process, so the former permission is kept and put back
    // as soon as the array has its unit "Mode".
    bool const allowed = units.allowAddNewUnits(true);
    auto steps = Array({50, 50, 50}, 0.0F, 500.0F, L"Mode");
    units.allowAddNewUnits(allowed);
    steps->Kurve(1)->SetExtName(CString(L"Stufe 2"));
    RecordingUser a, b;
    // The users must be registered before the first section is chosen, since Choose already causes
    // the first message.
    exporter->RegisterGraphModUser(&a);
    exporter->RegisterGraphModUser(&b);
    exporter->PlotSigCurveArray(steps.get(), nullptr);
    Choose(100.0F, 20.0F, nullptr, second);
    EXPECT_EQ(TitleOf(second), CString(L"S (Stufe 2)"));
    CGraphModCommand move(L"SetZSection", 0);
    // Z 21 still falls on row 1, which starts at 20. The position moves, but the curve is the same
    // and no second message is sent.
    move.value1 = 21.0;
    EXPECT_EQ(exporter->ProcessGMCommand(&move), 1);
    EXPECT_FLOAT_EQ(exporter->ZSectionPosition(), 21.0F);
    move.value1 = 30.0;
    exporter->ProcessGMCommand(&move);
    ASSERT_EQ(a.messages.size(), 2u) << "row 1 twice, then row 2";
    EXPECT_EQ(a.messages[0].text, L"NeueArraySchnittKurve");
    EXPECT_EQ(a.messages[0].data, steps->Kurve(1));
    EXPECT_EQ(a.messages[1].data, steps->Kurve(2));
    EXPECT_EQ(a.messages[0].sender, exporter);
    ASSERT_EQ(b.messages.size(), 2u);
    EXPECT_EQ(a.messages[0].number, 0u);
    EXPECT_EQ(b.messages[0].number, 1u) << "the users' running number";
    // Both recorders are locals and end before the fixture's page does, so they are taken off the
    // exporter while they still exist.
    exporter->UnRegisterGraphModUser(&a);
    exporter->UnRegisterGraphModUser(&b);
}

TEST_F(SectionExporter, WithoutDataTheValueTextIsADash) {
    Choose(100.0F, 20.0F, first, second);
    EXPECT_EQ(valueBox->Text(), CString(L"-"));
    EXPECT_EQ(exporter->SchnittKurveZ(), nullptr);
    seatest::ReportRecorder reports;
    CGraphModCommand move(L"SetZSection", 0);
    // Z was set to 20 above. The refused command must leave that value in place and report itself
    // once.
    move.value1 = std::numeric_limits<double>::quiet_NaN();
    exporter->ProcessGMCommand(&move);
    EXPECT_FLOAT_EQ(exporter->ZSectionPosition(), 20.0F) << "a NaN position is not taken";
    EXPECT_EQ(reports.Containing(L"SetZSection").size(), 1u);

    // A Z-section row without points next to rows that give an X section: nothing is read from it.
    CGArrayManager::ArrayParams params = exporter->LoadArrayParams();
    // The array is set up by hand with three rows over Z 10 to 30, so that one of them can be left
    // unfilled.
    params.acceptMode = 1;
    params.curveCount = 3;
    params.autoXDimensions = 0;
    params.xMin = 0.0F;
    params.xMax = 500.0F;
    params.zMin = 10.0F;
    params.zMax = 30.0F;
    exporter->SetArrayParams(params);
    // Rows 0 and 2 get curves at Z 10 and 30; row 1 stays without points. Z 20 then picks exactly
    // this row, while the X section still has two rows to draw on.
    for (unsigned row : {0u, 2u}) {
        auto curve = trivolttest::Curve(trivolttest::RowValues(50), 0.0F, 500.0F, 10.0F + 10.0F * row);
        exporter->EnterCurves(row, curve.get(), nullptr);
    }
    Choose(100.0F, 20.0F, first, second);
    ASSERT_TRUE(exporter->DataXSection().Gueltig());
    ASSERT_EQ(exporter->SchnittKurveZ(), exporter->DieDaten()->Kurve(1));
    // The section curve exists but has length 0, so a test for a null curve alone would not be
    // enough before reading a value from it.
    EXPECT_EQ(exporter->SchnittKurveZ()->DLen(), 0u);
    EXPECT_EQ(valueBox->Text(), CString(L"-"));
}

TEST_F(SectionExporter, PlotsAndTheTextBoxAreKeptByPositionCode) {
    exporter->PlotSigCurveArray(data.get(), nullptr);
    Choose(123.0F, 25.0F, first, second);
    CResourceSea* sea = page->TheSea();
    CString const codeFirst = page->SubModules().ModulePositionCode(first);
    // Fields 0 and 2 of the entry hold the codes of the X plot and the value box; field 1 belongs
    // to the Z plot.
    EXPECT_EQ(sea->LookupGetString(L"E-Externe", 0, L""), codeFirst);
    EXPECT_EQ(sea->LookupGetString(L"E-Externe", 2, L""), page->SubModules().ModulePositionCode(valueBox));
    EXPECT_EQ(sea->LookupGetString(L"E-Schnitte", 2, L""), CString(L"1")) << "the Z-section row";

    CGArraySectionExporter* again = Make<CGArraySectionExporter>(page, L"CGArraySectionExporter", L"F");
    CString codeBox = page->SubModules().ModulePositionCode(valueBox);
    CString none = L"x";
    // Lookup takes pointers to strings it could also write to, so the const code needs a copy that
    // can be changed.
    CString boundFirst = codeFirst;
    sea->Lookup(lookup::write, L"F-Externe", L"%s %s %s", &boundFirst, &none, &codeBox);
    again->LoadSettings(sea);
    EXPECT_EQ(again->SchnittPlotX(), first);
    EXPECT_EQ(again->SchnittPlotZ(), nullptr);
    EXPECT_EQ(again->ValueTextBox(), valueBox);

    // A code naming a text box where a plot belongs binds nothing; a long code is cut.
    seatest::ReportRecorder reports;
    CString longCode(L'A', 45);
    // The first field names an existing module of the wrong type, the second is a code of 45
    // characters that names no plot. Both plots must end up null, including the X plot that the
    // previous load had bound.
    sea->Lookup(lookup::write, L"F-Externe", L"%s %s %s", &codeBox, &longCode, &none);
    again->LoadSettings(sea);
    EXPECT_EQ(again->SchnittPlotX(), nullptr);
    EXPECT_EQ(again->SchnittPlotZ(), nullptr);
    EXPECT_FALSE(reports.Containing(L"F-Externe").empty());
}

TEST_F(SectionExporter, ARemovedPlotIsDroppedAtTheNextSections) {
    exporter->PlotSigCurveArray(data.get(), nullptr);
    Choose(123.0F, 25.0F, first, second);
    page->SubmodulLoeschen(second, true);
    // The plot is gone after SubmodulLoeschen, so the fixture's pointer must not be used again,
    // not even through Choose.
    second = nullptr;
    // Computing the sections anew is the step that finds out that the plot has left the page. The
    // X plot has to survive it.
    exporter->NeueSchnitte();
    EXPECT_EQ(exporter->SchnittPlotZ(), nullptr);
    EXPECT_EQ(exporter->SchnittPlotX(), first);
}

}  // namespace
