#pragma once
// The handles a simulated interface gave out: each names one board's mapped segment. A handle
// that was never given or was taken back is counted as a bad call.

#include "io-backends/simcard/SimCard.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace simcard::internal {

struct OpenBoard {
    int board = 0;
    std::shared_ptr<Block> block;
};

class Handles {
public:
    explicit Handles(uintptr_t first) : m_next(first) {}
    uintptr_t Add(int board, std::shared_ptr<Block> block) {
        uintptr_t const handle = m_next++;
        m_open[handle] = OpenBoard{board, std::move(block)};
        return handle;
    }
    OpenBoard* Find(uintptr_t handle) {
        auto const found = m_open.find(handle);
        if (found == m_open.end()) {
            detail::CountBadHandle();
            return nullptr;
        }
        return &found->second;
    }
    bool Remove(uintptr_t handle) {
        if (m_open.erase(handle) == 0) {
            detail::CountBadHandle();
            return false;
        }
        return true;
    }
    // The open handle of a board, 0 when none.
    uintptr_t OfBoard(int board) const {
        for (auto const& [handle, open] : m_open)
            if (open.board == board)
                return handle;
        return 0;
    }

private:
    uintptr_t m_next;
    std::map<uintptr_t, OpenBoard> m_open;
};

// One log line "Name(arguments)=result".
template <class... Args>
std::string Entry(char const* name, char const* format, Args... args) {
    char text[160];
    std::snprintf(text, sizeof text, format, args...);
    return std::string(name) + "(" + text + ")";
}

inline long Logged(std::string entry, long result) {
    detail::Log(entry + "=" + std::to_string(result));
    return result;
}

}  // namespace simcard::internal
