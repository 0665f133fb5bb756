#pragma once
// "Datei schreibgeschützt - was tun?": what to do with a read-only layout file (overwrite it
// anyway, choose another path or name, or not save it), for this file always and for all
// read-only layout files of the program.

#include "graphic-modules/OrbelleUiExport.h"
#include "graphic-modules/OrbelleWindows.h"

#include "dialog-toolkit/ui/Dialog3d.h"

class ORBELLEUI_EXPORT CLayoutSeeSchreibschutzDialog : public CDialog3d {
public:
    static constexpr unsigned int kTemplateId = 217;
    static constexpr int IdHeading = 1324;
    static constexpr int IdFileName = 1325;
    static constexpr int IdOverwrite = 1327;
    static constexpr int IdOtherPath = 1328;
    static constexpr int IdDoNotSave = 1329;
    static constexpr int IdAlwaysThisFile = 1330;
    static constexpr int IdAllFiles = 1331;

    CLayoutSeeSchreibschutzDialog(CString const& layoutName, CString const& fileName, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CString heading;
    CString fileName;
    int alwaysThisFile = 1;
    int allFiles = 0;
    int choice = 0;

private:
    void EnableAllFiles();
};
