#pragma once
// The dialog of the simple storage filer: source folder, filter, target folder and file name,
// and whether the sources are deleted. Modal, main thread.

#include "archive/SimpleStorageFiler.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "archive/CairnelUiExport.h"

class CAIRNELUI_EXPORT CSimpleStorageFilerDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 153;
    enum : UINT {
        IdSourceFolder = 1050,
        IdFilter = 1014,
        IdTargetFolder = 1052,
        IdTargetName = 1053,
        IdDeleteSources = 1010
    };

    CSimpleStorageFilerDlg();
    ~CSimpleStorageFilerDlg() override;

    SimpleStorageFilerChoice m_choice;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
