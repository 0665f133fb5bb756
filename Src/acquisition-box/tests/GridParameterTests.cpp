// Grid parameters and parameter collections: values from texts (clamped), list texts, XML names,
// the sea and the XML document per kind, bound values, and the box-model collection.

#include "FenwickTestSupport.h"

#include "acquisition-box/GridParameter.h"
#include "acquisition-box/VyrParamCollection.h"

#include "Bellcove/SeaBase.h"
#include "Fundrel/DescriptionTree.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// A collection that counts the changes it is told of and answers as set.
class Counting : public CGridParamCollection {
public:
    explicit Counting(CResourceSea* sea = nullptr, unsigned columns = 1) : CGridParamCollection(L"Cls", sea, columns) {
        SetTitle(L"A.1");
    }
    bool OnParamChanged(CGridParameter*) override {
        ++changes;
        return answer;
    }
    int changes = 0;
    bool answer = false;
};

class Document : public xmldoc {
public:
    xmlnode Root() { return root(); }

protected:
    _bstr_t const& rootname() const override { return m_name; }

private:
    _bstr_t m_name = L"VYR";
};

int const kIds[] = {3, 5, 5};
wchar_t const* const kTexts[] = {L"one", L"two", L"three"};

TEST(GridParameter, IntegerAndRealTextsAreClamped) {
    struct Case {
        wchar_t const* text;
        int stored;
        bool result;  // true: clamped; false: the collection's answer (false)
    };
    for (Case const& c : std::vector<Case>{{L"25", 10, true},
                                           {L"7", 7, false},
                                           {L"-3", 0, true},
                                           {L"zz", 0, false},
                                           {L"99999999999", 10, true},
                                           {L"-99999999999999999999999", 0, true},
                                           {L"4abc", 4, false}}) {
        Counting collection;
        CGridParameter parameter;
        parameter.DefineInteger(&collection, L"Gain", 5, 0, 10);
        EXPECT_EQ(parameter.SetText(c.text), c.result) << c.text;
        EXPECT_EQ(parameter.IntValue(), c.stored) << c.text;
        EXPECT_EQ(collection.changes, c.result ? 0 : 1) << c.text;
    }
    Counting collection;
    CGridParameter parameter;
    parameter.DefineInteger(&collection, L"Gain", 5, 0, 10);
    EXPECT_TRUE(parameter.SetText(CString(std::wstring(300, L'9').c_str())));
    EXPECT_EQ(parameter.ValueText(), L"10");

    struct RealCase {
        wchar_t const* text;
        float stored;
        bool result;
    };
    for (RealCase const& c : std::vector<RealCase>{{L"2.5", 2.5f, false},
                                                   {L"1e999", 100.0f, true},
                                                   {L"-1e999", -1.0f, true},
                                                   {L"nan", 0.0f, false},
                                                   {L"inf", 100.0f, true},
                                                   {L"x", 0.0f, false}}) {
        Counting reals;
        CGridParameter real;
        real.DefineReal(&reals, L"Level", 1.0f, -1.0f, 100.0f);
        EXPECT_EQ(real.SetText(c.text), c.result) << c.text;
        EXPECT_EQ(real.RealValue(), c.stored) << c.text;
    }
}

