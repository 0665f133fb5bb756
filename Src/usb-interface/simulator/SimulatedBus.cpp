/*
 * Simulates USB boxes and the bus they hang on, in memory, behind the platform's USB device
 * interface. A submitted IN transfer waits in a queue per endpoint until a source or a queued
 * reply fills it; an OUT transfer is recorded, handed to a handler and completed, unless it is
 * held or told to fail. Box state is guarded by the box's lock and the list of boxes and watchers
 * by the bus's lock, and the two are not held together. Completions are collected under the lock
 * and run after its release, so a callback may call the box again. Plugging, unplugging and
 * cycling change a box's presence first and then tell the watchers.
 */
#include "usb-interface/simulator/SimulatedBus.h"

#include <algorithm>
#include <cstring>

namespace boxsim {

using platform::usb::EndpointDescriptor;
using platform::usb::TransferStatus;

namespace {

// FX2 vendor requests: firmware load (CPU control and RAM), the loader's EEPROM access and its
// end of programming.
constexpr uint8_t kFirmwareLoad = 0xA0;
constexpr uint8_t kLoaderEeprom = 0xA9;
constexpr uint8_t kLoaderEnd = 0xF5;
constexpr uint16_t kCpucs = 0xE600;
constexpr uint32_t kMaxEepromRequest = 4096;

// Bit 7 of an endpoint address gives the direction: 0x86 is IN, 0x04 is OUT.
bool IsIn(uint8_t address) { return (address & 0x80) != 0; }

}  // namespace

// The bytes wrap at 256: length 4 from first 254 gives 254, 255, 0, 1.
InReply InReply::Counting(uint32_t length, uint8_t first) {
    InReply reply;
    reply.bytes.resize(length);
    for (uint32_t i = 0; i < length; ++i)
        reply.bytes[i] = static_cast<uint8_t>(first + i);
    return reply;
}

// The EEPROM starts with every byte 0xFF, the RAM with zeros. The endpoints listed here hold until
// SetEndpoints replaces them.
SimulatedBox::SimulatedBox(std::u16string serial, uint16_t vendor, uint16_t product)
    : m_serial(std::move(serial)), m_vendor(vendor), m_product(product), m_ram(kRamSize, 0),
      m_eeprom(kEepromSize, 0xFF),
      m_endpoints{{0x01, 2, 512}, {0x81, 2, 512}, {0x02, 2, 512}, {0x04, 2, 512}, {0x86, 2, 512}} {}

SimulatedBox::~SimulatedBox() = default;

// Call it without m_lock: a callback may submit the next transfer to this box, and locking a
// std::mutex again on the same thread is undefined.
void SimulatedBox::Run(std::vector<Completion>& completions) {
    for (auto& [done, result] : completions)
        done(result.first, result.second);
    completions.clear();
}

// m_openCount follows the devices that have the box open now, while m_opens counts the successful
// opens and isn't lowered by Close.
bool SimulatedBox::Open() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_present || m_refuseOpen)
        return false;
    ++m_openCount;
    m_open = true;
    ++m_opens;
    return true;
}

// Several kit devices may have the box open (a listing opens every box briefly); the last close
// ends its transfers.
void SimulatedBox::Close() {
    std::vector<uint8_t> addresses;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // With two opens, the first Close lowers the count from 2 to 1 and returns; the second
        // reaches 0 and goes on. A count already at 0, as after an unplug, isn't lowered further.
        if (m_openCount == 0 || --m_openCount > 0)
            return;
        m_open = false;
        // The addresses are copied because Abort takes m_lock itself and so can only run after
        // this block.
        for (auto const& [address, list] : m_pending)
            addresses.push_back(address);
    }
    for (uint8_t address : addresses)
        Abort(address);
}

bool SimulatedBox::IsOpen() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_open && m_present;
}

bool SimulatedBox::SetAltSetting(uint8_t setting) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_open || !m_present)
        return false;
    m_altSetting = setting;
    return true;
}

std::vector<EndpointDescriptor> SimulatedBox::Endpoints() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_endpoints;
}

// The request is logged before it can be refused, so ControlLog also shows requests that failed.
// The fault function runs under m_lock and must not call back into the box.
int SimulatedBox::Control(platform::usb::ControlSetup const& setup, uint8_t* data, uint16_t length, uint32_t) {
    std::lock_guard<std::mutex> guard(m_lock);
    ControlRecord const record{setup.requestType, setup.request, setup.value, setup.index, length};
    m_controlLog.push_back(record);
    if (!m_open || !m_present || (m_controlFault && m_controlFault(record)))
        return -1;
    return ControlLocked(record, data);
}

