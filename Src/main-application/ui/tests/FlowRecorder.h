#pragma once
// A recording module for the main program's tests: it takes the commands the main frame and
// the application send to the module tree and records each (command, number, data, text). Its
// answers can be set per command (1 unless told).

#include "platform/core/CString.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace flowtest {

struct Call {
    std::wstring command;
    unsigned long number;
    intptr_t data;
    std::wstring text;
    bool operator==(const Call&) const = default;
};

std::vector<Call>& Calls();
std::map<std::wstring, long>& Answers();
// The calls of one command only.
std::vector<Call> CallsOf(const wchar_t* command);
// The class name to list in "Root.Modules".
constexpr const wchar_t* kClass = L"CFlowRecorder";

}  // namespace flowtest
