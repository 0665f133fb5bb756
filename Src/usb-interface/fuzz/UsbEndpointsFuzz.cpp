// The "UsbEndpoints" list on any lines: at most 31 entries, the entries written back and read
// again are the same, and an entry passes only inside the bounds of what an endpoint allocates.
#include "usb-interface/UsbEndpointList.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <string>

namespace {

void Seas() {
    static CSeaBase* const seas = [] {
        auto* made = new CSeaBase;
        made->InitMemoryOnly();
        return made;
    }();
    static_cast<void>(seas);
}

bool Same(linkwell::EndpointInfo const& a, linkwell::EndpointInfo const& b) {
    return a.number == b.number && a.transferType == b.transferType && a.direction == b.direction &&
           a.queueLength == b.queueLength && a.blockLength == b.blockLength && a.wireName == b.wireName &&
           a.wireType == b.wireType;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16 * 1024)
        return 0;
    Seas();
    CResourceSea& sea = *CSeaBase::ApplicationSea();
    sea.Delete(L"UsbEndpoints");
    std::wstring const text = platform::Utf8ToWide(std::string(reinterpret_cast<char const*>(data), size));
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring const line = text.substr(start, end - start);
        if (!line.empty())
            sea.AddListLine(L"UsbEndpoints", line.c_str());
        start = end + 1;
    }
    linkwell::EndpointTable table;
    linkwell::ReadEndpointList(sea, table);
    FUZZ_CHECK(table.count <= linkwell::EndpointTable::kEntries);
    for (unsigned i = 0; i < table.count; ++i) {
        linkwell::EndpointInfo const& entry = table.entries[i];
        if (entry.Refusal().IsEmpty()) {
            FUZZ_CHECK(entry.queueLength >= 0 && entry.queueLength <= linkwell::EndpointInfo::kMaxQueueLength);
            FUZZ_CHECK(entry.direction == 0 || entry.direction == 1);
            FUZZ_CHECK(entry.wireType != linkwell::EndpointInfo::kWireOut ||
                       (entry.blockLength > 0 && entry.blockLength <= linkwell::EndpointInfo::kMaxBlockLength));
        }
    }
    linkwell::WriteEndpointList(sea, table);
    linkwell::EndpointTable again;
    linkwell::ReadEndpointList(sea, again);
    FUZZ_CHECK(again.count == table.count);
    for (unsigned i = 0; i < table.count && i < again.count; ++i)
        FUZZ_CHECK(Same(table.entries[i], again.entries[i]));
    return 0;
}
