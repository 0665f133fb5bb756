#pragma once
// The simulated cards behind our vendor interfaces: one POSIX shared-memory segment per card
// family and board number 0 to 3, readable and writable by a second process (the PLC
// simulator). A board exists while its segment exists ("plugged in" by Card::Create). The
// segment is made with mode 0600 in a name that carries the user's id, and a segment owned by
// anyone else is refused. The calls of the interfaces are logged in this process, and any call
// can be made to fail by name. Main thread only, except that the bytes of a segment may change
// under the caller at any time (another process).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "io-backends/simcard/IoSimCardExport.h"

namespace simcard {

enum class Family {
    AddiData,
    Apci1500,
    Cifx,
    Cif
};

constexpr int kBoards = 4;
// Bytes of each of a card's two areas.
constexpr uint32_t kAreaBytes = 4096;

// What a card's segment holds. The counts are what the interfaces report: the ADDI-DATA numbers
// of digital inputs and outputs, the sizes of a fieldbus card's input and output areas.
struct Block {
    uint32_t magic;
    uint32_t inputCount;
    uint32_t outputCount;
    uint32_t baseAddress;
    uint32_t irq;
    uint32_t slot;
    std::atomic<uint32_t> present;
    std::atomic<int32_t> hostState;
    std::atomic<uint32_t> outputFunction;
    // Counts the exchanges that wrote the output area, for waiting on the next one.
    std::atomic<uint32_t> outputWrites;
    std::atomic<uint8_t> input[kAreaBytes];
    std::atomic<uint8_t> output[kAreaBytes];
};

// The segment's name: family, board, user id and the namespace from SONVARA_SIMCARD (so tests
// and simulator runs do not meet each other's cards); empty for a board outside 0 to 3.
IOSIMCARD_EXPORT std::string SegmentName(Family family, int board);

class IOSIMCARD_EXPORT Card {
public:
    // Plugs a card in: makes the segment (or takes over a stale one of the same user), present,
    // counts given; the creator removes it again when it goes. Null with a reason on failure.
    static std::unique_ptr<Card> Create(Family family, int board, uint32_t inputCount, uint32_t outputCount,
                                        std::string* reason = nullptr);
    // A card somebody else plugged in; null when there is none (or it is not the user's own).
    static std::unique_ptr<Card> Open(Family family, int board, std::string* reason = nullptr);
    ~Card();
    Card(Card const&) = delete;
    Card& operator=(Card const&) = delete;

    Block& block() { return *m_block; }
    void SetInput(uint32_t offset, std::string const& bytes);
    std::string Input(uint32_t offset, uint32_t length) const;
    std::string Output(uint32_t offset, uint32_t length) const;
    void SetOutput(uint32_t offset, std::string const& bytes);

private:
    Card(std::shared_ptr<Block> block, std::string name, bool owner);
    std::shared_ptr<Block> m_block;
    std::string m_name;
    bool m_owner;
};

// Bytes as lower-case hex digits, two a byte, and back; Unhex is false for anything else.
IOSIMCARD_EXPORT std::string Hex(std::string const& bytes);
IOSIMCARD_EXPORT bool Unhex(std::string const& hex, std::string& bytes);

// ---- The interfaces' side, in this process ----

// Every call of an interface as "Name(arguments)=result", oldest first.
IOSIMCARD_EXPORT std::vector<std::string> TakeLog();
IOSIMCARD_EXPORT void ClearLog();
// The call's n-th next use (n = skip + 1) returns `result` instead of doing its work.
IOSIMCARD_EXPORT void FailCall(std::string const& name, long result, int skip = 0);
IOSIMCARD_EXPORT void ClearFailures();
// Calls that came with a handle the interface never gave out, or had taken back.
IOSIMCARD_EXPORT int BadHandleCalls();

namespace detail {
IOSIMCARD_EXPORT void Log(std::string entry);
// The injected result for this use of the call, if any.
IOSIMCARD_EXPORT bool Failure(std::string const& name, long& result);
IOSIMCARD_EXPORT void CountBadHandle();
// The board's segment mapped for an open handle; null while no card is plugged in there.
IOSIMCARD_EXPORT std::shared_ptr<Block> Attach(Family family, int board, std::string* reason = nullptr);
}  // namespace detail

}  // namespace simcard
