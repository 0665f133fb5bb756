// The decoder's report requests against a result shop and a report window's texts: the older
// syntax's data blocks, the processing of the report texts, the error cache, and bad requests.

#include "CentreRig.h"
#include "DecoderRig.h"
#include "SeaTestSupport.h"

#include "Dunmere/Lake.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ReportTexts.h"
#include "evaluation/ResultShop.h"

#include <gtest/gtest.h>

namespace {

using pluvettest::DecoderRig;
using ReportReplies = std::vector<std::wstring>;

// The report tables, a shop with entries of the codes 12, 7 and 5 (reported outward as 1005), a
// report window's texts and the decoder's report settings, for as long as it lives.
class ReportFixture {
public:
    explicit ReportFixture(std::map<std::wstring, std::vector<std::wstring>> const& settings = {}) {
        CParameterLake::Lake().clear();
        CParameterLake::Lake().read(CString(pluvettest::TestData("REPORT.lake").c_str()));
        tables.ReadTablesFromCandidateLake();
        CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &shop);
        shop.AddErrorEntry(QClavis(1, 1001, 2, 1, -1, 7), 12, 1.5f, 2.25f, 0.5f, 3.125f);
        shop.AddErrorEntry(QClavis(2, 1002, 2, 1, -1, 7), 7, 4.0f, 3.0f, 1.0f, 0.25f);
        shop.AddErrorEntry(QClavis(1, 1002, 2, 1, -1, 7), 5, 0.0f, 0.0f, 0.0f, 0.0f);
        for (auto const& [suffix, values] : settings) {
            keys.push_back(L"Decoder" + suffix);
            for (size_t i = 0; i < values.size(); ++i)
                CSeaBase::ApplicationSea()->LookupSetString(keys.back().c_str(), values[i].c_str(),
                                                            static_cast<unsigned int>(i));
        }
        result = report_texts::Create();
        defects = report_texts::Create();
        report_texts::Publish(result, defects);
    }
    ~ReportFixture() {
        report_texts::Remove(result);
        report_texts::Remove(defects);
        CSeaBase::MessagesSea()->Delete(L"ReportTextStrings");
        for (std::wstring const& key : keys)
            CSeaBase::ApplicationSea()->Delete(key.c_str());
        CEvStoreServer<CResultShop>::Object().Release(0);
        tables.PurgeTables();
        CParameterLake::Lake().clear();
    }
    void Texts(wchar_t const* resultText, wchar_t const* defectText) {
        report_texts::Set(result, resultText);
        report_texts::Set(defects, defectText);
    }

    CQtParamInstance tables;
    CResultShop shop;
    unsigned int result = 0;
    unsigned int defects = 0;
    std::vector<std::wstring> keys;
};

TEST(PluvetReports, OlderSyntaxWrapsDataBlocks) {
    ReportFixture fixture;
    DecoderRig rig;
    rig.decoder->SetQuarnMode(true);
    fixture.Texts(L"Result\r\n", L"Defects:\r\n12 Level too high\r\n");
    EXPECT_EQ(rig.Line(L"Report:Codes"), ReportReplies{L"<D>12\r\n7\r\n1005\r\n0\r\n<\\D>"});
    EXPECT_EQ(rig.Line(L"Report:CodesLine 4"), ReportReplies{L"<D>001200071005" + std::wstring(28, L'0') + L"<\\D>"});
    EXPECT_EQ(rig.Line(L"Report:Short"), (ReportReplies{L"<D>", L"Result\r\n", L"Defects:\r\n12 Level too high\r\n",
                                                        std::wstring(80, L'-'), L"<\\D>"}));
    EXPECT_EQ(rig.Line(L"Report:Count"), ReportReplies{L"3"});
    EXPECT_EQ(rig.Line(L"Report:Nothing"), ReportReplies{L"Command?"});
    // The code list of one step is no data block.
    EXPECT_EQ(rig.Line(L"ReportCodesMode:Run2"), ReportReplies{L"7\r\n0\r\n"});
}

