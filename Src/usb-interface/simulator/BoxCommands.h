#pragma once
// The command interpreter of a simulated box on endpoint 1: every transfer to 0x01 is cut into
// 11-byte records (a length that is not a multiple of 11 gets error reply 13), module reads and
// writes act on a register file per address, 0xF3 writes every plug-in module, acknowledge
// requests are answered with or without their number, 0xF2, 0xF4 and 0xF5 stop, start and reset
// the conversion, and the replies go out in order on 0x81. The box's own error replies (2 for an
// unknown address, 12 for a start while running, 22 for a start without enabled channels) and
// injected ones take the place of the acknowledge that follows the failed record. Stale replies
// can be put ahead and replies held back (late). Every record is logged, and the writes that
// reached each module can be listed. Plug-in modules carry the registers of their family:
// analog-family modules (0x40 to 0x7F) their active bits, range block, firmware records and,
// for S/PDIF (type 3) and SPORX (type 4), the receiver status and identification; speed
// modules (0x80 to 0xCF) their hardware code in the firmware record.

#include "usb-interface/simulator/SimulatedBus.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include "usb-interface/BoxSimulatorExport.h"

namespace boxsim {

using Record = std::array<uint8_t, 11>;

// A register write as a module saw it.
struct BOXSIMULATOR_EXPORT Write {
    uint8_t reg = 0;
    std::vector<uint8_t> values;
    bool operator==(Write const&) const = default;
};
using RegisterFile = std::map<uint8_t, std::map<uint8_t, std::vector<uint8_t>>>;

struct BOXSIMULATOR_EXPORT BoxDescription {
    struct Module {
        uint8_t address = 0;
        uint8_t moduleClass = 0;
        uint8_t type = 0;  // analog family: the module type; speed: the hardware code
        uint8_t version = 0;
        // The logic firmware record (register 0xB1) when not 0.
        uint8_t logicVersion = 0;
        // Digital audio modules: registers 203, 205 and 206.
        uint8_t receiver = 1;
        std::vector<uint8_t> status = {0x00, 0x01, 0x2C, 0x00, 0x0A};
        std::vector<uint8_t> identification = {0x03, 0x01, 0x02, 0x03, 0x04};
    };
    int kind = 2;  // 1 to 4
    uint8_t hostVersion = 9;
    uint8_t masterVersion = 7;
    uint8_t powerVersion = 5;
    uint8_t usbLogicVersion = 13;
    std::vector<Module> modules;

    // Host, master and power identification, the address list and each module's class, type
    // and firmware record.
    RegisterFile Registers() const;
};

class BOXSIMULATOR_EXPORT BoxCommandInterpreter {
public:
    BoxCommandInterpreter(std::shared_ptr<SimulatedBox> box, BoxDescription const& description);
    ~BoxCommandInterpreter();
    BoxCommandInterpreter(BoxCommandInterpreter const&) = delete;
    BoxCommandInterpreter& operator=(BoxCommandInterpreter const&) = delete;

    // Every record in order, as it came.
    std::vector<Record> Log() const;
    // For each record of the log, its place in the order of the records of all boxes of the
    // process (so that the logs of two boxes can be merged).
    std::vector<uint64_t> LogOrder() const;
    void ClearLog();
    // The writes that reached the module at `address`, in order: its own and those to all
    // modules.
    std::vector<Write> Writes(uint8_t address) const;
    std::optional<std::vector<uint8_t>> Register(uint8_t address, uint8_t reg) const;
    void SetRegister(uint8_t address, uint8_t reg, std::vector<uint8_t> bytes);
    bool Running() const;
    // Replies that went out on 0x81 (late ones once they went).
    size_t RepliesSent() const;

    // What a module's controller does on a register write beyond storing it (a boot loader):
    // called under the interpreter's lock after each write to `address` with its registers.
    using WriteLogic = std::function<void(uint8_t reg, std::vector<uint8_t> const& values,
                                          std::map<uint8_t, std::vector<uint8_t>>& registers)>;
    void SetWriteLogic(uint8_t address, WriteLogic logic);

