#pragma once
// Cells of the boxes' spreadsheet-HTML exports: escaped texts and the colours by measurement.

#include "archive/MessungReferenz.h"

#include "file-services/ExcelFileHelper.h"

#include "platform/core/CString.h"

// The text escaped for a cell.
inline CString HtmlZelltext(CString const& text) { return CExcelFileHelper::HtmlText(text.GetString()); }

// The verdict's cell colour by its code; null for a code without colour.
inline wchar_t const* ZellenBewertungsFarbe(int code) {
    switch (code) {
    case 1: return L"#00FF00";
    case 0: return L"#FF0000";
    case 3: return L"#FF00FF";
    default: return nullptr;
    }
}

// The background of a measurement's cells: focus before marked; null for neither.
inline wchar_t const* ZellenMessungsFarbe(CMessungReferenz const& messung) {
    if (messung.HatFokus())
        return L"#8080ff";
    if (messung.IstMarkiert())
        return L"#c0ffc0";
    return nullptr;
}
