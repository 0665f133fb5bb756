#pragma once
// A whole document from the RTF builder (header, headlines, values, a result, footer), for the
// builder's tests and the rich-text view's.

#include "result-views/RichTextAssistent.h"

#include "platform/core/CString.h"

inline CString Dokument(const CRichTextAssistent& b, const CString& special) {
    CString doc = b.RtfHeader();
    doc += b.TableHeader();
    doc += b.FormatHeadline(L"Getriebe 4711");
    doc += b.FormatModeHeadline(L"Hochlauf", 6);
    doc += b.FormatValues(12.5f, 20.0f, 11.0f, 0.25f);
    doc += L"\\par\n";
    doc += b.FormatTabbedHeadline(special, L"Wert", L"Grenze", L"Ende");
    doc += b.FormatResultMessage(L"Pr\u00fcfung i.O.", 5);
    doc += b.RtfFooter();
    return doc;
}
