// The records' reader over raw bytes (a wagon or a file image): the first byte picks the record,
// the rest is its image. What a record takes must lie inside the image, and the record written
// and read again gives the same bytes.
#include "Sibrant/Clavis.h"
#include "Sibrant/Description.h"
#include "Sibrant/DzPulsListe.h"
#include "Sibrant/FueGroeHop.h"
#include "Sibrant/MeasuringUnit.h"
#include "Sibrant/RecordBytes.h"
#include "Sibrant/ResampInfo.h"
#include "Sibrant/ScalarResult.h"
#include "Sibrant/SetPoint.h"
#include "Sibrant/Signal.h"
#include "Sibrant/Signalieee32.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <vector>

namespace {

template <class Record>
void Check(const uint8_t* image, size_t size) {
    Record record;
    int const taken = ReadBounded(record, image, size);
    if (taken < 0)
        return;
    FUZZ_CHECK(static_cast<size_t>(taken) <= size);
    FUZZ_CHECK(record.length() == static_cast<unsigned int>(taken));
    std::vector<uint8_t> written(record.length());
    FUZZ_CHECK(record.write(written.data()) == taken);
    // Pad bytes are written as zero and flags as 0 or 1: what was written reads and writes
    // again to the same bytes.
    Record again;
    FUZZ_CHECK(ReadBounded(again, written.data(), written.size()) == taken);
    std::vector<uint8_t> rewritten(again.length());
    FUZZ_CHECK(again.write(rewritten.data()) == taken);
    FUZZ_CHECK(rewritten == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The image in a buffer of exactly its size, so a read past its end shows.
    std::vector<uint8_t> const image(data + 1, data + size);
    switch (data[0] % 13) {
    case 0: Check<CClavisPODOwner>(image.data(), image.size()); break;
    case 1: Check<CDescription>(image.data(), image.size()); break;
    case 2: Check<CDzPulsListe>(image.data(), image.size()); break;
    case 3: Check<CFueGroeHopListe>(image.data(), image.size()); break;
    case 4: Check<CMeasuringResultScalar>(image.data(), image.size()); break;
    case 5: Check<CMeasuringResultScalarTarget>(image.data(), image.size()); break;
    case 6: Check<CMeasuringUnit>(image.data(), image.size()); break;
    case 7: Check<CResampInfo>(image.data(), image.size()); break;
    case 8: Check<CSetPoint>(image.data(), image.size()); break;
    case 9: Check<CTypedSignal<short>>(image.data(), image.size()); break;
    case 10: Check<CTypedSignal<int>>(image.data(), image.size()); break;
    case 11: Check<CTypedSignal<uint32_t>>(image.data(), image.size()); break;
    default: Check<CSignalieee32>(image.data(), image.size()); break;
    }
    return 0;
}
