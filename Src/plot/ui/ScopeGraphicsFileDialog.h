#pragma once
// The save dialog that asks where a picture of the scope goes, in the scope's picture format
// (0: SVG drawing, otherwise PNG), proposing the given name or the scope's title in the user's
// temporary folder; and the two functions the callers use. Afterwards numbers are formatted
// with a point again, whatever locale the dialog left. Main thread only.

#include "platform/core/CString.h"
#include "platform/ui/CommonDialogs.h"
#include "plot/TraceonExport.h"

class CnScope;

class TRACEON_EXPORT CnScopeGraphicsFileDialog : public CFileDialog {
public:
    static constexpr int Puffer = 260;

    // mode is kept with the dialog and changes nothing in it.
    CnScopeGraphicsFileDialog(CnScope* scope, int mode, wchar_t const* name);
    CnScopeGraphicsFileDialog(CnScopeGraphicsFileDialog const&) = delete;
    CnScopeGraphicsFileDialog& operator=(CnScopeGraphicsFileDialog const&) = delete;

    CString const& ProposedName() const { return m_proposedName; }
    CString const& Titel() const { return m_title; }
    int Modus() const { return m_mode; }
    // The extension of a format with its dot.
    static wchar_t const* Extension(int format);

private:
    CnScope* m_scope;
    int m_mode;
    CString m_proposedName;
    wchar_t m_filterBuffer[Puffer] = {};
    wchar_t m_fileNameBuffer[Puffer] = {};
    CString m_title;
    CString m_folder;
};

// Asks for a picture file; path gets the chosen full path (empty when cancelled).
TRACEON_EXPORT bool GrafikDateinameAbfragen(CnScope* scope, CString& path, bool mode);
// The same with name as the proposal; name gets the proposal the dialog used.
TRACEON_EXPORT bool GrafikDateinameAbfragenMitName(CnScope* scope, CString& path, CString& name);