TEST(PluvetReports, TextLineFindsTheEntryByItsOutwardCode) {
    ReportFixture fixture;
    DecoderRig rig;
    EXPECT_EQ(rig.Line(L"Report:TextLine 3"), ReportReplies{L"Run1 Noise Peak Rotor A Time"});
    EXPECT_EQ(rig.Line(L"Report:CodeNr 3"), ReportReplies{L"1005"});
    EXPECT_EQ(rig.Line(L"Report:TextLine 4"), ReportReplies{L"-"});
}

TEST(PluvetReports, ReportTextProcessing) {
    struct Case {
        std::map<std::wstring, std::vector<std::wstring>> settings;
        ReportReplies replies;
    } const cases[] = {
        // Defaults: texts as published, line ends made CR LF, the separator line.
        {{}, {L"A   b  \r\nlast", L"Head  line\r\n12 Leakage   here\r\n7 x", std::wstring(80, L'-')}},
        // Blanks collapsed, codes in four digits (the heading stays), lines cut to 10 and ended,
        // an empty line and no separator line.
        {{{L"-ReportMode", {L"1"}},
          {L"-ReportCodeFormat", {L"1", L"%04d"}},
          {L"-ReportCut", {L"1", L"10"}},
          {L"-ReportFinalNewLine", {L"1", L"0"}}},
         {L"A b\r\nlast\r\n", L"Head line\r\n0012 Leaka\r\n0007 x\r\n", L"\r\n"}},
        // A code format that would read what is not there is not used.
        {{{L"-ReportCodeFormat", {L"1", L"%s%d"}}},
         {L"A   b  \r\nlast", L"Head  line\r\n12 Leakage   here\r\n7 x", std::wstring(80, L'-')}},
        {{{L"-ReportCodeFormat", {L"1", L"E%5d!"}}, {L"-ReportFinalNewLine", {L"0", L"0"}}},
         {L"A   b  \r\nlast", L"Head  line\r\nE   12! Leakage   here\r\nE    7! x"}},
    };
    for (Case const& c : cases) {
        ReportFixture fixture(c.settings);
        fixture.Texts(L"A   b  \r\nlast", L"Head  line\n12 Leakage   here\r\n7 x");
        DecoderRig rig;
        EXPECT_EQ(rig.Line(L"Report:Text"), c.replies) << c.settings.size();
        EXPECT_TRUE(rig.decoder->LastAnswer().IsEmpty());
        ReportReplies defects(c.replies.begin() + 1, c.replies.end());
        EXPECT_EQ(rig.Line(L"Report:Defects"), defects);
    }
    // A defect part of at most 10 characters counts as empty.
    ReportFixture fixture;
    fixture.Texts(L"OK\r\n", L"Defects:\r\n");
    DecoderRig rig;
    EXPECT_EQ(rig.Line(L"Report:Text"), ReportReplies{L"OK\r\n"});
    EXPECT_EQ(rig.Line(L"Report:Line"), ReportReplies{L"OK\r\n"});
    EXPECT_EQ(rig.Line(L"Report:Line"), ReportReplies{L"\r\n"});
    EXPECT_EQ(rig.Line(L"Report:Line"), ReportReplies{});
}

TEST(PluvetReports, LinesCountFromTheStartAgainAfterARefresh) {
    ReportFixture fixture;
    fixture.Texts(L"R1\r\nR2\r\n", L"Defects:\r\n12 " + CString(L'x', 120) + L"\r\n");
    DecoderRig rig;
    EXPECT_EQ(rig.Line(L"Report:Line"), ReportReplies{L"R1\r\n"});
    EXPECT_EQ(rig.Line(L"Report:Line"), ReportReplies{L"R2\r\n"});
    EXPECT_EQ(rig.Line(L"Report:Line 4"), ReportReplies{(L"12 " + std::wstring(87, L'x') + L"\r\n")});
    rig.dispatcher.ProcessCommand(mcRefreshReport, 0, nullptr, nullptr);
    EXPECT_EQ(rig.Line(L"Report:Line"), ReportReplies{L"R1\r\n"});
}

