// The simulated box's command interpreter.

#include "usb-interface/simulator/BoxCommands.h"

#include "audio/AudioFile.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace boxsim {

namespace {

constexpr uint8_t kCommandOut = 0x01;
constexpr uint8_t kReplyIn = 0x81;
constexpr uint8_t kMaster = 0x01;
constexpr uint8_t kFx2 = 0x10;
constexpr uint8_t kStreamIn = 0x86;

std::vector<uint8_t> ErrorReply(uint8_t source, uint8_t code) { return {0x05, 0x00, kMaster, 0xF7, source, code}; }

uint64_t SplitMix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A value of full range 1 as a 32-bit word, rounded half away from zero and clipped.
int32_t FullRangeWord(double value) {
    double const scaled = std::round(value * 2147483648.0);
    if (!(scaled > -2147483648.0))
        return std::numeric_limits<int32_t>::min();
    if (scaled >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(scaled);
}

// One sample of `bytes` bytes (little-endian), left-justified to 32 bits.
int32_t LeftJustified(uint8_t const* sample, unsigned bytes, bool isFloat) {
    if (isFloat) {
        float value;
        std::memcpy(&value, sample, sizeof value);
        return FullRangeWord(static_cast<double>(value));
    }
    uint32_t word = 0;
    for (unsigned i = 0; i < bytes; ++i)
        word |= static_cast<uint32_t>(sample[i]) << (8 * (4 - bytes + i));
    return static_cast<int32_t>(word);
}

}  // namespace

RegisterFile BoxDescription::Registers() const {
    RegisterFile file;
    file[0x00][0xF3] = {1};
    // Firmware records: year, month, day, hardware code, version (padded to 9 bytes).
    file[0x00][0xB0] = {14, 3, 7, static_cast<uint8_t>(0xF1 + kind), hostVersion, 0, 0, 0, 0};
    // FIFO empty.
    file[0x00][0xF5] = {0x10};
    std::vector<uint8_t> addresses;
    for (Module const& module : modules)
        addresses.push_back(module.address);
    file[0x01][0xD0] = addresses;
    file[0x01][0xB0] = {14, 3, 7, 1, masterVersion, 0, 0, 0, 0};
    file[0x01][0x00] = {1, 0, 0, 0, 0};
    file[0x01][0xF1] = {usbLogicVersion, 14, 3, 7};
    file[0x10][0xB0] = {14, 3, 7, 1, powerVersion, 0, 0, 0, 0};
    file[0x10][0x00] = {1, 1, 0, 0, 0};
    for (Module const& module : modules) {
        file[module.address][0x00] = {module.moduleClass, module.type, 0, 0, 0};
        file[module.address][0xB0] = {14, 3, 7, module.type, module.version, 0, 0, 0, 0};
        if (module.logicVersion != 0)
            file[module.address][0xB1] = {14, 3, 7, module.type, module.logicVersion};
        file[module.address][8] = {0};
        if (module.address >= 0x40 && module.address <= 0x7F) {
            file[module.address][15] = {3, 0, 0, 0, 0};
            if (module.type == 3 || module.type == 4) {
                file[module.address][203] = {module.receiver};
                file[module.address][205] = module.status;
                file[module.address][206] = module.identification;
                file[module.address][208] = {0};
            }
            if (module.type == 4)
                file[module.address][211] = {0};
        } else if (module.address >= 0x80 && module.address <= 0xCF) {
            file[module.address][15] = {0x40, 0x40};
            file[module.address][205] = {0};
            file[module.address][206] = {0};
        }
    }
    return file;
}

BoxCommandInterpreter::BoxCommandInterpreter(std::shared_ptr<SimulatedBox> box, BoxDescription const& description)
    : m_box(std::move(box)), m_powerOn(description.Registers()), m_registers(m_powerOn), m_kind(description.kind),
      m_hostVersion(description.hostVersion), m_usbLogicVersion(description.usbLogicVersion) {
    m_box->SetOutHandler(kCommandOut, [this](std::vector<uint8_t> const& bytes) { OnTransfer(bytes); });
}

BoxCommandInterpreter::~BoxCommandInterpreter() {
    StopPacer();
    m_box->SetOutHandler(kCommandOut, nullptr);
    m_box->SetInSource(kStreamIn, nullptr);
    for (std::thread& late : m_late)
        late.join();
}

std::vector<Record> BoxCommandInterpreter::Log() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_log;
}

