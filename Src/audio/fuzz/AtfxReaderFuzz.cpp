// The ATFX reader on any bytes. A file it reads gives the same description when it is read
// again, by the same reader and by a new one; a file it refuses leaves a second read refusing too.
#include "audio/atfx/AsamReader.h"

#include "platform/core/fuzz/FuzzSupport.h"

namespace {

// Everything of the description, floats by their bits.
CString FuzzDescription(AsamAtf::CAsamReader::CMeasurementDescription const& description) {
    CString out;
    out.AppendFormat(L"%lld\n", static_cast<long long>(description.begin));
    for (auto const& q : description.quantities) {
        out.AppendFormat(L"%s|%d|%s|%u|%u|%u|%u|%u|%s|%u|%a|%u|%d|", q.name.GetString(), q.sequenceRepresentation,
                         q.fileName.GetString(), q.startOffset, q.blockSize, q.kind, q.length, q.valueType,
                         q.unit.prefixunit().GetString(), q.unit.unit(), double(q.unit.logref()), q.unit.flags(),
                         q.independentQuantity);
        FUZZ_CHECK(q.independentQuantity >= -1 && q.independentQuantity < int(description.quantities.size()));
        for (double value : q.values)
            out.AppendFormat(L"%a ", value);
        out += L"\n";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024)
        return 0;
    CString const path(fuzz::WriteFile("input.atfx", data, size).c_str());
    AsamAtf::CAsamReader reader;
    bool const read = reader.read(path);
    CString const first = read ? FuzzDescription(reader.data()) : CString();
    FUZZ_CHECK(reader.read(path) == read);
    AsamAtf::CAsamReader fresh;
    FUZZ_CHECK(fresh.read(path) == read);
    if (read) {
        FUZZ_CHECK(FuzzDescription(reader.data()) == first);
        FUZZ_CHECK(FuzzDescription(fresh.data()) == first);
    }
    return 0;
}
