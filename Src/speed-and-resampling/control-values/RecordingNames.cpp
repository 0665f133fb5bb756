/*
 * Turns recording settings into a file name, a path and a sample rate. RecordingFilePath() puts
 * the folder before the result of RecordingFileName(), which sends each text part through
 * RecordingPart() before the builder joins them.
 */
#include "speed-and-resampling/control-values/RecordingNames.h"

#include "module-framework/FileMachine.h"

#include "file-services/FileNames.h"

namespace varnock {

CString RecordingPart(CString part) {
    FileIO::SanitizeName(part);
    // An empty part stays empty; ".." becomes "--", and one other character is enough to keep the
    // part.
    bool onlyDots = !part.IsEmpty();
    for (int i = 0; i < part.GetLength() && onlyDots; ++i)
        onlyDots = part[i] == L'.';
    if (onlyDots)
        part = CString(L'-', part.GetLength());
    return part;
}

CString RecordingFileName(SRecordSettings const& s) {
    CString const extension = L".wav";
    FileIO::CFileNameBuilder builder(s.nameParts, extension, RecordingPart(s.baseName), RecordingPart(s.testBench),
                                     RecordingPart(s.baseType), RecordingPart(s.type), RecordingPart(s.serial),
                                     RecordingPart(s.spare1), RecordingPart(s.spare2), s.counter, s.maxFiles);
    builder.timestamp(RecordingPart(s.timeStamp));
    builder.process();
    CString name = builder.name();
    FileIO::SanitizeName(name);
    return name;
}

CString RecordingFilePath(SRecordSettings const& s) {
    if (s.folder.IsEmpty())
        return CString();
    CString path = s.folder;
    // The empty folder has been turned away above, so the last character exists.
    if (path[path.GetLength() - 1] != L'/' && path[path.GetLength() - 1] != L'\\')
        path += L'/';
    return path + RecordingFileName(s);
}

unsigned RecordingDownsampling(SRecordSettings const& s) { return s.downsampling == 0 ? 1u : s.downsampling; }

unsigned RecordingRate(float spacing, unsigned downsampling) {
    // Written as a negation so that NaN is refused too.
    if (!(spacing > 0.0f) || downsampling == 0)
        return 0;
    // Adding 0.5 rounds to the nearest: spacing 0.001 with downsampling 6 gives 166.67, so 167.
    return static_cast<unsigned>(1.0f / (spacing * static_cast<float>(downsampling)) + 0.5f);
}

}  // namespace varnock