std::vector<uint64_t> BoxCommandInterpreter::LogOrder() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_logOrder;
}

void BoxCommandInterpreter::SetWriteLogic(uint8_t address, WriteLogic logic) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_writeLogic[address] = std::move(logic);
}

void BoxCommandInterpreter::ClearLog() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_log.clear();
    m_logOrder.clear();
}

std::vector<Write> BoxCommandInterpreter::Writes(uint8_t address) const {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<Write> writes;
    for (Record const& record : m_log) {
        if (record[1] == address && record[2] == 0x03) {
            unsigned const count = std::min<unsigned>(record[0] >= 3 ? record[0] - 3 : 0, 7);
            writes.push_back({record[3], std::vector<uint8_t>(record.begin() + 4, record.begin() + 4 + count)});
        } else if (record[1] == 0xF3 && address >= 0x10) {
            unsigned const count = std::min<unsigned>(record[0] >= 2 ? record[0] - 2 : 0, 8);
            writes.push_back({record[2], std::vector<uint8_t>(record.begin() + 3, record.begin() + 3 + count)});
        }
    }
    return writes;
}

std::optional<std::vector<uint8_t>> BoxCommandInterpreter::Register(uint8_t address, uint8_t reg) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto module = m_registers.find(address);
    if (module == m_registers.end())
        return std::nullopt;
    auto found = module->second.find(reg);
    if (found == module->second.end())
        return std::nullopt;
    return found->second;
}

void BoxCommandInterpreter::SetRegister(uint8_t address, uint8_t reg, std::vector<uint8_t> bytes) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_layoutDirty = true;
    m_registers[address][reg] = std::move(bytes);
}

bool BoxCommandInterpreter::Running() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_running;
}

size_t BoxCommandInterpreter::RepliesSent() const { return m_sent->load(); }

void BoxCommandInterpreter::InjectError(uint8_t source, uint8_t code) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_injectedError = ErrorReply(source, code);
}

void BoxCommandInterpreter::QueueStale(std::vector<uint8_t> reply) {
    m_box->QueueIn(kReplyIn, InReply::Data(std::move(reply)));
}

void BoxCommandInterpreter::DelayReplies(unsigned delayMs, unsigned count) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_delayMs = delayMs;
    m_delayed = count;
}

bool BoxCommandInterpreter::AnyChannelEnabled() const {
    for (auto const& [address, registers] : m_registers) {
        if (address < 0x40)
            continue;
        auto active = registers.find(8);
        if (active != registers.end() &&
            std::any_of(active->second.begin(), active->second.end(), [](uint8_t b) { return b != 0; }))
            return true;
    }
    return false;
}

