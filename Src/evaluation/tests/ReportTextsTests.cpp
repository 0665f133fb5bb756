// Report texts handed over by handle: a removed or unknown handle reads as absent, handles are
// never reused, and the messages-sea entry names the two handles.

#include "SeaTestSupport.h"
#include "evaluation/ReportTexts.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

TEST(VerdanReportTexts, HandlesReadUntilRemoved) {
    unsigned int const first = report_texts::Create();
    unsigned int const second = report_texts::Create();
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    CString text = L"untouched";
    EXPECT_TRUE(report_texts::Get(first, text));
    EXPECT_TRUE(text.IsEmpty());
    report_texts::Set(first, L"Result\r\n");
    EXPECT_TRUE(report_texts::Get(first, text));
    EXPECT_EQ(text, CString(L"Result\r\n"));
    report_texts::Remove(first);
    text = L"untouched";
    EXPECT_FALSE(report_texts::Get(first, text));
    EXPECT_EQ(text, CString(L"untouched"));
    report_texts::Set(first, L"late");
    EXPECT_FALSE(report_texts::Get(first, text));
    EXPECT_FALSE(report_texts::Get(0, text));
    EXPECT_GT(report_texts::Create(), second);
    report_texts::Remove(second);
}

TEST(VerdanReportTexts, PublishedHandles) {
    seatest::ScopedSeas seas;
    unsigned int result = 0;
    unsigned int defects = 0;
    EXPECT_FALSE(report_texts::Published(result, defects));
    ASSERT_TRUE(report_texts::Publish(0x1a, 0x2b));
    EXPECT_EQ(CSeaBase::MessagesSea()->LookupGetString(L"ReportTextStrings", 0, CString()), CString(L"1a 2b"));
    EXPECT_TRUE(report_texts::Published(result, defects));
    EXPECT_EQ(result, 0x1au);
    EXPECT_EQ(defects, 0x2bu);
    CSeaBase::MessagesSea()->LookupSetString(L"ReportTextStrings", L"1a", 0);
    EXPECT_FALSE(report_texts::Published(result, defects));
}
