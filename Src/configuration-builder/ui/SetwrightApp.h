#pragma once
// The configuration builder's program: reads its command line and the last settings, shows the
// dialog and keeps the settings of a successful run.

#include "platform/ui/WinApp.h"

class CSetwrightDlg;

class CSetwrightApp : public CWinApp {
public:
    CSetwrightApp();

    BOOL InitInstance() override;

    // A base file named on the command line: its folder (with the separator) and its name.
    // Without a folder part the folder is the current one. Both empty for an empty line.
    static void SplitCommandLine(const CString& commandLine, CString& startFolder, CString& startFile);
    // The dialog's start values: the start file in its folder, with the saved settings.
    void PrepareDialog(CSetwrightDlg& dialog) const;
    // After the dialog: the temporary file of a failed run goes; a successful run keeps its settings.
    void FinishDialog(const CSetwrightDlg& dialog);

    CString m_strStartFolder;
    CString m_strStartFile;
};