void BoxCommandInterpreter::Interpret(Record const& record, std::vector<std::vector<uint8_t>>& replies) {
    static std::atomic<uint64_t> order{0};
    m_log.push_back(record);
    m_logOrder.push_back(order.fetch_add(1));
    // Only what changes the registers or starts the conversion lays the stream out again: a
    // rebuilt layout starts with a new frame, and reads while the stream flows leave it whole.
    uint8_t const target = record[1];
    if (target < 0xF0) {
        auto module = m_registers.find(target);
        if (module == m_registers.end()) {
            m_pendingError = ErrorReply(kMaster, 2);
            return;
        }
        uint8_t const reg = record[3];
        if (record[2] == 0x03) {
            unsigned const count = std::min<unsigned>(record[0] >= 3 ? record[0] - 3 : 0, 7);
            std::vector<uint8_t> const value(record.begin() + 4, record.begin() + 4 + count);
            if (module->second[reg] != value)
                m_layoutDirty = true;
            module->second[reg] = value;
            if (auto logic = m_writeLogic.find(target); logic != m_writeLogic.end() && logic->second)
                logic->second(reg, value, module->second);
        } else if (record[2] == 0x04) {
            std::vector<uint8_t> reply = {0, 0x00, target, 0x04, reg};
            auto found = module->second.find(reg);
            if (found != module->second.end())
                reply.insert(reply.end(), found->second.begin(),
                             found->second.begin() + std::min<size_t>(found->second.size(), 59));
            reply[0] = static_cast<uint8_t>(reply.size() - 1);
            replies.push_back(std::move(reply));
        } else {
            m_pendingError = ErrorReply(kMaster, 2);
        }
        return;
    }
    switch (target) {
    case 0xF0: {
        std::vector<uint8_t> reply = record[0] == 2 ? std::vector<uint8_t>{4, 0x00, kMaster, 0xF0, record[2]}
                                                    : std::vector<uint8_t>{3, 0x00, kMaster, 0xF0};
        if (m_injectedError) {
            reply = *m_injectedError;
            m_injectedError.reset();
        } else if (m_pendingError) {
            reply = *m_pendingError;
        }
        m_pendingError.reset();
        replies.push_back(std::move(reply));
        break;
    }
    case 0xF2: m_running = false; break;
    case 0xF3: {
        unsigned const count = std::min<unsigned>(record[0] >= 2 ? record[0] - 2 : 0, 8);
        m_layoutDirty = true;
        for (auto& [address, registers] : m_registers)
            if (address >= 0x10)
                registers[record[2]].assign(record.begin() + 3, record.begin() + 3 + count);
        break;
    }
    case 0xF4:
        if (m_running)
            m_pendingError = ErrorReply(kMaster, 12);
        else if (!AnyChannelEnabled())
            m_pendingError = ErrorReply(kMaster, 22);
        else {
            m_running = m_started = true;
            m_layoutDirty = true;
            m_registers[0x00][0xF5] = m_powerOn.at(0x00).at(0xF5);
            m_startTime = std::chrono::steady_clock::now();
            m_wordsSinceStart = 0;
            m_wordsPerStart.push_back(0);
            // The sync words count the box's microframes from the frame counter at the start.
            m_syncFrame = m_frame;
            m_syncMicroframe = static_cast<uint64_t>(std::max(m_usbFrame, 0)) * 8;
        }
        break;
    case 0xF5:
        m_running = false;
        m_pendingError.reset();
        m_registers[0x00][0xF5] = m_powerOn.at(0x00).at(0xF5);
        break;
    default: m_pendingError = ErrorReply(kMaster, 2); break;
    }
}

void BoxCommandInterpreter::OnTransfer(std::vector<uint8_t> const& bytes) {
    std::vector<std::vector<uint8_t>> replies;
    // Read before the interpreter's lock: the box takes its own lock first when it fills the stream.
    int const usbFrame = m_box->FrameNumber();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_usbFrame = usbFrame;
        if (bytes.size() % 11 != 0) {
            replies.push_back(ErrorReply(kFx2, 13));
        } else {
            for (size_t at = 0; at < bytes.size(); at += 11) {
                Record record;
                std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), 11, record.begin());
                Interpret(record, replies);
            }
            // An error with no acknowledge request behind it in the transfer is answered at once.
            if (m_pendingError && replies.empty()) {
                replies.push_back(*m_pendingError);
                m_pendingError.reset();
            }
        }
    }
    for (std::vector<uint8_t>& reply : replies)
        Send(std::move(reply));
    bool started = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        started = m_started;
        m_started = false;
    }
    // The stream transfers that waited for the start get their frames now.
    if (started)
        m_box->PollSource(kStreamIn);
}

void BoxCommandInterpreter::Send(std::vector<uint8_t> reply) {
    unsigned delay = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_delayed > 0) {
            --m_delayed;
            delay = m_delayMs;
        }
    }
    if (delay == 0) {
        m_box->QueueIn(kReplyIn, InReply::Data(std::move(reply)));
        ++*m_sent;
        return;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_late.emplace_back([box = m_box, sent = m_sent, delay, reply = std::move(reply)]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        box->QueueIn(kReplyIn, InReply::Data(std::move(reply)));
        ++*sent;
    });
}

// ---- the stream ----

void BoxCommandInterpreter::EnableStream(bool enable) {
    if (enable)
        m_box->SetInSource(kStreamIn, [this](uint8_t* buffer, uint32_t wanted) { return FillStream(buffer, wanted); });
    else
        m_box->SetInSource(kStreamIn, nullptr);
}

