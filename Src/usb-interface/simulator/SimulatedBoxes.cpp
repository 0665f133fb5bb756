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
#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>

namespace boxsim {

namespace {

// A whole column as a number from 0 to `maximum`, decimal or 0x hexadecimal.
bool ReadNumber(wchar_t const* text, unsigned long maximum, unsigned long& value) {
    // Signs are refused before the parse because wcstoul accepts "-1" and wraps it into a huge
    // positive number instead of failing.
    if (text == nullptr || *text == L'\0' || *text == L'-' || *text == L'+')
        return false;
    wchar_t* end = nullptr;
    // wcstoul sets errno on overflow but doesn't clear it on success, so a leftover ERANGE would
    // make a good number fail below.
    errno = 0;
    unsigned long const parsed = std::wcstoul(text, &end, 0);
    // The end pointer must reach the terminator, so "12x" fails as a whole instead of reading as
    // 12. On each failure `value` keeps what the caller put there.
    if (end == text || *end != L'\0' || errno == ERANGE || parsed > maximum)
        return false;
    value = parsed;
    return true;
}

void Report(std::wstring const& entry, unsigned line, wchar_t const* why) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"BoxSimulator: \"%ls\" line %u %ls; the line is left out\n",
                  entry.c_str(), line, why);
}

// Calls `each` with the entry and its place in the list, counted from 1. A list whose status is
// negative has no lines to visit and is passed over without a message.
template <typename Each>
void ForEachLine(CResourceSea const& sea, std::wstring const& name, Each each) {
    CResourceList list(&sea, name.c_str());
    if (list.Status() < 0)
        return;
    unsigned number = 0;
    for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
        // Counted before the entry is fetched, so a position without an entry still uses up a
        // number and reported numbers match the places in the list.
        ++number;
        if (CResourceEntry* line = list.GetCurrentLine())
            each(*line, number);
    }
}

