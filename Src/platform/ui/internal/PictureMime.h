#pragma once
// What other programs receive of pictures put on the clipboard. Internal to platform/ui.

#include "platform/ui/Clipboard.h"

class QMimeData;

namespace platform::ui {

// A picture (CF_ENHMETAFILE) as SVG and PNG; a block under the format "PNG" as a PNG image.
// Other formats add nothing.
void AddPictureMime(QMimeData* mime, UINT format, HANDLE data);
// The clipboard's end of a picture it owns.
void DeleteClipboardPicture(HANDLE data);

}  // namespace platform::ui