bool BoxCommandInterpreter::SetChannelSignal(unsigned channel, ChannelSignal signal) {
    if (signal.kind == ChannelSignal::Kind::Pulses) {
        auto bad = [](double value) { return !std::isfinite(value) || value < 0; };
        wchar_t const* why = nullptr;
        if (signal.pulsesPerRevolution < 1)
            why = L"pulses per revolution must be 1 or more";
        else if (bad(signal.rpm) || bad(signal.rpmFrom))
            why = L"speeds must be finite and not negative";
        else if (bad(signal.runUpSeconds))
            why = L"the run-up must be finite and not negative";
        else if (!std::isfinite(signal.high) || !std::isfinite(signal.low))
            why = L"levels must be finite";
        if (why != nullptr) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"BoxCommandInterpreter::SetChannelSignal(): channel %u: %s\n", channel, why);
            return false;
        }
    }
    std::lock_guard<std::mutex> guard(m_lock);
    if (signal.kind == ChannelSignal::Kind::Sine)
        m_signals.erase(channel);
    else
        m_signals[channel] = std::move(signal);
    m_layoutDirty = true;
    return true;
}

bool BoxCommandInterpreter::PlayWavFile(unsigned channel, std::wstring const& path, unsigned fileChannel) {
    auto refuse = [&](wchar_t const* why) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"BoxCommandInterpreter::PlayWavFile(): '%s' %s\n",
                      path.c_str(), why);
        return false;
    };
    CAudioFile file;
    if (!file.OpenForPlayback(CString(path.c_str()), 0))
        return refuse(L"cannot be read as a WAV file");
    unsigned const bytes = file.BytesPerSample();
    bool const isFloat = file.IsFloatFormat() && bytes == 4;
    if (!file.IsUsableIntFormat() && !isFloat) {
        file.Close(false);
        return refuse(L"holds samples other than 16, 24 or 32-bit integers or 32-bit floats");
    }
    if (fileChannel >= file.NumChannels()) {
        file.Close(false);
        return refuse(L"has no such channel");
    }
    unsigned long const frames = std::min<unsigned long>(file.NumSamplesPerChannel(), kMaxWavFrames);
    if (file.NumSamplesPerChannel() > kMaxWavFrames)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"BoxCommandInterpreter::PlayWavFile(): '%s' holds %lu frames; the first %lu are played\n",
                      path.c_str(), static_cast<unsigned long>(file.NumSamplesPerChannel()), kMaxWavFrames);
    unsigned const frameBytes = bytes * file.NumChannels();
    ChannelSignal signal;
    signal.kind = ChannelSignal::Kind::Samples;
    signal.samples.reserve(frames);
    constexpr unsigned long kChunkFrames = 4096;
    std::vector<uint8_t> chunk(static_cast<size_t>(kChunkFrames) * frameBytes);
    while (signal.samples.size() < frames) {
        unsigned long const wanted = std::min<unsigned long>(kChunkFrames, frames - signal.samples.size());
        int const got = file.Read(reinterpret_cast<char*>(chunk.data()), static_cast<unsigned>(wanted * frameBytes));
        if (got <= 0)
            break;
        for (unsigned long f = 0; f < static_cast<unsigned long>(got) / frameBytes; ++f)
            signal.samples.push_back(
                LeftJustified(chunk.data() + f * frameBytes + fileChannel * bytes, bytes, isFloat));
    }
    file.Close(false);
    if (signal.samples.empty())
        return refuse(L"holds no samples");
    return SetChannelSignal(channel, std::move(signal));
}

void BoxCommandInterpreter::DropStreamWord() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_dropWord = true;
}

void BoxCommandInterpreter::ShortStreamTransfer(uint32_t words) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_shortWords = words;
}

void BoxCommandInterpreter::StallStream(bool stalled) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stalled = stalled;
    }
    if (!stalled)
        m_box->PollSource(kStreamIn);
}

void BoxCommandInterpreter::OverflowFifo() {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<uint8_t>& status = m_registers[0x00][0xF5];
    if (status.empty())
        status.push_back(0);
    status[0] |= 0x80;
}

