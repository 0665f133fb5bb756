// The train reader over raw bytes. What it takes must fit in the bytes, and the train written
// again is those bytes, with the header's total set to what was taken.
#include "Runcible/Train.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader views the bytes in place, so it gets a copy it may point into.
    std::vector<unsigned char> bytes(data, data + size);
    CTrain train;
    unsigned int const taken = train.read(bytes.data(), static_cast<unsigned int>(bytes.size()));
    if (taken == 0) {
        FUZZ_CHECK(train.empty());
        return 0;
    }
    FUZZ_CHECK(taken >= CTrain::headlen && taken <= bytes.size());
    FUZZ_CHECK(train.len() == taken);
    for (CTrain::SWagon const& wagon : train) {
        FUZZ_CHECK(wagon.len >= CTrain::headlen);
        FUZZ_CHECK(wagon.data >= bytes.data() + 2 * CTrain::headlen);
        FUZZ_CHECK(wagon.data + (wagon.len - CTrain::headlen) <= bytes.data() + taken);
    }

    std::vector<unsigned char> written(train.len());
    FUZZ_CHECK(train.write(written.data()) == taken);
    FUZZ_CHECK(std::memcmp(written.data(), bytes.data(), 4) == 0);
    FUZZ_CHECK(written[4] == (taken & 0xFF) && written[5] == ((taken >> 8) & 0xFF) &&
               written[6] == ((taken >> 16) & 0xFF) && written[7] == (taken >> 24));
    FUZZ_CHECK(std::memcmp(written.data() + 8, bytes.data() + 8, taken - 8) == 0);

    CTrain again;
    FUZZ_CHECK(again.read(written.data(), static_cast<unsigned int>(written.size())) == taken);
    FUZZ_CHECK(again.count() == train.count());
    return 0;
}