// A bad value doesn't stop the description: an unreadable kind leaves the one BoxDescription
// starts with, and a bad module line drops just that module.
BoxDescription Describe(CResourceSea const& sea, std::wstring const& prefix) {
    BoxDescription description;
    std::wstring const kindName = prefix + L"Kind";
    if (CResourceEntry* kind = sea.FindEntry(kindName.c_str()); kind != nullptr && kind->NValues() > 0) {
        unsigned long value = 0;
        // ReadNumber has no lower bound besides 0, so the 0 it lets through is refused here.
        if (ReadNumber(kind->EintragText(0), 4, value) && value >= 1)
            description.kind = static_cast<int>(value);
        else
            Report(kindName, 1, L"is no box kind from 1 to 4");
    }
    std::wstring const modules = prefix + L"Modules";
    ForEachLine(sea, modules, [&](CResourceEntry& line, unsigned number) {
        // All four columns are read before a module is built, so a half-readable line adds
        // nothing. The returns leave the lambda for this line, and the next line is still visited.
        unsigned long fields[4] = {};
        for (unsigned i = 0; i < 4; ++i)
            if (!ReadNumber(line.EintragText(i), 255, fields[i])) {
                Report(modules, number, L"has no address, class, type and version from 0 to 255");
                return;
            }
        // 0x40 and 0xCF themselves are accepted, 0x3F and 0xD0 are not. With the limit of 255
        // above, the casts to uint8_t below lose nothing.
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
    // An empty name stays empty; joined to the folder it would name the folder itself. Without a
    // default path a relative name is returned unchanged and is then resolved against the working
    // directory.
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
        // The file channel may be left out: "5 a.wav" plays file channel 0 on channel 5, "5 a.wav
        // 1" plays file channel 1. A third column that is there but is no number rejects the whole
        // line.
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

// Plugs the boxes in the order of the serials, which is also the index order of Box and
// Interpreter. Without the serials entry there are no boxes, and the other methods work on an
// empty list.
SimulatedBoxes::SimulatedBoxes(SimulatedBus& bus, CResourceSea const& sea) : m_bus(bus) {
    CResourceEntry* serials = sea.FindEntry(L"SimulatedVyrBoxes");
    if (serials == nullptr)
        return;
    for (unsigned i = 0; i < serials->NValues(); ++i) {
        std::wstring const serial = serials->GetString(i).GetString();
        // Serial 123 gives the prefix "SimulatedVyrBox-123-", to which the readers append "Kind",
        // "Modules" and "Wav".
        std::wstring const prefix = L"SimulatedVyrBox-" + serial + L"-";
        BoxDescription const description = Describe(sea, prefix);
        Plugged plugged;
        plugged.serial = serial;
        // Plug runs this callback before it tells the watchers, so the box can already answer when
        // a program first hears of it. The callback gets the box as its argument because
        // plugged.box is assigned only when Plug returns. Holding `plugged` by reference works
        // because the callback is finished by then.
        plugged.box = bus.Plug(platform::WideToUtf16(serial), [&](std::shared_ptr<SimulatedBox> const& box) {
            plugged.interpreter = std::make_unique<BoxCommandInterpreter>(box, description);
            PlayFiles(sea, prefix, *plugged.interpreter);
            plugged.interpreter->EnableStream(true);
            plugged.interpreter->PaceRealTime(true);
        });
        // The move hands over the two pointers; the box and its interpreter stay at their
        // addresses.
        m_boxes.push_back(std::move(plugged));
    }
}

// Merges the boxes' logs into one sequence by the order numbers of LogOrder, which therefore have
// to be comparable between boxes. If box A has records 1 and 4 and box B has 2, the lines come out
// as A, B, A.
std::string SimulatedBoxes::LogText() const {
    std::vector<std::tuple<uint64_t, size_t, Record>> records;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        std::vector<Record> const log = m_boxes[i].interpreter->Log();
        std::vector<uint64_t> const order = m_boxes[i].interpreter->LogOrder();
        // Records and order numbers come from two separate calls, so a record arriving in between
        // can make the lengths differ; only complete pairs are used.
        for (size_t k = 0; k < log.size() && k < order.size(); ++k)
            records.emplace_back(order[k], i, log[k]);
    }
    std::sort(records.begin(), records.end(),
              [](auto const& a, auto const& b) { return std::get<0>(a) < std::get<0>(b); });
    std::string text;
    for (auto const& [order, box, record] : records) {
        text += platform::WideToUtf8(m_boxes[box].serial);
        for (uint8_t const byte : record) {
            // Room for a space, two digits and the terminator: byte 0x0A becomes " 0A".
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

std::string SimulatedBoxes::StreamText() const {
    std::string text;
    for (Plugged const& plugged : m_boxes) {
        text += platform::WideToUtf8(plugged.serial) + " " + std::to_string(plugged.interpreter->StreamWords()) + " " +
                std::to_string(plugged.interpreter->FrameWords());
        // The number of columns varies: each start adds one, after the serial and two fixed
        // numbers.
        for (uint64_t const words : plugged.interpreter->WordsPerStart())
            text += " " + std::to_string(words);
        text += "\n";
    }
    return text;
}

bool SimulatedBoxes::WriteStreamed(std::wstring const& path) const {
    if (platform::WriteFileAtomically(path.c_str(), StreamText()))
        return true;
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"BoxSimulator: the stream count '%ls' cannot be written\n",
                  path.c_str());
    return false;
}

bool SimulatedBoxes::ApplyFault(std::wstring const& line) {
    std::wistringstream in(line);
    std::wstring serial;
    std::wstring fault;
    // Takes any third word, so "123 stall now" is refused instead of applied as a stall.
    std::wstring rest;
    in >> serial >> fault >> rest;
    auto const plugged =
        std::find_if(m_boxes.begin(), m_boxes.end(), [&](Plugged const& p) { return p.serial == serial; });
    // Names match exactly, including case. The last branch below takes whatever the others leave,
    // so a new fault needs both an entry here and its own branch, or it would act as "plug".
    static wchar_t const* const kFaults[] = {L"stall", L"flow", L"overflow", L"unplug", L"plug"};
    bool const known = std::find(std::begin(kFaults), std::end(kFaults), fault) != std::end(kFaults);
    if (plugged == m_boxes.end() || !known || !rest.empty()) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"BoxSimulator: fault line \"%ls\" names no box and no fault of stall, flow, overflow, "
                      L"unplug and plug; nothing changes\n",
                      line.c_str());
        return false;
    }
    BoxCommandInterpreter& interpreter = *plugged->interpreter;
    if (fault == L"stall") {
        interpreter.StallStream(true);
    } else if (fault == L"flow") {
        interpreter.StallStream(false);
    } else if (fault == L"overflow") {
        interpreter.OverflowFifo();
    } else if (fault == L"unplug") {
        // The bus first ends the waiting transfers and tells its watchers, then the interpreter
        // loses its power. Both objects stay in m_boxes, so a later "plug" finds the same box
        // again.
        m_bus.Unplug(plugged->box);
        interpreter.PowerOff();
    } else {
        m_bus.Replug(plugged->box);
    }
    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"BoxSimulator: box '%ls': %ls\n", serial.c_str(),
                  fault.c_str());
    return true;
}

void SimulatedBoxes::WatchFaults(std::wstring const& path) {
    // One watch per object: a further call does nothing, even with another path.
    if (m_faultWatch.joinable())
        return;
    m_faultWatch = std::thread([this, path] {
        std::string const file = platform::WideToUtf8(path);
        // Byte offset behind the last applied line. The file is read whole each round, so it must
        // only grow. With "12 stall\n34 fl" the first line is applied, `done` becomes 9, and "34
        // fl" waits until its newline arrives.
        size_t done = 0;
        std::unique_lock<std::mutex> lock(m_faultLock);
        while (!m_stopping) {
            // Reading and applying run without the lock, so the destructor can set m_stopping
            // meanwhile; the loop sees it on its next test.
            lock.unlock();
            // A file that can't be opened yields an empty text, so nothing is applied and the next
            // round tries again.
            std::ifstream in(file, std::ios::binary);
            std::string const text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (size_t end = text.find('\n', done); end != std::string::npos; end = text.find('\n', done)) {
                std::string line = text.substr(done, end - done);
                // The file is read in binary mode, so a Windows line end leaves its carriage
                // return here, where it would become part of the fault name.
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                done = end + 1;
                if (line.find_first_not_of(" \t") != std::string::npos)
                    ApplyFault(platform::Utf8ToWide(line));
            }
            lock.lock();
            // Sleeps up to 20 ms but ends at once when the destructor sets m_stopping and
            // notifies.
            m_faultWake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stopping; });
        }
    });
}

SimulatedBoxes::~SimulatedBoxes() {
    {
        // Set under the lock so that the change can't fall between the watch thread's test and its
        // sleep, where the notification would be missed.
        std::lock_guard<std::mutex> guard(m_faultLock);
        m_stopping = true;
    }
    m_faultWake.notify_all();
    // The thread uses m_boxes through ApplyFault, so it has to end before the interpreters are
    // reset. Destroying a std::thread that is still joinable would also terminate the program.
    if (m_faultWatch.joinable())
        m_faultWatch.join();
    // The interpreters let go of their boxes' endpoints before the boxes go.
    for (Plugged& plugged : m_boxes)
        plugged.interpreter.reset();
}

}  // namespace boxsim