    // The next acknowledge request is answered by this error reply from the master.
    void InjectError(uint8_t source, uint8_t code);
    // A reply that belongs to nothing goes out now, ahead of the next one.
    void QueueStale(std::vector<uint8_t> reply);
    // The next `count` replies go out only after `delayMs`.
    void DelayReplies(unsigned delayMs, unsigned count = 1);

    // While converting, every transfer on 0x86 is filled at once with whole words of frames (as
    // fast as read): the sync word when register 0xA1 of the host asks and the box can (the box's
    // microframe at the frame: from the frame counter at the start, on at the clock), then the
    // active sources by descending mux code (first analog channels by slot, first speed sets,
    // second analog channels, second speed sets). Analog channel n of the box carries a sine of
    // (n + 1) kHz and amplitude 0.5 at the clock of register 10, scaled to 2^31, with its stream
    // address in bits 3, 4, 5 and 7; a speed set carries a fixed pair of edge words.
    void EnableStream(bool enable);
    // What analog channel `channel` of the box (its running number) carries instead of its sine:
    // uniform noise, pulses per revolution or recorded samples. Noise of amplitude a and seed s
    // gives in frame k the word round(a (2u - 1) 2^31), u the top 53 bits of
    // splitmix64(s * 0x9E3779B97F4A7C15 + k) over 2^53. Pulses: `pulsesPerRevolution` N pulses
    // per revolution of a shaft turning at `rpm`; with a run-up of R = runUpSeconds * fs frames
    // (fs the box's clock) its speed rises or falls linearly from `rpmFrom` at frame 0 to `rpm`
    // at frame R and stays there. Frame k is `high` when floor(q) is even, else `low` (levels of
    // full range 1), for q = 2 N * revolutions(k) computed as
    //   N (2 rpmFrom k R + (rpm - rpmFrom) k^2) / (60 fs R)   while k < R,
    //   N (2 rpm k - (rpm - rpmFrom) R) / (60 fs)               from R on;
    // a pulse starts at each even q, is half a pulse period long and the first starts at frame
    // 0. Samples are played one per frame at the box's clock, from the first again after the
    // last. Either way the channel's stream address replaces bits 3, 4, 5 and 7.
    struct ChannelSignal {
        enum class Kind {
            Sine,
            Noise,
            Pulses,
            Samples
        };
        Kind kind = Kind::Sine;
        double amplitude = 0.5;
        uint64_t seed = 1;
        int pulsesPerRevolution = 60;
        double rpm = 1000;
        double rpmFrom = 0;
        double runUpSeconds = 0;
        double high = 0.5;
        double low = -0.5;
        std::vector<int32_t> samples;
    };
    // False, with a message and nothing changed, for pulses of N < 1, a speed or run-up that is
    // negative or not finite, or levels that are not finite.
    bool SetChannelSignal(unsigned channel, ChannelSignal signal);
    // Channel `channel` plays channel `fileChannel` of a WAV file of 16, 24 or 32-bit integers or
    // 32-bit floats, each sample left-justified to 32 bits (floats times 2^31, clipped), at most
    // kMaxWavFrames of them (a longer file is reported and cut; 2^23 frames: 174 s at 48 kHz).
    // False, with a message and nothing changed, when the file cannot be read, has another
    // format or no such channel.
    static constexpr unsigned long kMaxWavFrames = 1ul << 23;
    bool PlayWavFile(unsigned channel, std::wstring const& path, unsigned fileChannel = 0);
    // The next stream word is left out (the stream slips by one word).
    void DropStreamWord();
    // The next stream transfer carries only `words` words (when fewer than asked for).
    void ShortStreamTransfer(uint32_t words);
    // While stalled the box sends no stream data: the transfers on 0x86 wait. Released, the
    // waiting transfers are filled again.
    void StallStream(bool stalled);
    // The ADC FIFO overflowed: the host's status register 0xF5 shows bit 0x80 until a start
    // (0xF4) or the reset command (0xF5) empties the FIFO.
    void OverflowFifo();
    // The box loses its power (unplugged): it stops converting, its registers are those of its
    // description again and its stream is no longer stalled.
    void PowerOff();
    // Stream words sent.
    uint64_t StreamWords() const;
    // Words of a stream frame: one per active source, and the sync word when there is one.
    uint32_t FrameWords();
    // Stream words sent since each start, one count per start.
    std::vector<uint64_t> WordsPerStart() const;
    // Paced, a converting box streams no faster than its clock, as its FIFO fills: a transfer
    // is filled once all its words are due (the frames due: the time since the start times the
    // clock), and a thread offers the waiting transfers again every millisecond.
    void PaceRealTime(bool paced);

private:
    void OnTransfer(std::vector<uint8_t> const& bytes);
    // Under the lock; the replies of one record.
    void Interpret(Record const& record, std::vector<std::vector<uint8_t>>& replies);
    void Send(std::vector<uint8_t> reply);
    bool AnyChannelEnabled() const;
    uint32_t FillStream(uint8_t* buffer, uint32_t wanted);
    // Under the lock: the frame layout from the registers, then the words of frame `frame`.
    void BuildLayout();
    void Frame(uint64_t frame, std::vector<int32_t>& words) const;