TEST(GridParameter, ListsSelectByTextAndShowTheRawValueOtherwise) {
    Counting collection;
    collection.answer = true;
    CGridParameter list;
    list.DefineList(&collection, L"Range", 3, kIds, kTexts, nullptr);
    EXPECT_EQ(list.ValueText(), L"<-1>");
    EXPECT_EQ(list.ListText(), L"");
    EXPECT_FALSE(list.SetText(L"four"));
    EXPECT_EQ(list.ValueText(), L"<-1>");
    EXPECT_TRUE(list.SetText(L"three"));
    EXPECT_EQ(list.ListValue(), 5);
    EXPECT_EQ(list.ValueText(), L"three");
    EXPECT_FALSE(list.SetListValue(9));
    EXPECT_EQ(list.ListValue(), 5) << "the selection stays";
    EXPECT_TRUE(list.SetListValue(5));
    EXPECT_EQ(list.ValueText(), L"two") << "the first entry with the id";

    int bound = 3;
    CGridParameter boundList;
    boundList.DefineList(&collection, L"Range", 3, kIds, kTexts, &bound);
    EXPECT_EQ(boundList.ListText(), L"one");
    EXPECT_EQ(boundList.BoundListValue(), 3);
    EXPECT_TRUE(boundList.SyncFromBound());
    EXPECT_FALSE(boundList.SyncFromBound());
    EXPECT_FALSE(boundList.SetText(L"none"));
    EXPECT_EQ(bound, -1);
    EXPECT_TRUE(boundList.SetText(L"two"));
    EXPECT_EQ(bound, 5);
    EXPECT_EQ(CGridParameter().BoundListValue(), -1);
}

TEST(GridParameter, FlagsAndTheirTexts) {
    Counting collection;
    bool outside = true;
    CGridParameter bound;
    bound.DefineFlag(&collection, L"On", &outside);
    EXPECT_EQ(bound.ValueText(), L"True");
    EXPECT_FALSE(bound.SetFlag(false));
    EXPECT_TRUE(bound.FlagValue()) << "the bound value shows";
    CGridParameter own;
    own.DefineFlag(&collection, L"On", true);
    EXPECT_EQ(own.ValueText(), L"True");
    own.SetFlag(false);
    EXPECT_EQ(own.ValueText(), L"False");
    CGridParameter integer;
    integer.DefineInteger(&collection, L"N", 1, 0, 2);
    EXPECT_FALSE(integer.SetFlag(true));
    EXPECT_EQ(CGridParameter().ValueText(), L"");
}

TEST(GridParameter, XmlNames) {
    struct Case {
        wchar_t const* name;
        wchar_t const* xml;
    };
    for (Case const& c : std::vector<Case>{{L"A/B: x", L"A-B--x"},
                                           {L"a\\b*c?d", L"a-b.c.d"},
                                           {L"'q\"<x>|", L"`q\u00B4(x)!"},
                                           {L"tab\there", L"tab$here"},
                                           {L"plain", L"plain"}}) {
        CGridParameter parameter;
        parameter.DefineText(nullptr, c.name, L"");
        EXPECT_EQ(parameter.XmlName(), c.xml) << c.name;
    }
    CString unchanged = L"plain";
    EXPECT_FALSE(fenwick::CleanXmlName(unchanged));
    CString changed = L"a b";
    EXPECT_TRUE(fenwick::CleanXmlName(changed));
}

class GridSea : public ::testing::Test {
protected:
    CResourceSea& Sea() { return *CSeaBase::ApplicationSea(); }
    seatest::ScopedSeas seas;
    seatest::ReportRecorder reports;
};

TEST_F(GridSea, ReadsEveryKindAndTellsWhatWasMissing) {
    Counting collection(&Sea(), 5);
    CGridParameter list, integer, flag, text, real;
    list.DefineList(&collection, L"Range", 3, kIds, kTexts, nullptr);
    integer.DefineInteger(&collection, L"Gain", 1, 0, 10);
    flag.DefineFlag(&collection, L"On", false);
    text.DefineText(&collection, L"Name", L"old");
    real.DefineReal(&collection, L"Level", 1.0f, 0.0f, 10.0f);
    collection.Parameters() = {&list, &integer, &flag, &text, &real};
    EXPECT_EQ(collection.ParamKeyPrefix(), L"Cls.A.1");
    EXPECT_EQ(collection.ReadParams(), 0) << "nothing stored yet";
    EXPECT_EQ(list.ValueText(), L"<-1>");
    EXPECT_EQ(integer.IntValue(), 1);
    Sea().SetLine(L"Cls.A.1-Range", L"5");
    Sea().SetLine(L"Cls.A.1-Gain", L"99");
    Sea().SetLine(L"Cls.A.1-On", L"1");
    Sea().SetLine(L"Cls.A.1-Name", L"new");
    Sea().SetLine(L"Cls.A.1-Level", L"nan");
    EXPECT_EQ(collection.ReadParams(), 1);
    EXPECT_EQ(list.ValueText(), L"two");
    EXPECT_EQ(integer.IntValue(), 10);
    EXPECT_TRUE(flag.FlagValue());
    EXPECT_EQ(text.TextValue(), L"new");
    EXPECT_EQ(real.RealValue(), 1.0f) << "no number is learned from nan";
}

