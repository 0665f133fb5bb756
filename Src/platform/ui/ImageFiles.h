#pragma once
// Pictures from files: a bitmap in its stored size from a BMP (or any format the platform reads)
// file, as the system's image loader does with its load-from-file option.

#include "platform/ui/Gdi.h"
#include "platform/ui/PlatformUiExport.h"

// The file's picture as a 32-bit bitmap; null (with ERROR_FILE_NOT_FOUND or
// ERROR_INVALID_DATA) when the file is missing or is no picture. The caller deletes it.
PLATFORMUI_EXPORT HBITMAP LoadBitmapFromFile(LPCWSTR path);
