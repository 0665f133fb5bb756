#pragma once
// The signals and channels dialog (326, German only): a group box "Signale" over the left half
// and one "Kanäle" over the right half, both of full height, "Abbrechen" and OK below. It
// exchanges nothing with the document; OK only closes it. Main thread only.

#include "dialog-toolkit/ui/Dialog3d.h"

#include "limit-editor/ui/KestrimUiExport.h"

class CKestrimDoc;

class KESTRIMUI_EXPORT CSignalsAndChannelsManager : public CDialog3d {
    DECLARE_DYNAMIC(CSignalsAndChannelsManager)

public:
    enum : UINT {
        IDD = 326,
        IdSignals = 1082,
        IdChannels = 1083
    };

    explicit CSignalsAndChannelsManager(CKestrimDoc* document);

    CKestrimDoc* Document() const { return m_document; }

protected:
    BOOL OnInitDialog() override;

private:
    CKestrimDoc* m_document;
};