int SimulatedBox::ControlLocked(ControlRecord const& record, uint8_t* data) {
    bool const in = (record.requestType & 0x80) != 0;
    // Bits 5 and 6 of the request type hold its type, and 2 means vendor: 0x40 is a vendor request
    // to the device, 0xC0 one from it. Standard and class requests fail.
    bool const vendor = ((record.requestType >> 5) & 3) == 2;
    if (!vendor)
        return -1;
    // Widened to 32 bits so that offset plus length can't wrap: 0xFFFF + 2 is 0x10001 and fails
    // the range checks.
    uint32_t const offset = record.value;
    uint32_t const length = record.length;
    switch (record.request) {
    case kFirmwareLoad:
        if (in)
            return -1;
        if (offset == kCpucs) {
            if (length != 1)
                return -1;
            // A load runs in three steps: write 1 to hold the core, write the RAM, write 0 to
            // release it. Releasing the core with no RAM written since the box was plugged starts
            // no loader.
            m_cpucs = data[0] & 1;
            // The core starts the loader that was placed in RAM while it was held.
            if (m_cpucs == 0 && m_ramWritten) {
                m_loader = true;
                m_ended = false;
            }
            // Holding the core stops the loader, and the EEPROM requests fail until the next
            // release.
            if (m_cpucs == 1)
                m_loader = false;
            return 1;
        }
        // RAM can be written only while the core is held, and a block has to fit entirely; nothing
        // is written in part.
        if (m_cpucs != 1 || offset + length > kRamSize || length > 2048)
            return -1;
        std::memcpy(m_ram.data() + offset, data, length);
        m_ramWritten = true;
        return static_cast<int>(length);
    case kLoaderEeprom:
        // The EEPROM is reachable only through the running loader, in both directions and with the
        // same limits.
        if (!m_loader || length > kMaxEepromRequest || offset + length > kEepromSize)
            return -1;
        if (in) {
            std::memcpy(data, m_eeprom.data() + offset, length);
            // Only the first byte of the answer is inverted; the stored EEPROM keeps its contents,
            // so Eeprom() still shows what was written.
            if (m_corruptReads && length > 0)
                data[0] = static_cast<uint8_t>(~data[0]);
        } else {
            std::memcpy(m_eeprom.data() + offset, data, length);
        }
        return static_cast<int>(length);
    case kLoaderEnd:
        if (!m_loader || in || length != 0)
            return -1;
        m_ended = true;
        return 0;
    default: return -1;
    }
}

// False means the transfer wasn't accepted and `done` won't be called. After true the outcome
// comes through `done`, which may run before Submit returns, and a failure told by FailOut arrives
// that way too.
bool SimulatedBox::Submit(uint8_t address, uint8_t* buffer, uint32_t length, platform::usb::TransferDone done) {
    std::vector<Completion> completions;
    std::function<void(std::vector<uint8_t> const&)> handler;
    std::vector<uint8_t> written;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_open || !m_present)
            return false;
        bool const known = std::any_of(m_endpoints.begin(), m_endpoints.end(),
                                       [&](EndpointDescriptor const& e) { return e.address == address; });
        if (!known)
            return false;
        ++m_submitted[address];
        if (IsIn(address)) {
            // Behind the transfers that wait: an endpoint's transfers are filled in the order they
            // were submitted, as the host takes them back.
            m_pending[address].push_back({buffer, length, std::move(done)});
            // The source is asked before the queued replies, so replies serve only the transfers
            // the source leaves waiting.
            FillFromSource(address, completions);
            Match(address, completions);
        } else if (m_outHold[address]) {
            // Only the pointer is kept, so the caller's buffer has to stay valid until `done`
            // runs; HoldOut reads it at the release. A held transfer uses up none of the failures
            // set by FailOut.
            m_pending[address].push_back({buffer, length, std::move(done)});
        } else if (m_outFailures[address] > 0) {
            // The failed transfer's bytes are not recorded and reach no handler.
            --m_outFailures[address];
            completions.push_back({std::move(done), {TransferStatus::Failed, 0}});
        } else {
            // The handler gets its own copy and can run after the lock is released.
            written.assign(buffer, buffer + length);
            m_written[address].push_back(written);
            handler = m_outHandlers[address];
            completions.push_back({std::move(done), {TransferStatus::Completed, length}});
        }
    }
    // Runs before the completion, so a reply that the handler queues with QueueIn is in place when
    // the sender learns that its write is done.
    if (handler)
        handler(written);
    Run(completions);
    return true;
}

