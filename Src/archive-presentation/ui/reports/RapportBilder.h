#pragma once
// The twelve 12 x 12 pictures of report commands (bitmap 171, white as mask) that the report
// editor and the command assistant show beside each row: 0 a presentation command, 1 data,
// 2 layouts, 3 graphic modules, 4 list, 5 archive, 6 comment or output, 7 show, 8 call,
// 9 condition, 10 definition, 11 return. And the report editors' texts of this library.

#include "platform/core/CString.h"
#include "platform/ui/ImageList.h"

namespace rapportbilder {

constexpr UINT kBitmapId = 171;
constexpr int kGroesse = 12;
constexpr int kAnzahl = 12;

// Fills the list from bitmap 171 of the library, on the window colour.
void Laden(CImageList& liste);
// A text of this library's string table in the thread's language.
CString UiText(UINT id);

}  // namespace rapportbilder
