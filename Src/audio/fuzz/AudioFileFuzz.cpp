// The WAV measurement file reader on any file. A file that opens is read to its end, written
// again with all its side records, and that copy reads back to the same records and samples;
// writing the copy once more gives the same bytes.
#include "audio/AudioFile.h"

#include "platform/core/CodePage.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Drains the file from its present position, so it has to be called right after opening. Reads may
// come back shorter than the block; only 0 ends the loop, and a negative result fails the check.
std::vector<char> FuzzAllSamples(CAudioFile& file) {
    std::vector<char> samples;
    char block[4096];
    for (;;) {
        int const got = file.Read(block, sizeof block);
        FUZZ_CHECK(got >= 0);
        if (got == 0)
            break;
        samples.insert(samples.end(), block, block + got);
    }
    // The bytes delivered must match the size the file states, and the position must then stand at
    // the end.
    FUZZ_CHECK(samples.size() == file.DataSize());
    FUZZ_CHECK(file.AtEndPosition());
    return samples;
}

// Everything of the file that a copy carries, as one text.
CString FuzzRecords(CAudioFile const& file) {
    // Every record goes into one text, so a single comparison covers them all and the order of the
    // lists counts too.
    CString out;
    out.AppendFormat(L"%u %u %u %u %u\n", unsigned(file.NumChannels()), file.Abtastrate(),
                     unsigned(file.BitsPerSample()), file.DataFormat(), file.OrigSrcBlocklen());
    for (int i = 0; i <= 18; ++i)
        out.AppendFormat(L"%d=%s\n", i, file.Metadata(i).GetString());
    for (unsigned i = 0; i < file.NumChannelProps(); ++i) {
        auto const& p = file.ChannelProps(i);
        out.AppendFormat(L"c %s %d %d %d %d %g %g %g %g %d %g %s\n", p.m_name.GetString(), p.m_signalId, p.m_signalType,
                         p.m_dataType, p.m_kind, double(p.m_calibFactor), double(p.m_logRef), double(p.m_scaleFactor),
                         double(p.m_dcOffset), p.m_pulsesPerRev, double(p.m_rangeValue), p.VyrChannelName());
    }
    for (auto const* cue : file.CuePointList())
        out.AppendFormat(L"q %u %d %d\n", cue->m_sample, cue->m_kind, cue->m_param);
    for (auto it = file.CueModeNames().begin(); it != file.CueModeNames().end(); ++it)
        out.AppendFormat(L"m %d %s\n", it->first, it->second.GetString());
    for (auto const* info : file.AppSigInfoList())
        out.AppendFormat(L"a %s %d %d %d %d\n", info->m_name.GetString(), info->m_id, info->m_attr[0], info->m_attr[1],
                         info->m_attr[2]);
    for (unsigned i = 0; i < file.NumCanDecoderInfos(); ++i) {
        auto const* info = file.CanDecoderInfo(i);
        out.AppendFormat(L"d %d %d %s %s\n", info->m_id, info->m_number, info->m_text1.GetString(),
                         info->m_xmlPath.GetString());
    }
    return out;
}

// Writes with the format and side records the object still holds from its own reading; only the
// samples come from outside. The object must have been closed after that reading.
void FuzzCopy(CAudioFile& from, std::vector<char> const& samples, CString const& path) {
    from.OpenForRecord(path);
    FUZZ_CHECK(from.WriteFormatHeader());
    FUZZ_CHECK(from.Write(samples.data(), samples.size()) == int(samples.size()));
    from.Close(false);
}

// Binary mode and the whole file, so header and record chunks are compared as well as samples.
std::string FuzzBytes(CString const& path) {
    std::ifstream in(platform::WideToUtf8(path.GetString()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024)
        return 0;
    CString const path(fuzz::WriteFile("input.wav", data, size).c_str());
    CString const first((fuzz::ScratchFolder() / "first.wav").c_str());
    CString const second((fuzz::ScratchFolder() / "second.wav").c_str());

    CAudioFile file;
    // Refusing the input is a valid outcome; the checks start with a file that opens.
    if (!file.OpenForPlayback(path, 0))
        return 0;
    std::vector<char> const samples = FuzzAllSamples(file);
    file.Close(false);
    // In WAV, 1 is integer PCM and 3 is IEEE float. Other formats are only read to their end, not
    // copied.
    if (file.DataFormat() != 1 && file.DataFormat() != 3)
        return 0;

    FuzzCopy(file, samples, first);
    CAudioFile copy;
    FUZZ_CHECK(copy.OpenForPlayback(first, 0));
    FUZZ_CHECK(FuzzAllSamples(copy) == samples);
    copy.Close(false);
    // The first copy is the reference from here on: the second copy is compared with its records
    // and then with its bytes. The object still answers for its records after Close.
    CString const records = FuzzRecords(copy);

    FuzzCopy(copy, samples, second);
    CAudioFile again;
    FUZZ_CHECK(again.OpenForPlayback(second, 0));
    FUZZ_CHECK(FuzzRecords(again) == records);
    again.Close(false);
    FUZZ_CHECK(FuzzBytes(first) == FuzzBytes(second));
    return 0;
}
