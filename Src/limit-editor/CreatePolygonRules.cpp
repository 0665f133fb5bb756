/*
 * Checks a new polygon's name and instrument against the store and supplies the message for a
 * refusal. Refusal returns the first rule broken as a message id, which RefusalText turns into
 * text.
 */
#include "limit-editor/CreatePolygonRules.h"

#include "limit-editor/IpPolygonContainer.h"
#include "limit-editor/KestrimStrings.h"

#include "platform/core/LibraryStrings.h"

namespace create_polygon {

unsigned Refusal(const CIpPolygonContainer& store, const CString& name, int instrument) {
    if (name.IsEmpty())
        return kestrim::kEnterAName;
    // Refused here, while the window is still open, rather than by the store after it closed.
    if (name.GetLength() > CIpPolygonContainer::kMaxNameChars)
        return kestrim::kPolygonNameTooLong;
    if (instrument == -1)
        return kestrim::kChooseAnInstrument;
    // Comes last because the search needs a chosen instrument; a result of -1 means that no such
    // polygon was found.
    if (store.FindPolygon(name, instrument, -1) != -1)
        return kestrim::kNameInUse;
    return 0;
}

CString RefusalText(unsigned refusal, const CString& name) {
    // Two messages have a place to fill, one with the name and one with the length limit.
    if (refusal == kestrim::kNameInUse)
        return platform::FormatLibraryString(refusal, {name.GetString()});
    if (refusal == kestrim::kPolygonNameTooLong)
        return platform::FormatLibraryString(refusal,
                                             {CString(std::to_wstring(CIpPolygonContainer::kMaxNameChars).c_str())});
    return platform::LoadLibraryString(refusal);
}

}  // namespace create_polygon
