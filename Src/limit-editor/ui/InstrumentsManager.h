#pragma once
// The instruments and parameters dialog (327, German only): one row of two fields and a create
// button for each of the three standard instruments. It exchanges nothing with the document;
// setting the instruments up is not settled, so the create buttons stay disabled. Main thread
// only.

#include "dialog-toolkit/ui/Dialog3d.h"

#include "limit-editor/ui/KestrimUiExport.h"

class CKestrimDoc;

class KESTRIMUI_EXPORT CInstrumentsManager : public CDialog3d {
    DECLARE_DYNAMIC(CInstrumentsManager)

public:
    enum : UINT {
        IDD = 327,
        IdGroup = 1069,
        IdSystemErrorsLabel = 1071,
        IdSystemErrorsFirst = 1072,
        IdSystemErrorsSecond = 1074,
        IdSystemErrorsCreate = 1075,
        IdBenchDataLabel = 1070,
        IdBenchDataFirst = 1076,
        IdBenchDataSecond = 1077,
        IdBenchDataCreate = 1078,
        IdArchivingLabel = 1073,
        IdArchivingFirst = 1079,
        IdArchivingSecond = 1080,
        IdArchivingCreate = 1081
    };

    explicit CInstrumentsManager(CKestrimDoc* document);

    CKestrimDoc* Document() const { return m_document; }

protected:
    BOOL OnInitDialog() override;

private:
    CKestrimDoc* m_document;
};
