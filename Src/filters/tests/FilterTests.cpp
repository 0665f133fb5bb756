/*
 * Tests the parametric, polynomial and file filters through their whole path: read from an XML
 * element, designed by calculate, made digital by delta and written back. Most tests build a small
 * document or set fields directly, then check the values, the return code and the changed flag.
 * The order of calls matters, since calculate sets the analogue coefficients that delta turns into
 * digital ones for a given sampling interval. Others pin which properties adiabatic_copy
 * transfers, what a refused read leaves alone and how a failed file load is reported.
 */
#include "filters/Filter.h"
#include "filters/FilterSea.h"

#include "QuillonTestSupport.h"
#include "../../numeric/tests/Reference.h"

#include "numeric/ScaleSampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace Filter;

namespace {

// The first "Filter" element of a document whose "Items" hold the given filter element.
struct FilterItem {
    // Kept next to the node taken from it, so the document lives as long as a test uses the node.
    CFilterSea sea;
    xmlnode node;

    // A failed parse is only reported and construction goes on, since fatal assertions cannot be
    // used in a constructor.
    explicit FilterItem(const std::wstring& filterXml) {
        const std::wstring text = L"<Filter><Version>1</Version><Items>" + filterXml + L"</Items></Filter>";
        EXPECT_TRUE(sea.read_string(text.c_str()));
        node = sea[CFilterSea::eItems][L"Filter"];
    }
};

// A fresh element to write a filter into.
xmlnode NewItem(CFilterSea& sea) {
    // Used for the first filter of a document. Further ones are added with Append alone, without
    // assigning to Items again.
    sea[CFilterSea::eItems] = L"";
    return sea[CFilterSea::eItems].Append(L"Filter");
}

// Sections says 2 although three Section elements follow, with a foreign element between them, so
// the reader must skip Other and drop "extra". An OrderSource of "-" stands for none, and the
// empty second name tests the fallback name.
const wchar_t* const kParametric = LR"(<Filter>
  <Name>eq</Name><Active>0</Active><Family>Parametric</Family><Type>Peak</Type>
  <Sections>2</Sections><OrderSource>-</OrderSource><Limit>0.001</Limit>
  <Section><Frequency>100</Frequency><Width>0.5</Width><Gain>6</Gain><Sectionname>hum</Sectionname></Section>
  <Other>kept out</Other>
  <Section><Frequency>200</Frequency><Width>0.25</Width><Gain>-3</Gain><Sectionname></Sectionname></Section>
  <Section><Frequency>300</Frequency><Width>0.125</Width><Gain>1</Gain><Sectionname>extra</Sectionname></Section>
</Filter>)";

}  // namespace

