#pragma once
// What the tests of the library share: counting bytes, and a process of the other USB layer
// that holds a box mutex.

#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fenlinktest {

// n bytes from `first` in steps of 7 (mod 256).
inline std::vector<uint8_t> Bytes(size_t n, uint8_t first) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(first + i * 7);
    return bytes;
}

// Holds the serial's box mutex in a process of the other layer while it lives.
class Holder {
public:
    explicit Holder(std::string const& serial) {
        platform::testing::ChildProcess::Streams streams;
        streams.pipeInput = true;
        streams.pipeOutput = true;
        m_child = std::make_unique<platform::testing::ChildProcess>(
            std::vector<std::string>{platform::testing::BinPath(FENLINK_MUTEX_HOLDER), serial}, streams);
        m_answer = m_child->ReadLine();
    }
    // "held" or "refused".
    std::string const& Answer() const { return m_answer; }

private:
    std::unique_ptr<platform::testing::ChildProcess> m_child;
    std::string m_answer;
};

// True when another process could take the box now.
inline bool FreeForOthers(std::string const& serial) { return Holder(serial).Answer() == "held"; }

}  // namespace fenlinktest