void BoxCommandInterpreter::PowerOff() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_running = false;
    m_stalled = false;
    m_pendingError.reset();
    m_registers = m_powerOn;
    m_layoutDirty = true;
}

uint64_t BoxCommandInterpreter::StreamWords() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_streamWords;
}

std::vector<uint64_t> BoxCommandInterpreter::WordsPerStart() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_wordsPerStart;
}

uint32_t BoxCommandInterpreter::FrameWords() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_layoutDirty)
        BuildLayout();
    return static_cast<uint32_t>(m_layout.size()) + (m_syncWord ? 1u : 0u);
}

void BoxCommandInterpreter::PaceRealTime(bool paced) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_paced = paced;
    }
    if (!paced) {
        StopPacer();
        return;
    }
    if (m_pacer.joinable())
        return;
    m_pacing = true;
    m_pacer = std::thread([this] {
        while (m_pacing) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            bool converting = false;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                converting = m_running && m_paced && !m_stalled;
            }
            // Outside the interpreter's lock: the box takes its own lock first.
            if (converting)
                m_box->PollSource(kStreamIn);
        }
    });
}

void BoxCommandInterpreter::StopPacer() {
    m_pacing = false;
    if (m_pacer.joinable())
        m_pacer.join();
}

void BoxCommandInterpreter::BuildLayout() {
    auto byte = [&](uint8_t address, uint8_t reg) -> int {
        auto module = m_registers.find(address);
        if (module == m_registers.end())
            return 0;
        auto found = module->second.find(reg);
        return found != module->second.end() && !found->second.empty() ? found->second[0] : 0;
    };
    m_rateKhz = static_cast<unsigned>(std::max(1, byte(0x10, 10)));
    bool const syncAvailable = m_kind > 1 || (m_hostVersion > 8 && m_usbLogicVersion > 12);
    m_syncWord = (byte(0x00, 0xA1) & 1) != 0 && syncAvailable;
    std::vector<StreamSource> first;
    std::vector<StreamSource> second;
    unsigned analogNumber = 0;
    // Analog modules before speed modules, as their mux codes order them.
    for (bool analog : {true, false})
        for (auto const& [address, registers] : m_registers) {
            bool const isAnalog = address >= 0x40 && address <= 0x7F;
            bool const isSpeed = address >= 0x80 && address <= 0xCF;
            if ((analog && !isAnalog) || (!analog && !isSpeed))
                continue;
            int const active = byte(address, 8);
            if (active & 1)
                first.push_back({analog, analogNumber});
            if (active & 2)
                second.push_back({analog, analogNumber + 1});
            if (analog)
                analogNumber += 2;
        }
    m_layout = first;
    m_layout.insert(m_layout.end(), second.begin(), second.end());
    // sin(2 pi (n + 1) kHz k / rate) repeats after `rate` frames for every channel.
    m_period.resize(m_rateKhz);
    for (unsigned k = 0; k < m_rateKhz; ++k) {
        double const value = 0.5 * std::sin(2.0 * M_PI * k / m_rateKhz);
        m_period[k] = static_cast<int32_t>(std::llround(value * 2147483648.0));
    }
    m_layoutDirty = false;
    m_cycle.clear();
    m_cycleAt = 0;
    m_pendingWords.clear();
    m_pendingAt = 0;
    bool const periodic = !m_syncWord && std::all_of(m_layout.begin(), m_layout.end(), [&](StreamSource const& s) {
        return s.analog && m_signals.count(s.number) == 0;
    });
    if (periodic && !m_layout.empty())
        for (unsigned k = 0; k < m_rateKhz; ++k)
            Frame(k, m_cycle);
    // The cycle starts where the frames left off.
    if (!m_cycle.empty())
        m_cycleAt = static_cast<size_t>(m_frame % m_rateKhz) * m_layout.size();
}