TEST_F(GridSea, FlagsReadFromTheSeaAsZeroOrOne) {
    struct Case {
        wchar_t const* text;
        bool before;
        bool after;
    };
    for (Case const& c : std::vector<Case>{{L"1", false, true},
                                           {L"0", true, false},
                                           {L" 1", false, true},
                                           {L"2", false, false},
                                           {L"-1", false, false},
                                           {L"True", false, false},
                                           {L"2", true, true}}) {
        Counting collection(&Sea(), 1);
        CGridParameter flag;
        flag.DefineFlag(&collection, L"On", c.before);
        Sea().SetLine(L"Cls.A.1-On", c.text);
        EXPECT_EQ(flag.ReadSea(collection.ParamKeyPrefix()), 1) << c.text;
        EXPECT_EQ(flag.FlagValue(), c.after) << c.text;
    }
}

TEST_F(GridSea, BoundValuesAreNeverReadAndLongKeysAreRefused) {
    Counting collection(&Sea(), 1);
    bool outside = false;
    CGridParameter bound;
    bound.DefineFlag(&collection, L"On", &outside);
    Sea().SetLine(L"Cls.A.1-On", L"1");
    EXPECT_EQ(bound.ReadSea(collection.ParamKeyPrefix()), 1);
    EXPECT_FALSE(outside);
    EXPECT_FALSE(bound.FlagValue());

    CGridParameter integer;
    integer.DefineInteger(&collection, CString(std::wstring(250, L'k').c_str()), 4, 0, 10);
    EXPECT_EQ(integer.ReadSea(collection.ParamKeyPrefix()), 0);
    EXPECT_EQ(integer.IntValue(), 4);
    EXPECT_EQ(linkwelltest::ReportTexts(reports, L"longer than 199").size(), 1u);

    CGridParameter alone;
    alone.DefineInteger(nullptr, L"Gain", 4, 0, 10);
    EXPECT_EQ(alone.ReadSea(L"x"), 1);
}

TEST_F(GridSea, XmlRoundTripPerKind) {
    platform::testing::TempFolder folder;
    std::wstring const path = (folder / "box.xml").wstring();
    Counting collection(&Sea(), 5);
    bool outside = true;
    CGridParameter list, integer, flag, text, real, boundFlag;
    list.DefineList(&collection, L"Range", 3, kIds, kTexts, nullptr);
    list.SetListValue(5);
    integer.DefineInteger(&collection, L"Gain: dB", 7, 0, 10);
    flag.DefineFlag(&collection, L"On", true);
    text.DefineText(&collection, L"Name", L"Mic <1>");
    real.DefineReal(&collection, L"Level", 2.5f, 0.0f, 10.0f);
    boundFlag.DefineFlag(&collection, L"Bound", &outside);
    collection.Parameters() = {&list, &integer, &flag, &text, &real, &boundFlag};
    {
        Document document;
        collection.WriteXml(document.Root());
        ASSERT_TRUE(document.write(path.c_str()));
    }
    Document document;
    ASSERT_TRUE(document.read(path.c_str()));
    xmlnode root = document.Root();
    EXPECT_TRUE(!root[L"Bound"]) << "a bound flag is not written";
    EXPECT_TRUE(root[L"Range"].Attribute(L"text") == L"two");

    Counting other(&Sea(), 5);
    bool otherOutside = false;
    CGridParameter list2, integer2, flag2, text2, real2, bound2;
    list2.DefineList(&other, L"Range", 3, kIds, kTexts, nullptr);
    integer2.DefineInteger(&other, L"Gain: dB", 0, 0, 5);
    flag2.DefineFlag(&other, L"On", false);
    text2.DefineText(&other, L"Name", L"");
    real2.DefineReal(&other, L"Level", 0.0f, 0.0f, 10.0f);
    bound2.DefineFlag(&other, L"Bound", &otherOutside);
    other.Parameters() = {&list2, &integer2, &flag2, &text2, &real2, &bound2};
    other.ReadXml(root);
    EXPECT_EQ(list2.ValueText(), L"two");
    EXPECT_EQ(integer2.IntValue(), 5) << "clamped to the reader's range";
    EXPECT_TRUE(flag2.FlagValue());
    EXPECT_EQ(text2.TextValue(), L"Mic <1>");
    EXPECT_EQ(real2.RealValue(), 2.5f);
    EXPECT_FALSE(otherOutside);
    CGridParameter missing;
    missing.DefineInteger(&other, L"Missing", 3, 0, 5);
    EXPECT_FALSE(missing.ReadXml(root));
    EXPECT_EQ(missing.IntValue(), 3);
}

