#pragma once
// The points of a polygon as text, as the clipboard carries them: one line "x TAB y CR LF" per
// point ("%g"), the numbers with the decimal separator of the user's numeric locale. Only the
// calling thread switches locale while a text is written or read.

#include "platform/core/CString.h"
#include "limit-editor/KestrimEngineExport.h"

class CVisDataPolygon;

namespace polygon_text {

// The points in their order; an empty polygon gives an empty text. `localeName` names the numeric
// locale; empty: the user's (the environment's).
KESTRIMENGINE_EXPORT CString Write(const CVisDataPolygon& polygon, const char* localeName = "");
// Every non-empty line between line feeds gives one point ("%f TAB %f"; a value missing is 0),
// started afresh with room for 64 points. True when every line gave two finite numbers that
// fit a 4-byte float; the points are in the lines' order.
KESTRIMENGINE_EXPORT bool Read(const CString& text, CVisDataPolygon& polygon, const char* localeName = "");

// One number typed into a cell: the whole text, blanks around it aside, is one finite number
// in the numeric locale that fits a 4-byte float ("0,6" in a locale with a decimal point is
// refused, not read as 0). False leaves the value as it was.
KESTRIMENGINE_EXPORT bool ReadNumber(const CString& text, float& value, const char* localeName = "");

}  // namespace polygon_text