TEST(ParametricFilter, ReadsKeysAndKeepsAsManySectionsAsCounted) {
    FilterItem item(kParametric);
    CParametricFilter filter;
    // Cleared first, so that the flag checked after read can only come from read itself.
    filter.changed(false);
    ASSERT_TRUE(filter.read(item.node));
    EXPECT_EQ(filter.name(), L"eq");
    EXPECT_FALSE(filter.active());
    EXPECT_EQ(filter.type(), type_peak);
    EXPECT_EQ(filter.family(), family_parametric);
    EXPECT_EQ(filter.size(), 2u);
    EXPECT_FLOAT_EQ(filter.limit(), 0.001f);
    EXPECT_FALSE(filter.synch());
    EXPECT_TRUE(filter.changed());
    EXPECT_EQ(filter.frequencies(), (std::vector<float>{100, 200}));
    EXPECT_EQ(filter.widths(), (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(filter.gains(), (std::vector<float>{6, -3}));
    EXPECT_EQ(filter.orders(), (std::vector<float>{0, 0}));
    EXPECT_EQ(filter.sectionname(0u), L"hum");
    // The const overload gives a name for display: an empty stored name is replaced by one counted
    // from 1, so index 1 becomes "Section 2". The other overload, called with an unsigned index,
    // gives the stored text.
    const CParametricFilter& constant = filter;
    EXPECT_EQ(constant.sectionname(0), CString(L"hum"));
    EXPECT_EQ(constant.sectionname(1), CString(L"Section 2"));
}

TEST(ParametricFilter, MissingSectionsAreZeroAndDefaultsApply) {
    FilterItem item(LR"(<Filter><Name>p</Name><Family>Parametric</Family><Type>Lowpass</Type><Sections>2</Sections>
        <Section><Frequency>50</Frequency><Width>1</Width><Gain>0</Gain></Section></Filter>)");
    CParametricFilter filter;
    ASSERT_TRUE(filter.read(item.node));
    EXPECT_TRUE(filter.active());
    EXPECT_FLOAT_EQ(filter.limit(), 1e-5f);
    EXPECT_EQ(filter.ordersource(), L"");
    // A fatal check, because the lines below index element 1, for which the document has no
    // Section. Its values must be zero, not absent.
    ASSERT_EQ(filter.frequencies().size(), 2u);
    EXPECT_EQ(filter.frequencies()[1], 0.0f);
    EXPECT_EQ(filter.widths()[1], 0.0f);
    EXPECT_EQ(filter.gains()[1], 0.0f);
    EXPECT_EQ(filter.sectionname(1u), L"");
}

TEST(ParametricFilter, OrderSourceSendsSectionFrequenciesToOrders) {
    FilterItem item(LR"(<Filter><Name>o</Name><Family>Parametric</Family><Type>Notch</Type><Sections>1</Sections>
        <OrderSource>Shaft 1</OrderSource><Section><Frequency>2.5</Frequency><Width>0.1</Width></Section></Filter>)");
    CParametricFilter filter;
    ASSERT_TRUE(filter.read(item.node));
    // With an order source named, the Frequency key holds an order, so 2.5 lands in orders and the
    // frequency stays 0.
    EXPECT_TRUE(filter.synch());
    EXPECT_EQ(filter.orders(), std::vector<float>{2.5f});
    EXPECT_EQ(filter.frequencies(), std::vector<float>{0.0f});

    CFilterSea sea;
    xmlnode out = NewItem(sea);
    // In a synchronous filter the frequency is not what gets stored. The made-up 1234 must not
    // reach the document; write has to take 2.5 from orders.
    filter.frequencies()[0] = 1234.0f;
    filter.write(out);
    EXPECT_TRUE(out[L"Section"][L"Frequency"] == L"2.5");
}

TEST(Filter, SynchronousWhenAnOrderSourceIsNamedOrIdentified) {
    CParametricFilter filter;
    EXPECT_FALSE(filter.synch());
    filter.ordersource(L"");
    EXPECT_FALSE(filter.synch());
    // An id alone is enough, even with an empty name. Setting it back to -1, the value for none,
    // leaves the name as the only reason in the last check.
    filter.ordersource_id(3);
    EXPECT_TRUE(filter.synch());
    filter.ordersource_id(-1);
    filter.ordersource(L"Rad");
    EXPECT_TRUE(filter.synch());
}

TEST(Filter, WrittenElementReadsBackEqual) {
    FilterItem item(kParametric);
    CParametricFilter filter;
    ASSERT_TRUE(filter.read(item.node));
    CFilterSea sea;
    xmlnode out = NewItem(sea);
    ASSERT_TRUE(filter.write(out));
    EXPECT_TRUE(out[L"Active"] == L"0");
    EXPECT_TRUE(out[L"Limit"] == L"0.001");
    EXPECT_TRUE(out[L"Sections"] == L"2");
    CParametricFilter back;
    ASSERT_TRUE(back.read(out));
    EXPECT_EQ(back.name(), filter.name());
    EXPECT_EQ(back.active(), filter.active());
    EXPECT_EQ(back.type(), filter.type());
    EXPECT_EQ(back.frequencies(), filter.frequencies());
    EXPECT_EQ(back.widths(), filter.widths());
    EXPECT_EQ(back.gains(), filter.gains());
    EXPECT_EQ(back.sectionname(0u), L"hum");
    EXPECT_EQ(back.limit(), filter.limit());

    CPolynomialFilter poly;
    poly.name(L"bw");
    poly.type(type_highpass);
    poly.polynomial(poly_butterworth);
    poly.resize(3);
    // A polynomial filter has a single corner frequency for all its sections, so the vector holds
    // one element even after resize(3).
    poly.frequencies()[0] = 440.0f;
    // Appended to the same document, and read back through the node that Append returned, not by
    // looking up the first Filter element.
    xmlnode polyOut = sea[CFilterSea::eItems].Append(L"Filter");
    poly.write(polyOut);
    CPolynomialFilter polyBack;
    ASSERT_TRUE(polyBack.read(polyOut));
    EXPECT_EQ(polyBack.polynomial(), poly_butterworth);
    EXPECT_EQ(polyBack.size(), 3u);
    EXPECT_EQ(polyBack.frequencies(), std::vector<float>{440.0f});

    CFileFilter file;
    file.name(L"f");
    file.filename(L"proto/lp.adt");
    xmlnode fileOut = sea[CFilterSea::eItems].Append(L"Filter");
    file.write(fileOut);
    CFileFilter fileBack;
    ASSERT_TRUE(fileBack.read(fileOut));
    EXPECT_EQ(fileBack.filename(), L"proto/lp.adt");
    EXPECT_EQ(fileBack.family(), family_file);
}

TEST(Filter, UnknownTextsLeaveFamilyAndTypeAndPolynomialGivesInvalid) {
    FilterItem item(LR"(<Filter><Name>x</Name><Family>Elliptic</Family><Type>lowpass</Type><Sections>1</Sections>
        <Polynomial>Chebyshev</Polynomial><Section><Frequency>9</Frequency></Section></Filter>)");
    CPolynomialFilter filter;
    filter.polynomial(poly_butterworth);
    ASSERT_TRUE(filter.read(item.node));
    EXPECT_EQ(filter.family(), family_polynomial);
    // The match is case-sensitive: "lowpass" is not recognised and the type keeps its initial
    // value. An unknown family likewise leaves the one given by the class, whereas an unknown
    // polynomial replaces poly_butterworth with poly_invalid. The read still succeeds, and
    // calculate is what refuses the filter.
    EXPECT_EQ(filter.type(), type_invalid);
    EXPECT_EQ(filter.polynomial(), poly_invalid);
    EXPECT_FALSE(filter.calculate());
}

TEST(Filter, LettersOrHugeCountsInActiveOrSectionsAreRefusedAndChangeNothing) {
    const std::wstring cases[] = {
        L"<Active>yes please</Active><Sections>1</Sections>",
        L"<Active>1</Active><Sections>two</Sections>",
        L"<Active>1</Active><Sections>1000000000</Sections>",
        L"<Active>1</Active><Sections>-4</Sections>",
    };
    // Name and Type are well-formed and come before the bad key, so a reader that stored values as
    // it went would fail here. A count of 1000000000 is a readable number, yet it must be refused
    // before anything is sized by it.
    for (const std::wstring& keys : cases) {
        FilterItem item(L"<Filter><Name>bad</Name><Family>Parametric</Family><Type>Peak</Type>" + keys +
                        L"<Section><Frequency>5</Frequency></Section></Filter>");
        CParametricFilter filter;
        filter.name(L"kept");
        filter.resize(2);
        filter.frequencies() = {1, 2};
        EXPECT_FALSE(filter.read(item.node)) << std::string(keys.begin(), keys.end());
        EXPECT_EQ(filter.name(), L"kept");
        EXPECT_EQ(filter.size(), 2u);
        EXPECT_EQ(filter.frequencies(), (std::vector<float>{1, 2}));
        EXPECT_EQ(filter.type(), type_invalid);
    }
}

TEST(Filter, SettersMarkChangedOnlyWhenTheValueDiffers) {
    CParametricFilter filter;
    filter.changed(false);
    filter.type(type_invalid);
    filter.ordersource_id(-1);
    filter.resize(0);
    // Name, active and limit are not expected to raise the flag, unlike type, order source id,
    // section count and biquad.
    filter.name(L"n");
    filter.active(false);
    filter.limit(0.01f);
    EXPECT_FALSE(filter.changed());
    filter.type(type_notch);
    EXPECT_TRUE(filter.changed());
    filter.changed(false);
    filter.ordersource_id(2);
    EXPECT_TRUE(filter.changed());
    filter.changed(false);
    filter.resize(3);
    EXPECT_TRUE(filter.changed());
    EXPECT_EQ(filter.widths().size(), 3u);
    EXPECT_EQ(filter.orders().size(), 3u);
    filter.changed(false);
    // Handing over a biquad marks the filter even when it is a default-built one.
    filter.biquad(CAnalogBiquad());
    EXPECT_TRUE(filter.changed());
}

TEST(ParametricFilter, EraseRemovesTheSectionEverywhere) {
    CParametricFilter filter;
    filter.resize(3);
    filter.frequencies() = {1, 2, 3};
    filter.widths() = {4, 5, 6};
    filter.sectionname(2u) = L"third";
    filter.changed(false);
    // Erasing index 1 must shift all per-section data together: frequencies 1, 2, 3 become 1, 3,
    // and the name "third" moves from index 2 to 1.
    filter.erase(1);
    EXPECT_TRUE(filter.changed());
    EXPECT_EQ(filter.size(), 2u);
    EXPECT_EQ(filter.frequencies(), (std::vector<float>{1, 3}));
    EXPECT_EQ(filter.widths(), (std::vector<float>{4, 6}));
    EXPECT_EQ(filter.sectionname(1u), L"third");
}

TEST(ParametricFilter, CalculateDesignsByTypeFromFrequenciesNeverOrders) {
    CParametricFilter filter;
    filter.resize(1);
    filter.frequencies()[0] = 1000.0f;
    // A decoy: if calculate used the order, the design frequency checked below would be 7 instead
    // of 1000.
    filter.orders()[0] = 7.0f;
    filter.widths()[0] = 0.5f;
    filter.gains()[0] = 20.0f;
    EXPECT_FALSE(filter.calculate());
    filter.type(type_peak);
    ASSERT_TRUE(filter.calculate());
    const CAnalogBiquad::wCoefs& w = filter.biquad().WCoefs(0);
    EXPECT_EQ(w.f, 1000.0f);
    // A gain of 20 dB is a factor of 10, split evenly as sqrt(10) = 3.162 between numerator and
    // denominator. So n1 is 0.5 * 3.162 = 1.581 and d1 is 0.5 / 3.162 = 0.158, and their ratio at
    // the centre frequency is 10. The overall gain therefore stays 1.
    EXPECT_NEAR(w.n1, 0.5f * std::sqrt(10.0f), 1e-5f);
    EXPECT_NEAR(w.d1, 0.5f / std::sqrt(10.0f), 1e-5f);
    EXPECT_EQ(filter.gain(), 1.0f);
    // delta takes the sampling interval in seconds, not the rate. The digital coefficients are
    // checked only after it has run.
    EXPECT_EQ(filter.delta(1.0f / 48000.0f), calc_ok);
    EXPECT_EQ(filter.biquad().ZCoefs(0).a0, 1.0f);
}

TEST(PolynomialFilter, DampingsRunFromTheMostDamped) {
    CPolynomialFilter filter;
    filter.type(type_lowpass);
    filter.polynomial(poly_butterworth);
    filter.resize(2);
    filter.frequencies()[0] = 1000.0f;
    ASSERT_TRUE(filter.calculate());
    // Two sections make a fourth-order filter, whose Butterworth dampings are 2 cos(pi/8) = 1.848
    // and 2 cos(3 pi/8) = 0.765. The order of the sections is part of the expectation.
    EXPECT_NEAR(filter.biquad().WCoefs(0).d1, 1.848f, 1e-3f);
    EXPECT_NEAR(filter.biquad().WCoefs(1).d1, 0.765f, 1e-3f);
    EXPECT_EQ(filter.biquad().WCoefs(1).f, 1000.0f);
    EXPECT_EQ(filter.gain(), 1.0f);
}

TEST(PolynomialFilter, CalculateRefusesWhatIsNoButterworthDesign) {
    // Each case breaks one condition of an otherwise valid design: at least one section, a lowpass
    // or highpass type, a known polynomial and exactly one corner frequency.
    struct Case {
        const char* label;
        type_t type;
        poly_t polynomial;
        unsigned sections;
        size_t frequencies;
    } cases[] = {
        {"no sections", type_lowpass, poly_butterworth, 0, 1},
        {"peak", type_peak, poly_butterworth, 2, 1},
        {"no polynomial", type_highpass, poly_invalid, 2, 1},
        {"two corner frequencies", type_lowpass, poly_butterworth, 2, 2},
    };
    for (const Case& c : cases) {
        CPolynomialFilter filter;
        filter.type(c.type);
        filter.polynomial(c.polynomial);
        filter.resize(c.sections);
        filter.frequencies().assign(c.frequencies, 100.0f);
        EXPECT_FALSE(filter.calculate()) << c.label;
    }
}

TEST(PolynomialFilter, ResponsesMatchScipyButterworthOfOrderTwoN) {
    for (const ReferenceCase& c : ReferenceCases("butter")) {
        CPolynomialFilter filter;
        filter.type(static_cast<type_t>(c.count("type")));
        filter.polynomial(poly_butterworth);
        filter.resize(c.count("sections"));
        filter.frequencies()[0] = static_cast<float>(c.number("fc"));
        ASSERT_TRUE(filter.calculate()) << c.label;
        // calculate must come first, as delta works from the analogue coefficients it sets; z2f
        // then evaluates the result.
        ASSERT_EQ(filter.delta(static_cast<float>(1.0 / c.number("fs"))), calc_ok) << c.label;
        const std::vector<float> expected = c.floats("response");
        numeric::CLinScaleSampler sampler(0.0f, static_cast<float>(expected.size()), 0.0f, 1.0f);
        // z2f receives only a pointer, so the buffer must have as many elements as the sampler was
        // given points.
        std::vector<float> db(expected.size());
        z2f(filter.biquad(), sampler, db.data());
        // Above -60 dB the responses must agree within 0.02 dB. Deeper in the stop band 1 dB is
        // allowed, because small coefficient errors weigh much more there.
        for (size_t k = 0; k < expected.size(); ++k)
            EXPECT_NEAR(db[k], expected[k], expected[k] > -60 ? 2e-2 : 1.0) << c.label << " point " << k;
    }
}

TEST(Filter, AdiabaticCopyTakesCoefficientsOnlyBetweenEqualStructures) {
    CParametricFilter low, high, low2;
    for (CParametricFilter* f : {&low, &high, &low2}) {
        f->resize(1);
        f->widths()[0] = 1.0f;
    }
    low.type(type_lowpass);
    high.type(type_highpass);
    low2.type(type_lowpass);
    low2.name(L"other");
    low2.frequencies()[0] = 500.0f;
    low2.widths()[0] = 0.3f;
    low2.sectionname(0u) = L"own";
    low2.active(false);
    // Gives low2 its coefficients before the copy. low itself is never calculated, so the 500
    // found later in its biquad can only have come from low2.
    low2.calculate();
    low.name(L"mine");
    low.limit(0.2f);
    low.changed(false);

    // Lowpass and highpass differ in structure, so nothing may be taken over and the adiabatic
    // mark stays off.
    EXPECT_FALSE(low.adiabatic_copy(high));
    EXPECT_FALSE(low.adiabatic());
    EXPECT_EQ(low.frequencies()[0], 0.0f);

    ASSERT_TRUE(low.adiabatic_copy(low2));
    EXPECT_TRUE(low.adiabatic());
    // Name, limit, section names and the changed flag remain the target's own, while the active
    // state, frequencies, widths and biquad come from the source.
    EXPECT_EQ(low.name(), L"mine");
    EXPECT_EQ(low.limit(), 0.2f);
    EXPECT_FALSE(low.changed());
    EXPECT_FALSE(low.active());
    EXPECT_EQ(low.frequencies()[0], 500.0f);
    EXPECT_EQ(low.widths()[0], 0.3f);
    EXPECT_EQ(low.biquad().WCoefs(0).f, 500.0f);
    EXPECT_EQ(low.sectionname(0u), L"");

    // A polynomial of another kind is refused after the common part was copied.
    CPolynomialFilter a, b;
    a.type(type_lowpass);
    b.type(type_lowpass);
    b.polynomial(poly_butterworth);
    // The corner frequency exists before there are any sections, and the later resize keeps it.
    b.frequencies()[0] = 300.0f;
    a.resize(1);
    b.resize(1);
    EXPECT_FALSE(a.adiabatic_copy(b));
    // A false return does not mean an untouched target here: the frequency has already been taken
    // over and the adiabatic mark set. Only once the polynomials agree does the call return true.
    EXPECT_EQ(a.frequencies()[0], 300.0f);
    EXPECT_TRUE(a.adiabatic());
    EXPECT_EQ(a.polynomial(), poly_invalid);
    b.frequencies()[0] = 400.0f;
    a.polynomial(poly_butterworth);
    EXPECT_TRUE(a.adiabatic_copy(b));
    EXPECT_EQ(a.frequencies()[0], 400.0f);
}

TEST(Filter, SectionNamesAndCopies) {
    CFileFilter file;
    EXPECT_EQ(file.sectionname(0), CString(L"Section 1"));
    EXPECT_EQ(file.sectionname(11), CString(L"Section 12"));
    file.name(L"f");
    file.filename(L"x.adt");
    file.adiabatic(true);
    // clone hands ownership to the caller. The copy must keep its dynamic type, or the reference
    // cast below would throw, along with the file name and the adiabatic mark.
    std::unique_ptr<CFilter> copy(file.clone());
    EXPECT_EQ(copy->family(), family_file);
    EXPECT_EQ(copy->name(), L"f");
    EXPECT_TRUE(copy->adiabatic());
    EXPECT_EQ(dynamic_cast<CFileFilter&>(*copy).filename(), L"x.adt");
}

TEST(FileFilter, LoadsRelativeNamesFromItsBaseFolderAndReportsFailures) {
    TestFolder folder;
    MakeFolder(folder / L"proto");
    WriteText(folder / L"proto/half.adt", ReadText(Fixture("halfgain.adt")));
    CFileFilter filter;
    filter.filename(L"proto/half.adt");
    filter.basefolder(folder.Path());
    filter.changed(false);
    // For a file filter, calculate loads the coefficients from basefolder plus the relative file
    // name.
    ASSERT_TRUE(filter.calculate());
    EXPECT_TRUE(filter.changed());
    EXPECT_EQ(filter.size(), 1u);
    EXPECT_EQ(filter.gain(), 0.5f);

    // Created just before the failing call, so the single report it holds can only come from that
    // load.
    CapturedOutput output;
    filter.filename(L"proto/missing.adt");
    EXPECT_FALSE(filter.load());
    ASSERT_EQ(output.reports().size(), 1u);
    EXPECT_EQ(output.reports()[0].text, L"CFileFilter::load(): Unable to load filter file 'proto/missing.adt'\n");
    EXPECT_EQ(output.reports()[0].style, PrWin::StyleAlarm);
    // The failed load leaves the section from the earlier successful one in place.
    EXPECT_EQ(filter.size(), 1u);
}