// Pairs the oldest waiting transfer with the oldest reply until either queue is empty; the rest
// waits for the next Submit or QueueIn. The caller holds m_lock and runs the completions after
// releasing it.
void SimulatedBox::Match(uint8_t address, std::vector<Completion>& completions) {
    std::deque<Pending>& pending = m_pending[address];
    std::deque<InReply>& replies = m_replies[address];
    while (!pending.empty() && !replies.empty()) {
        Pending transfer = std::move(pending.front());
        pending.pop_front();
        InReply reply = std::move(replies.front());
        replies.pop_front();
        if (reply.kind == InReply::Kind::Fail) {
            completions.push_back({std::move(transfer.done), {TransferStatus::Failed, 0}});
        } else if (reply.kind == InReply::Kind::Stall) {
            completions.push_back({std::move(transfer.done), {TransferStatus::Stalled, 0}});
        } else {
            // One reply ends one transfer: 3 bytes complete a 512-byte transfer with 3. Of a
            // 600-byte reply to the same transfer 512 are copied and the other 88 are dropped, not
            // kept for the next transfer.
            uint32_t const n = std::min<uint32_t>(transfer.length, static_cast<uint32_t>(reply.bytes.size()));
            // An empty reply has no bytes to copy (and may have no storage).
            if (n > 0)
                std::memcpy(transfer.buffer, reply.bytes.data(), n);
            completions.push_back({std::move(transfer.done), {TransferStatus::Completed, n}});
        }
    }
}

// Ends the endpoint's waiting transfers as cancelled, oldest first. Queued replies stay and serve
// later transfers.
void SimulatedBox::Abort(uint8_t address) {
    std::vector<Completion> completions;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto found = m_pending.find(address);
        if (found == m_pending.end())
            return;
        for (Pending& transfer : found->second)
            completions.push_back({std::move(transfer.done), {TransferStatus::Cancelled, 0}});
        found->second.clear();
    }
    Run(completions);
}

bool SimulatedBox::ResetPort() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_present)
        return false;
    ++m_resets;
    return true;
}

bool SimulatedBox::CyclePort() {
    SimulatedBus* bus = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_present || m_bus == nullptr)
            return false;
        ++m_cycles;
        bus = m_bus;
    }
    // Called without m_lock, because Cycle goes through SetPresent, which locks this box.
    bus->Cycle(this);
    return true;
}

int SimulatedBox::FrameNumber() const {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_refuseFrame || !m_present)
        return -1;
    // A frame number of 0 or more set by SetFrameNumber stands still; a negative one returns to
    // the clock, which starts anew at each plugging. 2050 ms after that, the clock gives frame 2.
    if (m_fixedFrame >= 0)
        return m_fixedFrame;
    auto const elapsed = std::chrono::steady_clock::now() - m_plugged;
    // Frames of 1 ms, numbered in 11 bits as on the bus.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() & 0x7FF);
}

// A reply without a waiting transfer stays queued, so replies can be prepared before the program
// submits anything.
void SimulatedBox::QueueIn(uint8_t address, InReply reply) {
    std::vector<Completion> completions;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_replies[address].push_back(std::move(reply));
        Match(address, completions);
    }
    Run(completions);
}

void SimulatedBox::SetInSource(uint8_t address, std::function<uint32_t(uint8_t*, uint32_t)> source) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_sources[address] = std::move(source);
}

// Needed when a source gets data after it had none: waiting transfers are otherwise offered to it
// only when another one is submitted.
void SimulatedBox::PollSource(uint8_t address) {
    std::vector<Completion> completions;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        FillFromSource(address, completions);
    }
    Run(completions);
}

// The caller holds m_lock, so a source must not call the box's methods; it just fills the buffer
// it is given.
void SimulatedBox::FillFromSource(uint8_t address, std::vector<Completion>& completions) {
    auto source = m_sources.find(address);
    if (source == m_sources.end() || !source->second)
        return;
    std::deque<Pending>& pending = m_pending[address];
    while (!pending.empty()) {
        Pending& transfer = pending.front();
        // The source writes straight into the transfer's buffer. kNoData leaves this transfer at
        // the front, so the order is kept for the next try; a count above the transfer's length is
        // cut to that length.
        uint32_t const given = source->second(transfer.buffer, transfer.length);
        if (given == kNoData)
            break;
        completions.push_back(
            {std::move(transfer.done), {TransferStatus::Completed, std::min(transfer.length, given)}});
        pending.pop_front();
    }
}

