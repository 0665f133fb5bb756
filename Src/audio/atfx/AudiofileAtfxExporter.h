#pragma once
// The ATFX description of a saved wave recording: an ATFX file beside the WAV file (same
// folder and base name, extension ".atfx") whose columns point into the WAV data, each normal
// channel with its offset, stride, sample type and scaling to the physical value, so that ASAM
// ODS tools read the recording without a copy. Optionally the CAN frames of a second binary
// file, one measurement per bus. Runs on the caller's thread.

#include "platform/core/CString.h"
#include "platform/core/Time.h"

#include <cstdint>
#include <vector>
#include "audio/SondrelExport.h"

class CAudioFile;

namespace AsamAtf {
class CAtfx;
}

// The frames of one CAN bus in the frame file; every number little-endian. Offsets in bytes.
struct SCanFrameBlock {
    uint32_t busIndex = 0;  // zero-based; the file names it busIndex + 1
    uint32_t frameCount = 0;
    uint32_t timeOffset = 0;    // frameCount doubles, the frame times in seconds
    uint32_t idOffset = 0;      // frameCount int32, the message identifiers
    uint32_t lengthOffset = 0;  // frameCount int32, the payload bytes of each frame
    uint32_t payloadSize = 0;   // all payload bytes
    uint32_t payloadOffset = 0;
};

// The frame file's name is written unchanged into the ATFX file (a name without folder is read
// beside it); it is never opened here.
class SONDREL_EXPORT CCanFrameBlockList {
public:
    explicit CCanFrameBlockList(CString blobFileName);

    std::vector<SCanFrameBlock> blocks;
    CString blobFileName;
};

class SONDREL_EXPORT CAudiofileAtfxExporter {
public:
    // Empty texts give the project "Brenlo-Asam" and the test "FullRun".
    CAudiofileAtfxExporter(CString const& testBench, CString const& subject);

    // From the file's time stamp to that plus its whole seconds. True when the ATFX file was
    // written; a refused file or a failed write is one line on the output window.
    bool Export(CAudioFile const& file, CCanFrameBlockList const* canFrames);
    bool ExportSpan(CAudioFile const& file, CTime begin, CTime end, CCanFrameBlockList const* canFrames);

    void AddAudioChannels(AsamAtf::CAtfx& writer, CAudioFile const& file) const;
    void AddTimeChannel(AsamAtf::CAtfx& writer, CAudioFile const& file) const;
    void AddAudioChannel(AsamAtf::CAtfx& writer, CAudioFile const& file, unsigned channel) const;
    void AddCanFrameChannels(AsamAtf::CAtfx& writer, SCanFrameBlock const& block, CString const& frameFileName) const;

    // The quantity of a unit without prefix; "unknown" for a unit the table lacks.
    static CString QuantityNameForUnit(CString const& unit);

    CString projectName;
    CString testName;

private:
    // Empty when the file can be described; otherwise why not.
    static CString Refusal(CAudioFile const& file, CCanFrameBlockList const* canFrames);
};