TEST(PluvetReports, NoReportWindowOrAWithdrawnOne) {
    ReportFixture fixture;
    fixture.Texts(L"R\r\n", L"Defects:\r\n12 Level too high\r\n");
    DecoderRig rig;
    EXPECT_EQ(rig.Line(L"Report:Text").size(), 3u);
    struct Case {
        wchar_t const* entry;
        bool withdraw;
    } const cases[] = {{nullptr, false}, {L"zz", false}, {L"0 0", false}, {nullptr, true}};
    for (Case const& c : cases) {
        if (c.withdraw) {
            report_texts::Publish(fixture.result, fixture.defects);
            report_texts::Remove(fixture.defects);
        } else if (c.entry == nullptr) {
            CSeaBase::MessagesSea()->Delete(L"ReportTextStrings");
        } else {
            CSeaBase::MessagesSea()->LookupSetString(L"ReportTextStrings", c.entry, 0);
        }
        seatest::ReportRecorder output;
        EXPECT_EQ(rig.Line(L"Report:Text"), ReportReplies{}) << c.withdraw;
        EXPECT_EQ(rig.Line(L"Report:Short"), (ReportReplies{L"<D>", L"<\\D>"}));
        EXPECT_EQ(rig.Line(L"Report:Line 1"), ReportReplies{L"\r\n"});
        EXPECT_EQ(output.Containing(L"Report: no report window publishes its texts.").size(), 3u);
    }
}

TEST(PluvetReports, ErrorCacheIsInvalidatedAndReused) {
    ReportFixture fixture;
    DecoderRig rig;
    // "Error" walks the codes; "TextLine" reuses the cache and leaves the walk alone.
    EXPECT_EQ(rig.Line(L"Report:Error"), ReportReplies{L"12"});
    EXPECT_EQ(rig.Line(L"Report:TextLine 1"), ReportReplies{L"Run1 Level too high Level Rotor A Time"});
    EXPECT_EQ(rig.Line(L"Report:Error"), ReportReplies{L"7"});
    // "Count", the code list and the digest read afresh; the walk goes on past the last code.
    EXPECT_EQ(rig.Line(L"Report:Count"), ReportReplies{L"3"});
    EXPECT_EQ(rig.Line(L"Report:Codes"), ReportReplies{L"12\r\n7\r\n1005\r\n0\r\n"});
    EXPECT_EQ(rig.Line(L"ReportDigest:N 1"), ReportReplies{L"1"});
    EXPECT_EQ(rig.Line(L"Report:Error"), ReportReplies{L"1005"});
    EXPECT_EQ(rig.Line(L"Report:Error"), ReportReplies{L"0"});
    EXPECT_EQ(rig.Line(L"Report:Error"), ReportReplies{L"12"});
    // So do "Mode", "Reset" and "ClearResult" (here of every step).
    struct Case {
        wchar_t const* line;
        wchar_t const* error;
    } const cases[] = {{L"Mode:Run1", L"12"}, {L"Reset", L"12"}, {L"ClearResult:Nowhere", L"0"}};
    for (Case const& c : cases) {
        EXPECT_EQ(rig.Line(L"Report:Error"), ReportReplies{L"7"}) << c.line;
        rig.Line(c.line);
        EXPECT_EQ(rig.Line(L"Report:Error"), ReportReplies{c.error}) << c.line;
    }
}