TEST(GridParameter, FlagsReadFromXmlAsBooleans) {
    struct Case {
        wchar_t const* text;
        bool before;
        bool after;
        bool refused;
    };
    std::vector<CString> refused;
    fenwick::SetXmlRefusal(
        [&refused](CString const& element, long, CString const&, CString const&) { refused.push_back(element); });
    for (Case const& c : std::vector<Case>{{L"True", false, true, false},
                                           {L"FALSE", true, false, false},
                                           {L" true ", false, true, false},
                                           {L"1", false, true, false},
                                           {L"0", true, false, false},
                                           {L"0.5", false, true, false},
                                           {L"-2", false, true, false},
                                           {L"yes", true, true, true},
                                           {L"yes", false, false, true}}) {
        refused.clear();
        Counting collection;
        CGridParameter flag;
        flag.DefineFlag(&collection, L"On", c.before);
        Document document;
        xmlnode root = document.Root();
        root[L"On"] = c.text;
        EXPECT_TRUE(flag.ReadXml(root)) << c.text;
        EXPECT_EQ(flag.FlagValue(), c.after) << c.text;
        EXPECT_EQ(refused.size(), c.refused ? 1u : 0u) << c.text;
    }
    fenwick::SetXmlRefusal(nullptr);
}

TEST(VyrParamCollection, RegistersByKindAndSpellsItselfOut) {
    seatest::ScopedSeas seas;
    fenwicktest::BoxSystemStandIn system;
    system.GetBox0();
    CVyrParamCollection ads(5, L"CAds", 2);
    CVyrParamCollection analog(0, L"CAnalog", 2);
    CVyrParamCollection odd(7, L"COdd", 2);
    EXPECT_TRUE(ads.Register(0, L"A.3.1"));
    EXPECT_TRUE(analog.Register(0, L"A.3.2"));
    EXPECT_FALSE(odd.Register(0, L"A.3.3"));
    EXPECT_FALSE(analog.Register(1, L"B.1.1")) << "no such box";
    EXPECT_EQ(system.box->AnalogChannels(), (CVyrBox::Collections{&ads, &analog}));
    EXPECT_EQ(ads.ParamKeyPrefix(), L"CAds.A.3.1");

    CGridParameter active, source;
    active.DefineFlag(&ads, L"Active", true);
    source.DefineText(&ads, L"Signal Source", L"-");
    ads.ColumnTitles() = {L"Active", L"Signal Source"};
    ads.Parameters() = {&active, &source};
    EXPECT_EQ(ads.ParamText(), L"Active: True\tSignal Source: -\t");
    EXPECT_FALSE(ads.SetByName(L"Unknown", L"1"));
    EXPECT_TRUE(active.FlagValue());
}

}  // namespace