void BoxCommandInterpreter::Frame(uint64_t frame, std::vector<int32_t>& words) const {
    if (m_syncWord)
        words.push_back(static_cast<int32_t>((m_syncMicroframe + (frame - m_syncFrame) * 8 / m_rateKhz) & 0x3FFF));
    for (StreamSource const& source : m_layout) {
        if (!source.analog) {
            words.push_back(static_cast<int32_t>(0xA0A00000u | (frame & 0xFF)));
            continue;
        }
        unsigned const n = source.number;
        int32_t sample = 0;
        auto const signal = m_signals.find(n);
        if (signal == m_signals.end()) {
            sample = m_period[((n + 1) * frame) % m_rateKhz];
        } else if (signal->second.kind == ChannelSignal::Kind::Noise) {
            double const u =
                static_cast<double>(SplitMix64(signal->second.seed * 0x9E3779B97F4A7C15ull + frame) >> 11) * 0x1p-53;
            sample = FullRangeWord(signal->second.amplitude * (2.0 * u - 1.0));
        } else if (signal->second.kind == ChannelSignal::Kind::Pulses) {
            ChannelSignal const& p = signal->second;
            double const fs = 1000.0 * m_rateKhz;
            double const k = static_cast<double>(frame);
            double const r = p.runUpSeconds * fs;
            double const q =
                k < r ? p.pulsesPerRevolution * (2 * p.rpmFrom * k * r + (p.rpm - p.rpmFrom) * k * k) / (60 * fs * r)
                      : p.pulsesPerRevolution * (2 * p.rpm * k - (p.rpm - p.rpmFrom) * r) / (60 * fs);
            sample = FullRangeWord(std::fmod(std::floor(q), 2.0) == 0 ? p.high : p.low);
        } else {
            sample = signal->second.samples[frame % signal->second.samples.size()];
        }
        uint32_t const address = ((n % 8) * 8) | ((n & 8) != 0 ? 128u : 0u);
        words.push_back(static_cast<int32_t>((static_cast<uint32_t>(sample) & ~0xB8u) | address));
    }
}

uint32_t BoxCommandInterpreter::FillStream(uint8_t* buffer, uint32_t wanted) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_running || m_stalled)
        return SimulatedBox::kNoData;
    if (m_layoutDirty)
        BuildLayout();
    uint32_t words = wanted / 4;
    if (m_shortWords)
        words = std::min(words, *m_shortWords);
    if (m_paced) {
        double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_startTime).count();
        uint64_t const frames = static_cast<uint64_t>(seconds * 1000.0 * m_rateKhz);
        uint64_t const due = frames * (m_layout.size() + (m_syncWord ? 1 : 0));
        if (words == 0 || due < m_wordsSinceStart + words)
            return SimulatedBox::kNoData;
    }
    m_shortWords.reset();
    if (!m_cycle.empty()) {
        if (m_dropWord) {
            m_dropWord = false;
            m_cycleAt = (m_cycleAt + 1) % m_cycle.size();
        }
        for (uint32_t i = 0; i < words;) {
            uint32_t const count = std::min<uint32_t>(words - i, static_cast<uint32_t>(m_cycle.size() - m_cycleAt));
            std::memcpy(buffer + 4 * i, m_cycle.data() + m_cycleAt, 4 * count);
            i += count;
            m_cycleAt = (m_cycleAt + count) % m_cycle.size();
        }
        m_frame = m_frame - m_frame % m_rateKhz + m_cycleAt / m_layout.size();
        m_streamWords += words;
        m_wordsSinceStart += words;
        if (!m_wordsPerStart.empty())
            m_wordsPerStart.back() += words;
        return words * 4;
    }
    for (uint32_t i = 0; i < words; ++i) {
        while (m_pendingAt >= m_pendingWords.size()) {
            m_pendingWords.clear();
            m_pendingAt = 0;
            Frame(m_frame++, m_pendingWords);
            if (m_pendingWords.empty())
                return SimulatedBox::kNoData;
        }
        if (m_dropWord) {
            m_dropWord = false;
            ++m_pendingAt;
            --i;
            continue;
        }
        int32_t const word = m_pendingWords[m_pendingAt++];
        std::memcpy(buffer + 4 * i, &word, 4);
    }
    m_streamWords += words;
    m_wordsSinceStart += words;
    if (!m_wordsPerStart.empty())
        m_wordsPerStart.back() += words;
    return words * 4;
}

}  // namespace boxsim
