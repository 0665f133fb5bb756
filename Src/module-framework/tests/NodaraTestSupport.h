#pragma once
// What the framework's tests share: the memory-only seas and the recording plug-in, loaded once
// per test program through the plug-in loader, the "Rec:" lines the plug-in's modules report,
// and fixtures from testdata.

#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include <string>
#include <vector>

namespace nodaratest {

// The full name of a fixture file in testdata.
CString Fixture(char const* name);

// The texts of the reports that begin with "Rec: ", without that prefix, in report order.
std::vector<std::wstring> RecordedCalls(seatest::ReportRecorder& recorder);
// The texts of the reports of a style.
std::vector<std::wstring> TextsOfStyle(seatest::ReportRecorder& recorder, PrWin::Style style);

}  // namespace nodaratest