// Replaces the count of failures still to come instead of adding to it; 0 ends them.
void SimulatedBox::FailOut(uint8_t address, int failures) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_outFailures[address] = failures;
}

void SimulatedBox::HoldOut(uint8_t address, bool hold) {
    std::vector<Completion> completions;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_outHold[address] = hold;
        if (!hold) {
            for (Pending& transfer : m_pending[address]) {
                // The bytes are copied before the completions run, since the caller may reuse its
                // buffer from then on. The transfers are recorded in the order they were
                // submitted.
                m_written[address].emplace_back(transfer.buffer, transfer.buffer + transfer.length);
                completions.push_back({std::move(transfer.done), {TransferStatus::Completed, transfer.length}});
            }
            m_pending[address].clear();
        }
    }
    Run(completions);
}

void SimulatedBox::SetOutHandler(uint8_t address, std::function<void(std::vector<uint8_t> const&)> handler) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_outHandlers[address] = std::move(handler);
}

void SimulatedBox::SetControlFault(std::function<bool(ControlRecord const&)> fault) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_controlFault = std::move(fault);
}

void SimulatedBox::CorruptEepromReads(bool corrupt) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_corruptReads = corrupt;
}

void SimulatedBox::RefuseOpen(bool refuse) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_refuseOpen = refuse;
}

void SimulatedBox::RefuseFrameNumber(bool refuse) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_refuseFrame = refuse;
}

void SimulatedBox::SetFrameNumber(int frame) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_fixedFrame = frame;
}

void SimulatedBox::SetEndpoints(std::vector<EndpointDescriptor> endpoints) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_endpoints = std::move(endpoints);
}

std::vector<std::vector<uint8_t>> SimulatedBox::Written(uint8_t address) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_written.find(address);
    return found == m_written.end() ? std::vector<std::vector<uint8_t>>{} : found->second;
}

std::vector<ControlRecord> SimulatedBox::ControlLog() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_controlLog;
}

// Both directions share m_pending, and the address already carries the direction, so one count
// serves both.
size_t SimulatedBox::PendingIn(uint8_t address) const { return PendingOut(address); }

size_t SimulatedBox::PendingOut(uint8_t address) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_pending.find(address);
    return found == m_pending.end() ? 0 : found->second.size();
}

size_t SimulatedBox::Submitted(uint8_t address) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_submitted.find(address);
    return found == m_submitted.end() ? 0 : found->second;
}

uint8_t SimulatedBox::Cpucs() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_cpucs;
}

std::vector<uint8_t> SimulatedBox::Ram() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_ram;
}

std::vector<uint8_t> SimulatedBox::Eeprom() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_eeprom;
}

bool SimulatedBox::LoaderRunning() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_loader;
}

bool SimulatedBox::ProgrammingEnded() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_ended;
}

int SimulatedBox::AltSetting() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_altSetting;
}

int SimulatedBox::PortResets() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_resets;
}

int SimulatedBox::PortCycles() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_cycles;
}

int SimulatedBox::Opens() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_opens;
}

bool SimulatedBox::Present() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_present;
}

void SimulatedBox::SetPresent(bool present) {
    std::vector<Completion> completions;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_present = present;
        if (present) {
            // FrameNumber counts from this moment, so the frame numbers start again at 0.
            m_plugged = std::chrono::steady_clock::now();
            // A box that enumerates again runs its EEPROM firmware, not a loader.
            m_cpucs = 0;
            // The EEPROM, m_ended and the logs are left alone, so what was programmed can still be
            // read after the box has come back.
            m_loader = false;
            m_ramWritten = false;
            m_altSetting = 0;
            return;
        }
        m_open = false;
        // No open survives an unplug: an old holder's late Close finds 0 and does nothing, and the
        // box has to be opened again after it returns.
        m_openCount = 0;
        // Each waiting transfer ends with NoDevice, so no submitter is left without its callback.
        for (auto& [address, list] : m_pending) {
            for (Pending& transfer : list)
                completions.push_back({std::move(transfer.done), {TransferStatus::NoDevice, 0}});
            list.clear();
        }
    }
    Run(completions);
}

SimulatedBus::~SimulatedBus() {
    for (auto const& box : m_boxes) {
        // A box can outlive the bus through other shared pointers. With the pointer cleared,
        // CyclePort returns false instead of using a destroyed bus.
        std::lock_guard<std::mutex> guard(box->m_lock);
        box->m_bus = nullptr;
    }
}

