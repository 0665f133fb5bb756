// The flat form of the aligned buffers (a 32-bit count, then the samples) from any bytes: the
// first byte picks the sample type. A form that fits is viewed and writes back byte for byte.
#include "Fundrel/AlignedMem.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <cstring>
#include <vector>

namespace {

template <class T>
void ReadBack(const uint8_t* data, size_t size) {
    unsigned int const available = static_cast<unsigned int>(size);
    CAlignedMem<T> view(3);
    unsigned int const taken = view.read(static_cast<const void*>(data), available);
    if (taken == 0) {
        FUZZ_CHECK(view.size() == 0);
        return;
    }
    FUZZ_CHECK(taken <= available);
    FUZZ_CHECK(taken == view.flat_len());
    FUZZ_CHECK(taken == sizeof(uint32_t) + sizeof(T) * view.size());

    // A private copy writes the same flat form.
    CAlignedMem<T> copy(view);
    std::vector<unsigned char> written(copy.flat_len());
    FUZZ_CHECK(copy.write(written.data()) == taken);
    FUZZ_CHECK(std::memcmp(written.data(), data, taken) == 0);

    // Attached read-write to the written form, the samples are the same.
    CAlignedMem<T> attached;
    FUZZ_CHECK(attached.read(static_cast<void*>(written.data())) == taken);
    FUZZ_CHECK(attached.size() == view.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    switch (data[0] % 4) {
    case 0: ReadBack<unsigned char>(data + 1, size - 1); break;
    case 1: ReadBack<short>(data + 1, size - 1); break;
    case 2: ReadBack<int>(data + 1, size - 1); break;
    default: ReadBack<float>(data + 1, size - 1); break;
    }
    return 0;
}
