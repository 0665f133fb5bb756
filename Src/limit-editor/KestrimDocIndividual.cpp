// The document's bulk operations on the limits of measured quantities: individual polygons as
// fixed limits, and learned limits given back.

#include "limit-editor/KestrimDoc.h"

#include "limit-editor/KestrimStrings.h"

#include "Bellcove/PrWin.h"

#include "platform/core/LibraryStrings.h"

namespace {

void WizardNotAvailable(const wchar_t* what) {
    PrWin::Output(platform::FormatLibraryString(kestrim::kNotAvailableYet, {what}) + L"\n", PrWin::CatParameterDataBase,
                  PrWin::StyleLine);
}

}  // namespace

bool CKestrimDoc::CreateIndividualPolygons(int /*kind*/, int /*id*/, const int* /*key*/) {
    WizardNotAvailable(L"Individual polygons wizard");
    return false;
}

bool CKestrimDoc::RevertToLearnedLimits(int /*kind*/, int /*id*/, const int* /*key*/) {
    WizardNotAvailable(L"Individual polygons wizard");
    return false;
}