std::shared_ptr<SimulatedBox> SimulatedBus::Plug(std::u16string const& serial, uint16_t vendor, uint16_t product) {
    return Plug(serial, vendor, product, nullptr);
}

std::shared_ptr<SimulatedBox>
SimulatedBus::Plug(std::u16string const& serial,
                   std::function<void(std::shared_ptr<SimulatedBox> const&)> const& prepare) {
    return Plug(serial, kBoxVendor, kBoxProduct, prepare);
}

// The other overloads end here. The order matters: the box is present and in the list before
// `prepare` sets it up, and the watchers hear of it last, so they find a box that can be opened
// and is ready to answer.
std::shared_ptr<SimulatedBox>
SimulatedBus::Plug(std::u16string const& serial, uint16_t vendor, uint16_t product,
                   std::function<void(std::shared_ptr<SimulatedBox> const&)> const& prepare) {
    auto box = std::make_shared<SimulatedBox>(serial, vendor, product);
    {
        std::lock_guard<std::mutex> guard(box->m_lock);
        box->m_bus = this;
    }
    box->SetPresent(true);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_boxes.push_back(box);
    }
    if (prepare)
        prepare(box);
    Tell(box.get(), true);
    return box;
}

void SimulatedBus::Unplug(std::shared_ptr<SimulatedBox> const& box) {
    {
        // A box that isn't on the bus, or a null pointer, is not found and ends the call without a
        // notice.
        std::lock_guard<std::mutex> guard(m_lock);
        auto found = std::find(m_boxes.begin(), m_boxes.end(), box);
        if (found == m_boxes.end())
            return;
        m_boxes.erase(found);
    }
    // The box is gone from the list and its transfers have ended before the watchers are told, so
    // a Devices() call in a watcher no longer shows it.
    box->SetPresent(false);
    Tell(box.get(), false);
}

void SimulatedBus::Replug(std::shared_ptr<SimulatedBox> const& box) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A box already on the bus is not added twice and causes no second arrival notice.
        if (box == nullptr || std::find(m_boxes.begin(), m_boxes.end(), box) != m_boxes.end())
            return;
        m_boxes.push_back(box);
    }
    box->SetPresent(true);
    Tell(box.get(), true);
}

// The box passes its plain `this`, so its shared pointer is looked up here. `kept` holds the box
// alive while Unplug has it out of the list. Watchers get two notices, one for leaving and one for
// arriving.
void SimulatedBus::Cycle(SimulatedBox* box) {
    std::shared_ptr<SimulatedBox> kept;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto const& candidate : m_boxes)
            if (candidate.get() == box)
                kept = candidate;
    }
    if (!kept)
        return;
    Unplug(kept);
    kept->SetPresent(true);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_boxes.push_back(kept);
    }
    Tell(kept.get(), true);
}

// Returns a copy of the list; boxes plugged or unplugged later don't change it.
std::vector<std::shared_ptr<platform::usb::Device>> SimulatedBus::Devices() {
    std::lock_guard<std::mutex> guard(m_lock);
    return {m_boxes.begin(), m_boxes.end()};
}

int SimulatedBus::Watch(Watcher watcher) {
    std::lock_guard<std::mutex> guard(m_lock);
    // The number is raised before each use, so an id given back through Unwatch isn't handed out
    // again.
    m_watchers.emplace(++m_nextWatch, std::move(watcher));
    return m_nextWatch;
}

void SimulatedBus::Unwatch(int id) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_watchers.erase(id);
}

void SimulatedBus::Tell(platform::usb::Device* device, bool arrived) {
    std::vector<std::pair<int, Watcher>> watchers;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The watchers are copied so that they can be called without the lock; they may then use
        // Watch, Unwatch or Devices. One added during a notice is first called at the next one.
        watchers.assign(m_watchers.begin(), m_watchers.end());
    }
    for (auto const& [id, watcher] : watchers) {
        // A watcher withdrawn by an earlier one of this notice is not called.
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_watchers.find(id) == m_watchers.end())
                continue;
        }
        watcher(device, arrived);
    }
}

// InstallBus returns the bus it replaces, which is kept for the destructor.
ScopedSimulatedBus::ScopedSimulatedBus()
    : m_bus(std::make_shared<SimulatedBus>()), m_previous(platform::usb::InstallBus(m_bus)) {}

// Puts the earlier bus back. Nested scopes have to end in reverse order, or a bus whose scope has
// already ended is installed again.
ScopedSimulatedBus::~ScopedSimulatedBus() { platform::usb::InstallBus(std::move(m_previous)); }

}  // namespace boxsim
