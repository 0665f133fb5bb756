#pragma once
// Cells of the boxes' fixed-width text tables.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

// Appends the text left-aligned in at least `breite` characters (printf's "%-*s").
PELLION_EXPORT void TextzelleAnfuegen(CString& zeile, CString const& text, int breite);
