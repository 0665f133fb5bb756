// The report window's published texts read by handle on another thread (as the PLC decoder does)
// while the main thread builds report after report: every copy is a whole report of its time.
#include "ReportWindowTestSupport.h"

#include "evaluation/ReportTexts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace verdantest {

using ReportTextsThreadTest = ReportFixture;

TEST_F(ReportTextsThreadTest, AThreadCopiesTheTextsWhileReportsAreBuilt) {
    FillShop();
    CReportWindowModule module;
    module.Create(L"Report", nullptr);
    module.SetResultShop(&m_shop);
    unsigned result = 0;
    unsigned defects = 0;
    ASSERT_TRUE(report_texts::Published(result, defects));
    std::atomic<bool> done{false};
    std::atomic<int> copies{0};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        CString header;
        CString body;
        while (!done.load()) {
            if (report_texts::Get(result, header) && report_texts::Get(defects, body)) {
                ++copies;
                if (!body.IsEmpty() && body.Right(2) != L"\n\n")
                    ++torn;
            }
        }
    });
    // A hundred reports at least, and on until the reader has copied while they were built (a
    // loaded machine may start the reader late), in pairs so that the last is of SN-B.
    int built = 0;
    while (built < 100 || (copies.load() < 100 && built < 200000)) {
        for (wchar_t const* serial : {L"SN-A", L"SN-B"}) {
            McSetSerial(serial);
            module.BerichtAufbauen();
        }
        built += 2;
    }
    done = true;
    reader.join();
    EXPECT_GE(copies.load(), 100);
    EXPECT_EQ(torn.load(), 0);
    CString header;
    ASSERT_TRUE(report_texts::Get(result, header));
    EXPECT_NE(header.Find(L"SN-B"), -1);
}

}  // namespace verdantest
