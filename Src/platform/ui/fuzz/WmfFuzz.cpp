// Any bytes as Windows-metafile records: converted, and a picture that comes out drawn into a
// recording DC.

#include "platform/ui/Dc.h"
#include "platform/ui/EnhMetaFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;
    (void)offscreen;
    HENHMETAFILE picture = SetWinMetaFileBits(static_cast<UINT>(size), data, nullptr, nullptr);
    if (!picture)
        return 0;
    const RECT frame{0, 0, 100, 100};
    CMetaFileDC recording;
    if (recording.CreateEnhanced(nullptr, nullptr, &frame, nullptr)) {
        const RECT target{0, 0, 96, 96};
        PlayEnhMetaFile(recording.m_hDC, picture, &target);
        DeleteEnhMetaFile(recording.CloseEnhanced());
    }
    DeleteEnhMetaFile(picture);
    return 0;
}
