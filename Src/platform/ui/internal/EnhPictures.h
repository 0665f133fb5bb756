#pragma once
// Pictures made inside platform/ui: registered as enhanced metafiles. Internal to platform/ui.

#include "platform/ui/EnhMetaFile.h"

#include <QPicture>
#include <QSize>

namespace platform::ui {

// The recorded picture with its frame in pixels as a handle the caller owns.
HENHMETAFILE RegisterEnhMetaFile(const QPicture& picture, QSize frame);

}  // namespace platform::ui
