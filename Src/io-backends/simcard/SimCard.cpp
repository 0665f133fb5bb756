#include "io-backends/simcard/SimCard.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

namespace simcard {

namespace {

constexpr uint32_t kMagic = 0x434D4953;  // "SIMC"

char const* FamilyName(Family family) {
    switch (family) {
    case Family::AddiData: return "addidata";
    case Family::Apci1500: return "apci1500";
    case Family::Cifx: return "cifx";
    case Family::Cif: return "cif";
    }
    return "unknown";
}

// Only plain characters reach the name, so no namespace can point outside /dev/shm.
std::string Namespace() {
    char const* given = std::getenv("SONVARA_SIMCARD");
    std::string plain;
    for (char const* c = given != nullptr ? given : "default"; *c != 0 && plain.size() < 64; ++c)
        if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_' || *c == '-')
            plain += *c;
    return plain;
}

std::shared_ptr<Block> Map(int fd) {
    void* view = mmap(nullptr, sizeof(Block), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED)
        return nullptr;
    return std::shared_ptr<Block>(static_cast<Block*>(view), [](Block* block) { munmap(block, sizeof(Block)); });
}

// A segment is used only when it is the user's own, private and of the right size.
bool Trusted(int fd, std::string* reason) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || status.st_uid != geteuid() || (status.st_mode & 077) != 0 ||
        status.st_size != static_cast<off_t>(sizeof(Block))) {
        if (reason != nullptr)
            *reason = "segment is not the user's own private card";
        return false;
    }
    return true;
}

struct Failure {
    long result;
    int skip;
};

struct ProcessState {
    std::vector<std::string> log;
    std::multimap<std::string, Failure> failures;
    int badHandles = 0;
};

ProcessState& State() {
    static ProcessState state;
    return state;
}

void Store(std::atomic<uint8_t>* area, uint32_t offset, std::string const& bytes) {
    for (std::size_t i = 0; i < bytes.size() && offset + i < kAreaBytes; ++i)
        area[offset + i].store(static_cast<uint8_t>(bytes[i]), std::memory_order_relaxed);
}

std::string Load(std::atomic<uint8_t> const* area, uint32_t offset, uint32_t length) {
    std::string bytes;
    for (uint32_t i = 0; i < length && offset + i < kAreaBytes; ++i)
        bytes.push_back(static_cast<char>(area[offset + i].load(std::memory_order_relaxed)));
    return bytes;
}

}  // namespace

std::string SegmentName(Family family, int board) {
    if (board < 0 || board >= kBoards)
        return {};
    return "/sonvara-simcard-" + std::to_string(geteuid()) + "-" + Namespace() + "-" + FamilyName(family) + "-" +
           std::to_string(board);
}

Card::Card(std::shared_ptr<Block> block, std::string name, bool owner)
    : m_block(std::move(block)), m_name(std::move(name)), m_owner(owner) {}

// Only the one who plugged the card in takes it out again.
Card::~Card() {
    if (!m_owner)
        return;
    m_block->present.store(0);
    shm_unlink(m_name.c_str());
}

std::unique_ptr<Card> Card::Create(Family family, int board, uint32_t inputCount, uint32_t outputCount,
                                   std::string* reason) {
    std::string const name = SegmentName(family, board);
    if (name.empty()) {
        if (reason != nullptr)
            *reason = "board number outside 0 to 3";
        return nullptr;
    }
    // A segment left behind by a simulator that died is replaced, never reused.
    shm_unlink(name.c_str());
    int const fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (reason != nullptr)
            *reason = std::strerror(errno);
        return nullptr;
    }
    std::shared_ptr<Block> block;
    if (ftruncate(fd, sizeof(Block)) == 0 && Trusted(fd, reason))
        block = Map(fd);
    close(fd);
    if (!block) {
        shm_unlink(name.c_str());
        return nullptr;
    }
    block->magic = kMagic;
    block->inputCount = inputCount;
    block->outputCount = outputCount;
    block->present.store(1);
    return std::unique_ptr<Card>(new Card(std::move(block), name, true));
}

std::unique_ptr<Card> Card::Open(Family family, int board, std::string* reason) {
    std::shared_ptr<Block> block = detail::Attach(family, board, reason);
    if (!block)
        return nullptr;
    return std::unique_ptr<Card>(new Card(std::move(block), SegmentName(family, board), false));
}

void Card::SetInput(uint32_t offset, std::string const& bytes) { Store(m_block->input, offset, bytes); }
void Card::SetOutput(uint32_t offset, std::string const& bytes) { Store(m_block->output, offset, bytes); }
std::string Card::Input(uint32_t offset, uint32_t length) const { return Load(m_block->input, offset, length); }
std::string Card::Output(uint32_t offset, uint32_t length) const { return Load(m_block->output, offset, length); }

std::string Hex(std::string const& bytes) {
    static char const digits[] = "0123456789abcdef";
    std::string hex;
    for (char c : bytes) {
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

bool Unhex(std::string const& hex, std::string& bytes) {
    auto value = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    if (hex.size() % 2 != 0)
        return false;
    std::string decoded;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int const high = value(hex[i]);
        int const low = value(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        decoded.push_back(static_cast<char>(high * 16 + low));
    }
    bytes = std::move(decoded);
    return true;
}

std::vector<std::string> TakeLog() {
    std::vector<std::string> taken = std::move(State().log);
    State().log.clear();
    return taken;
}

void ClearLog() { State().log.clear(); }

void FailCall(std::string const& name, long result, int skip) { State().failures.emplace(name, Failure{result, skip}); }

void ClearFailures() {
    State().failures.clear();
    State().badHandles = 0;
}

int BadHandleCalls() { return State().badHandles; }

namespace detail {

void Log(std::string entry) { State().log.push_back(std::move(entry)); }

bool Failure(std::string const& name, long& result) {
    auto [first, last] = State().failures.equal_range(name);
    for (auto it = first; it != last; ++it) {
        if (it->second.skip > 0) {
            --it->second.skip;
            continue;
        }
        result = it->second.result;
        State().failures.erase(it);
        return true;
    }
    return false;
}

void CountBadHandle() { ++State().badHandles; }

std::shared_ptr<Block> Attach(Family family, int board, std::string* reason) {
    std::string const name = SegmentName(family, board);
    int const fd = name.empty() ? -1 : shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) {
        if (reason != nullptr)
            *reason = "no card plugged in";
        return nullptr;
    }
    std::shared_ptr<Block> block;
    if (Trusted(fd, reason))
        block = Map(fd);
    close(fd);
    if (block && (block->magic != kMagic || block->present.load() == 0)) {
        if (reason != nullptr)
            *reason = "no card plugged in";
        return nullptr;
    }
    return block;
}

}  // namespace detail

}  // namespace simcard
