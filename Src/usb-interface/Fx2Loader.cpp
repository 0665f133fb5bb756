#include "usb-interface/Fx2Loader.h"

#include "usb-interface/IntelHex.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

constexpr uint8_t kFirmwareLoad = 0xA0;
constexpr uint8_t kLoaderEeprom = 0xA9;
constexpr uint8_t kLoaderEnd = 0xF5;
constexpr uint16_t kCpucs = 0xE600;
constexpr DWORD kCpuSettleMs = 500;
constexpr ULONG kEepromTimeOutMs = 25000;

// Puts the control endpoint's time-out back on every way out.
class TimeOutKeeper {
public:
    explicit TimeOutKeeper(CCyControlEndPoint& control) : m_control(control), m_kept(control.TimeOut) {}
    ~TimeOutKeeper() { m_control.TimeOut = m_kept; }
    TimeOutKeeper(TimeOutKeeper const&) = delete;
    TimeOutKeeper& operator=(TimeOutKeeper const&) = delete;

private:
    CCyControlEndPoint& m_control;
    ULONG m_kept;
};

void VendorRequest(CCyControlEndPoint& control, uint8_t code, uint16_t value) {
    control.Target = 0;
    control.ReqType = 2;
    control.Index = 0;
    control.ReqCode = code;
    control.Value = value;
}

}  // namespace

CFx2Loader::CFx2Loader(std::vector<std::string> loaderLines) : m_lines(std::move(loaderLines)) {}

bool CFx2Loader::SetCpuReset(CCyUSBDevice& device, uint8_t value) {
    bool ok = false;
    if (CCyControlEndPoint* control = device.ControlEndPt) {
        VendorRequest(*control, kFirmwareLoad, kCpucs);
        LONG length = 1;
        ok = control->Write(&value, length) && length == 1;
    }
    Sleep(kCpuSettleMs);
    return ok;
}

bool CFx2Loader::LoadRamLoader(CCyUSBDevice& device) {
    CCyControlEndPoint* control = device.ControlEndPt;
    if (control == nullptr)
        return false;
    std::string text;
    for (std::string const& line : m_lines)
        text += line + '\n';
    std::istringstream stream(text);
    CIntelHex hex;
    if (!hex.read(stream) || hex().empty())
        return false;
    std::vector<uint8_t> image(kRamEnd, 0xFF);
    uint32_t start = kRamStart;
    uint32_t end = 0;
    for (auto const& [address, bytes] : hex()) {
        start = std::min(start, address);
        end = std::max<uint32_t>(end, address + static_cast<uint32_t>(bytes.size()));
        if (end > kRamEnd)
            return false;
        std::copy(bytes.begin(), bytes.end(), image.begin() + address);
    }
    if (!SetCpuReset(device, 1))
        return false;
    for (uint32_t a = start; a < end; a += kRamChunk) {
        LONG length = static_cast<LONG>(std::min(kRamChunk, end - a));
        VendorRequest(*control, kFirmwareLoad, static_cast<uint16_t>(a));
        // A half-written loader is never let run: the core stays held until the box is reset.
        if (!control->Write(image.data() + a, length))
            return false;
    }
    return SetCpuReset(device, 0);
}

bool CFx2Loader::ProgramEeprom(CCyUSBDevice& device, std::vector<uint8_t> const& image) {
    if (!LoadRamLoader(device))
        return false;
    if (image.size() >= kEepromSize)
        return false;
    return ProgramWithLoader(*device.ControlEndPt, image);
}

bool CFx2Loader::ProgramWithLoader(CCyControlEndPoint& control, std::vector<uint8_t> const& image) {
    uint32_t const size = static_cast<uint32_t>(image.size());
    {
        TimeOutKeeper keeper(control);
        control.TimeOut = kEepromTimeOutMs;
        for (uint32_t o = 0; o < size; o += kEepromChunk) {
            VendorRequest(control, kLoaderEeprom, static_cast<uint16_t>(o));
            LONG length = static_cast<LONG>(std::min(kEepromChunk, size - o));
            if (!control.Write(const_cast<PUCHAR>(image.data() + o), length))
                return false;
        }
        std::vector<uint8_t> buffer(kEepromChunk);
        for (uint32_t o = 0; o < size; o += kEepromChunk) {
            VendorRequest(control, kLoaderEeprom, static_cast<uint16_t>(o));
            uint32_t const wanted = std::min(kEepromChunk, size - o);
            LONG length = static_cast<LONG>(wanted);
            if (!control.Read(buffer.data(), length))
                return false;
            if (static_cast<uint32_t>(length) != wanted || std::memcmp(buffer.data(), image.data() + o, wanted) != 0)
                return false;
        }
    }
    VendorRequest(control, kLoaderEnd, control.Value);
    LONG length = 0;
    return control.Write(nullptr, length) && length == 0;
}
