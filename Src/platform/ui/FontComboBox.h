#pragma once
// A drop-down list of the installed scalable font families, each entry drawn in its own font.

#include "platform/ui/ComboBox.h"
#include "platform/ui/PlatformUiExport.h"

class PLATFORMUI_EXPORT CMFCFontComboBox : public CComboBox {
    DECLARE_DYNAMIC(CMFCFontComboBox)
public:
    // Fills the list anew with the scalable families, in alphabetical order; FALSE without a
    // window or when no such family is installed.
    BOOL Setup();
    // Selects the family of that name (case ignored) and returns TRUE; for a name not in the
    // list it selects the family the platform draws in its place (the first entry when that is
    // not listed either) and returns FALSE.
    BOOL SelectFont(LPCTSTR name);
    // The selected family; empty while none is selected.
    CString GetSelFontName() const;
    // The installed family the platform draws for a family name.
    static CString SubstituteFamily(LPCTSTR name);
};