    std::shared_ptr<SimulatedBox> m_box;
    mutable std::mutex m_lock;
    RegisterFile const m_powerOn;
    RegisterFile m_registers;
    std::vector<Record> m_log;
    std::vector<uint64_t> m_logOrder;
    bool m_running = false;
    std::optional<std::vector<uint8_t>> m_pendingError;
    std::optional<std::vector<uint8_t>> m_injectedError;
    unsigned m_delayMs = 0;
    unsigned m_delayed = 0;
    std::shared_ptr<std::atomic<size_t>> m_sent = std::make_shared<std::atomic<size_t>>(0);
    std::vector<std::thread> m_late;
    void StopPacer();
    bool m_paced = false;
    std::chrono::steady_clock::time_point m_startTime;
    uint64_t m_wordsSinceStart = 0;
    std::vector<uint64_t> m_wordsPerStart;
    std::atomic<bool> m_pacing{false};
    std::thread m_pacer;
    int m_kind = 2;
    uint8_t m_hostVersion = 9;
    uint8_t m_usbLogicVersion = 13;
    uint64_t m_frame = 0;
    // The USB frame counter at the last transfer; the frame and microframe at the stream's start.
    int m_usbFrame = 0;
    uint64_t m_syncFrame = 0;
    uint64_t m_syncMicroframe = 0;
    std::vector<int32_t> m_pendingWords;
    size_t m_pendingAt = 0;
    bool m_dropWord = false;
    std::optional<uint32_t> m_shortWords;
    bool m_stalled = false;
    uint64_t m_streamWords = 0;
    bool m_started = false;
    // The stream layout, rebuilt after any write: sync word, sources in stream order, one
    // period of the sine per channel at the clock.
    struct StreamSource {
        bool analog = true;
        unsigned number = 0;
    };
    bool m_layoutDirty = true;
    bool m_syncWord = false;
    unsigned m_rateKhz = 1;
    std::vector<StreamSource> m_layout;
    std::map<unsigned, ChannelSignal> m_signals;
    std::map<uint8_t, WriteLogic> m_writeLogic;
    std::vector<int32_t> m_period;
    // Without sync and speed words the stream repeats after `rate` frames: those words, and
    // where the next word comes from.
    std::vector<int32_t> m_cycle;
    size_t m_cycleAt = 0;
};

}  // namespace boxsim
