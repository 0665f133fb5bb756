#pragma once
// CSonvaraDoc: the document of the program's one document template. It holds nothing: the
// project lives in the seas and the module tree, and the program never opens a document.

#include "platform/ui/Document.h"
#include "main-application/SonvaraMainExport.h"

class SONVARAMAIN_EXPORT CSonvaraDoc : public CDocument {
    DECLARE_DYNCREATE(CSonvaraDoc)
public:
    CSonvaraDoc() = default;
    BOOL OnNewDocument() override;
    // Reads and writes nothing.
    void Serialize(CFile& file, BOOL storing) override;
};
