#pragma once
// Text, enhanced metafiles and named data on the clipboard, and text from it. Every failure is
// shown to the user with the system's error text; the functions then answer false.

#include "platform/core/CString.h"
#include "platform/ui/Clipboard.h"
#include "dialog-toolkit/FacettaExport.h"

using HENHMETAFILE = HENHMETAFILE__*;

namespace Clipboard {

// An empty text leaves the clipboard empty and succeeds.
FACETTA_EXPORT bool StringToClipboard(CString const& text);
// On success the clipboard owns the metafile.
FACETTA_EXPORT bool WmfToClipboard(HENHMETAFILE const metafile);
// The block goes under the registered format of that name; on failure it is freed.
FACETTA_EXPORT bool HandleToClipboard(wchar_t const* formatName, void* memory);
// False without a message when no block of `length` bytes can be had.
FACETTA_EXPORT bool DataToClipboard(wchar_t const* formatName, char const* data, unsigned length);
// Unicode text, else ANSI or OEM text converted with the ANSI code page; false (text unchanged)
// when no text is offered.
FACETTA_EXPORT bool StringFromClipboard(CString& text);

}  // namespace Clipboard
