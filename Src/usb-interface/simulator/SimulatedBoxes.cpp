// The configured simulated boxes.

#include "usb-interface/simulator/SimulatedBoxes.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <tuple>

namespace boxsim {

namespace {

// A whole column as a number from 0 to `maximum`, decimal or 0x hexadecimal.
bool ReadNumber(wchar_t const* text, unsigned long maximum, unsigned long& value) {
    if (text == nullptr || *text == L'\0' || *text == L'-' || *text == L'+')
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    unsigned long const parsed = std::wcstoul(text, &end, 0);
    if (end == text || *end != L'\0' || errno == ERANGE || parsed > maximum)
        return false;
    value = parsed;
    return true;
}

void Report(std::wstring const& entry, unsigned line, wchar_t const* why) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"BoxSimulator: \"%ls\" line %u %ls; the line is left out\n",
                  entry.c_str(), line, why);
}

template <typename Each>
void ForEachLine(CResourceSea const& sea, std::wstring const& name, Each each) {
    CResourceList list(&sea, name.c_str());
    if (list.Status() < 0)
        return;
    unsigned number = 0;
    for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
        ++number;
        if (CResourceEntry* line = list.GetCurrentLine())
            each(*line, number);
    }
}

BoxDescription Describe(CResourceSea const& sea, std::wstring const& prefix) {
    BoxDescription description;
    std::wstring const kindName = prefix + L"Kind";
    if (CResourceEntry* kind = sea.FindEntry(kindName.c_str()); kind != nullptr && kind->NValues() > 0) {
        unsigned long value = 0;
        if (ReadNumber(kind->EintragText(0), 4, value) && value >= 1)
            description.kind = static_cast<int>(value);
        else
            Report(kindName, 1, L"is no box kind from 1 to 4");
    }
    std::wstring const modules = prefix + L"Modules";
    ForEachLine(sea, modules, [&](CResourceEntry& line, unsigned number) {
        unsigned long fields[4] = {};
        for (unsigned i = 0; i < 4; ++i)
            if (!ReadNumber(line.EintragText(i), 255, fields[i])) {
                Report(modules, number, L"has no address, class, type and version from 0 to 255");
                return;
            }
        if (fields[0] < 0x40 || fields[0] > 0xCF) {
            Report(modules, number, L"has an address outside the plug-in modules' 0x40 to 0xCF");
            return;
        }
        BoxDescription::Module module;
        module.address = static_cast<uint8_t>(fields[0]);
        module.moduleClass = static_cast<uint8_t>(fields[1]);
        module.type = static_cast<uint8_t>(fields[2]);
        module.version = static_cast<uint8_t>(fields[3]);
        description.modules.push_back(module);
    });
    return description;
}

}  // namespace

std::wstring InProjectFolder(std::wstring const& file) {
    std::filesystem::path const path(file);
    std::wstring const folder = CSeaBase::DefaultPath().GetString();
    if (file.empty() || !path.is_relative() || folder.empty())
        return file;
    return (std::filesystem::path(folder) / path).wstring();
}

namespace {

void PlayFiles(CResourceSea const& sea, std::wstring const& prefix, BoxCommandInterpreter& interpreter) {
    std::wstring const name = prefix + L"Wav";
    ForEachLine(sea, name, [&](CResourceEntry& line, unsigned number) {
        unsigned long channel = 0;
        unsigned long fileChannel = 0;
        wchar_t const* file = line.EintragText(1);
        wchar_t const* third = line.EintragText(2);
        if (!ReadNumber(line.EintragText(0), 63, channel) || file == nullptr || *file == L'\0' ||
            (third != nullptr && !ReadNumber(third, 255, fileChannel))) {
            Report(name, number, L"has no channel from 0 to 63, file and file channel");
            return;
        }
        // The interpreter reports a file it cannot play.
        interpreter.PlayWavFile(static_cast<unsigned>(channel), InProjectFolder(file),
                                static_cast<unsigned>(fileChannel));
    });
}

}  // namespace

SimulatedBoxes::SimulatedBoxes(SimulatedBus& bus, CResourceSea const& sea) {
    CResourceEntry* serials = sea.FindEntry(L"SimulatedVyrBoxes");
    if (serials == nullptr)
        return;
    for (unsigned i = 0; i < serials->NValues(); ++i) {
        std::wstring const serial = serials->GetString(i).GetString();
        std::wstring const prefix = L"SimulatedVyrBox-" + serial + L"-";
        BoxDescription const description = Describe(sea, prefix);
        Plugged plugged;
        plugged.serial = serial;
        plugged.box = bus.Plug(platform::WideToUtf16(serial), [&](std::shared_ptr<SimulatedBox> const& box) {
            plugged.interpreter = std::make_unique<BoxCommandInterpreter>(box, description);
            PlayFiles(sea, prefix, *plugged.interpreter);
            plugged.interpreter->EnableStream(true);
            plugged.interpreter->PaceRealTime(true);
        });
        m_boxes.push_back(std::move(plugged));
    }
}

std::string SimulatedBoxes::LogText() const {
    std::vector<std::tuple<uint64_t, size_t, Record>> records;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        std::vector<Record> const log = m_boxes[i].interpreter->Log();
        std::vector<uint64_t> const order = m_boxes[i].interpreter->LogOrder();
        for (size_t k = 0; k < log.size() && k < order.size(); ++k)
            records.emplace_back(order[k], i, log[k]);
    }
    std::sort(records.begin(), records.end(),
              [](auto const& a, auto const& b) { return std::get<0>(a) < std::get<0>(b); });
    std::string text;
    for (auto const& [order, box, record] : records) {
        text += platform::WideToUtf8(m_boxes[box].serial);
        for (uint8_t const byte : record) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X", byte);
            text += hex;
        }
        text += '\n';
    }
    return text;
}

bool SimulatedBoxes::WriteLog(std::wstring const& path) const {
    if (platform::WriteFileAtomically(path.c_str(), LogText()))
        return true;
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"BoxSimulator: the register log '%ls' cannot be written\n",
                  path.c_str());
    return false;
}

SimulatedBoxes::~SimulatedBoxes() {
    // The interpreters let go of their boxes' endpoints before the boxes go.
    for (Plugged& plugged : m_boxes)
        plugged.interpreter.reset();
}

}  // namespace boxsim