// The entries are read when a line first needs them, from the list the codes came from: a list
// changed after a text line and before a code list is read again, entries and codes together.
TEST(PluvetReports, TextLineAfterTheCodesReadsTheListAsItIsNow) {
    ReportFixture fixture;
    DecoderRig rig;
    EXPECT_EQ(rig.Line(L"Report:TextLine 2"), ReportReplies{L"Run2 Peak too high Peak Rotor A Time"});
    fixture.shop.DismissErrors();
    fixture.shop.AddErrorEntry(QClavis(1, 1001, 2, 1, -1, 7), 7, 4.0f, 3.0f, 1.0f, 0.25f);
    EXPECT_EQ(rig.Line(L"Report:Codes"), ReportReplies{L"7\r\n0\r\n"});
    EXPECT_EQ(rig.Line(L"Report:TextLine 1"), ReportReplies{L"Run1 Peak too high Level Rotor A Time"});
    EXPECT_EQ(rig.Line(L"Report:CodeNr 1"), ReportReplies{L"7"});
    EXPECT_EQ(rig.Line(L"Report:TextLine 2"), ReportReplies{L"-"});
}

// A shop emptied behind the decoder's back: nothing that is gone is reported.
TEST(PluvetReports, ShopEmptiedWhileReportsAreRead) {
    ReportFixture fixture;
    DecoderRig rig;
    EXPECT_EQ(rig.Line(L"Report:TextLine 1"), ReportReplies{L"Run1 Level too high Level Rotor A Time"});
    EXPECT_EQ(rig.Line(L"Report:CodeNr 2"), ReportReplies{L"7"});
    fixture.shop.DismissErrors();
    EXPECT_EQ(rig.Line(L"Report:TextLine 1"), ReportReplies{L"-"});
    EXPECT_EQ(rig.Line(L"Report:CodeNr 2"), ReportReplies{L"0"});
    EXPECT_EQ(rig.Line(L"Report:CodesLine 1"), ReportReplies{L"0000000000"});
    EXPECT_EQ(rig.Line(L"ReportDigest:CT"), ReportReplies{L"<end>"});
    EXPECT_EQ(rig.Line(L"Report:Codes"), ReportReplies{L"0\r\n"});
}

TEST(PluvetReports, OversizedAndUnknownRequests) {
    ReportFixture fixture;
    DecoderRig rig;
    struct Case {
        wchar_t const* line;
        ReportReplies replies;
    } const cases[] = {
        {L"Report", {L"?"}},
        {L"Report:", {L"?"}},
        {L"Report:count", {L"?"}},
        {L"Report:CodesLine 200", {L"?"}},
        {L"Report:CodesLine -3", {L"?"}},
        {L"Report:CodesLine 100", {L"?"}},
        {L"Report:CodesLine 0", {L"12710050000000"}},
        {L"Report:CodeNr -1", {L"0"}},
        {L"Report:TextLine 99999999999", {L"-"}},
        {L"ReportDigest:CT -2", {L"<end>"}},
        {L"ReportDigest:", {L"ReportDigest: syntax error in format string ''"}},
        {L"ReportDigest:xyz 1", {L"ReportDigest: syntax error in format string 'xyz'"}},
        {L"ReportDigest:-NC 1", {L"1-12"}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(rig.Line(c.line), c.replies) << std::wstring(c.line).size();
    // 99 digits a code: ten codes, 990 characters in one reply.
    ReportReplies const wide = rig.Line(L"Report:CodesLine 99");
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].size(), 990u);
    EXPECT_EQ(wide[0].substr(0, 99), std::wstring(97, L'0') + L"12");
    // A digest format of 60 letters gives 50 items; a digest line holds at most 511 characters.
    ReportReplies const codes = rig.Line(L"ReportDigest:" + std::wstring(60, L'C') + L" 1");
    ASSERT_EQ(codes.size(), 1u);
    std::wstring fifty = L"12";
    for (int i = 1; i < 50; ++i)
        fifty += L" 12";
    EXPECT_EQ(codes[0], fifty);
    ReportReplies const texts = rig.Line(L"ReportDigest:" + std::wstring(60, L'T') + L" 1");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].size(), 511u);
    EXPECT_EQ(texts[0].substr(0, 29), L"Level too high Level too high");
}

}  // namespace
