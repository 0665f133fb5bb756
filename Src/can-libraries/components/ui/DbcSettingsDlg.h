#pragma once
// The settings dialog of a DBC decoder: the description file, read on request, and per described
// signal its application signal (among those the host offers), its data id and whether it is
// active. OK takes a newly chosen file (the controller reads it again) and then the ties; a file
// that cannot be read or a data id that is not a whole number keeps the dialog open and changes
// nothing. Modal, main thread only.

#include "can-libraries/components/DbcAnalysis.h"
#include "can-libraries/components/DecoderSettings.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/EditBrowse.h"

#include <map>
#include "can-libraries/components/CanComponentsUiExport.h"

class CANCOMPONENTSUI_EXPORT CDbcSettingsDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 3000;
    enum : int {
        IdFileLabel = 3001,
        IdFile = 3002,
        IdRead = 3003,
        IdSignals = 3004
    };
    enum Column {
        ColumnSignal = 0,
        ColumnMessage = 1,
        ColumnUnit = 2,
        ColumnAppSignal = 3,
        ColumnDataId = 4,
        ColumnActive = 5
    };

    explicit CDbcSettingsDlg(Brenlo::ZorCanLib::DecoderSettings::DbcXmlController& controller);
    ~CDbcSettingsDlg() override;

    // The file in the field read and its signals listed, the ties of the rows kept by signal
    // name; false (the list unchanged) when it cannot be read.
    bool read_file();
    // What OK takes over; false (nothing changed) on a refused file or data id.
    bool accept();
    CXListCtrl& Signals() { return m_signals; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    using Ties = std::map<std::wstring, Brenlo::ZorCanLib::DecoderSettings::Tie>;
    void Fill(Ties const& kept);
    bool RowTies(Ties& ties);

    Brenlo::ZorCanLib::DecoderSettings::DbcXmlController& m_controller;
    Brenlo::ZorCanLib::DbcXml::DbcDescription m_description;
    // The file whose description the list shows, when it was read in this dialog.
    std::wstring m_readFile;
    std::map<int, CString> m_appSignals;
    CMFCEditBrowseCtrl m_file;
    CXListCtrl m_signals;
};
