#include "evaluation/ReportTexts.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <cwchar>
#include <map>
#include <mutex>

namespace report_texts {

namespace {

struct ReportTextTable {
    std::mutex lock;
    unsigned int next = 1;
    std::map<unsigned int, CString> texts;
};

ReportTextTable& ReportTextTableInstance() {
    static ReportTextTable table;
    return table;
}

wchar_t const* const kReportTextStrings = L"ReportTextStrings";

}  // namespace

unsigned int Create() {
    ReportTextTable& table = ReportTextTableInstance();
    std::lock_guard<std::mutex> guard(table.lock);
    unsigned int const handle = table.next++;
    table.texts[handle] = CString();
    return handle;
}

void Set(unsigned int handle, CString const& text) {
    ReportTextTable& table = ReportTextTableInstance();
    std::lock_guard<std::mutex> guard(table.lock);
    auto const found = table.texts.find(handle);
    if (found != table.texts.end())
        found->second = text;
}

bool Get(unsigned int handle, CString& text) {
    ReportTextTable& table = ReportTextTableInstance();
    std::lock_guard<std::mutex> guard(table.lock);
    auto const found = table.texts.find(handle);
    if (found == table.texts.end())
        return false;
    text = found->second;
    return true;
}

void Remove(unsigned int handle) {
    ReportTextTable& table = ReportTextTableInstance();
    std::lock_guard<std::mutex> guard(table.lock);
    table.texts.erase(handle);
}

bool Publish(unsigned int result, unsigned int defects) {
    CResourceSea* messages = CSeaBase::MessagesSea();
    if (messages == nullptr)
        return false;
    CString value;
    value.Format(L"%x %x", result, defects);
    messages->LookupSetString(kReportTextStrings, static_cast<wchar_t const*>(value), 0);
    return true;
}

bool Published(unsigned int& result, unsigned int& defects) {
    CResourceSea* messages = CSeaBase::MessagesSea();
    if (messages == nullptr)
        return false;
    CString const value = messages->LookupGetString(kReportTextStrings, 0, CString());
    unsigned int first = 0;
    unsigned int second = 0;
    if (std::swscanf(static_cast<wchar_t const*>(value), L"%x %x", &first, &second) != 2)
        return false;
    result = first;
    defects = second;
    return true;
}

}  // namespace report_texts
