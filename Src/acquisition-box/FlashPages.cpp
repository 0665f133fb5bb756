// The page image of a module controller's firmware.

#include "acquisition-box/FlashPages.h"

#include "usb-interface/IntelHex.h"

#include <algorithm>

namespace {

constexpr fenwick::PageGeometry kGeometries[fenwick::kPageGeometries] = {
    {0x8000, 0x7000, 64},
    {0x20000, 0x1E000, 128},
    {0x20000, 0x1E000, 128},
};

uint64_t RecordEnd(CIntelHex::Records::value_type const& record) {
    return static_cast<uint64_t>(record.first) + record.second.size();
}

bool FitsTheFlash(CIntelHex::Records const& records, fenwick::PageGeometry const& geometry) {
    uint64_t bytes = 0;
    for (auto const& record : records) {
        // Every record, not only the last: an earlier long one may reach further.
        if (RecordEnd(record) >= geometry.flashEnd)
            return false;
        bytes += record.second.size();
    }
    // Records may overlap; packed, they still have to fit the flash.
    if (bytes > geometry.flashEnd)
        return false;
    // The first record in the boot area must not be reached by the one before it.
    auto const boot = records.lower_bound(geometry.bootStart);
    if (boot != records.end() && boot != records.begin() && RecordEnd(*std::prev(boot)) >= geometry.bootStart)
        return false;
    return true;
}

}  // namespace

size_t CFlashPage::Append(uint8_t const* bytes, size_t count) {
    size_t const taken = std::min(count, Room());
    for (size_t i = 0; i < taken; ++i) {
        m_bytes[m_position + i] = bytes[i];
        m_checksum = static_cast<int8_t>(static_cast<uint8_t>(m_checksum) + bytes[i]);
    }
    m_position += taken;
    return taken;
}

fenwick::PageGeometry const* fenwick::FindPageGeometry(int index) {
    if (index < 0 || index >= kPageGeometries)
        return nullptr;
    return &kGeometries[index];
}

bool BuildPageImage(std::vector<CFlashPage>& pages, std::istream& stream, int index) {
    pages.clear();
    fenwick::PageGeometry const* geometry = fenwick::FindPageGeometry(index);
    if (geometry == nullptr)
        return false;
    CIntelHex hex;
    if (!hex.read(stream) || hex().empty())
        return false;
    if (!FitsTheFlash(hex(), *geometry))
        return false;
    pages.reserve((geometry->flashEnd + geometry->pageSize - 1) / geometry->pageSize);
    pages.emplace_back(geometry->pageSize);
    for (auto const& [address, bytes] : hex()) {
        size_t done = 0;
        // A record longer than the rest of the page and one more goes on over further pages.
        while (done < bytes.size()) {
            done += pages.back().Append(bytes.data() + done, bytes.size() - done);
            if (pages.back().Room() == 0)
                pages.emplace_back(geometry->pageSize);
        }
    }
    for (CFlashPage& page : pages)
        page.Seal();
    return true;
}
