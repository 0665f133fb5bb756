#pragma once
// The modal dialog "Messungs-Eigenschaften ändern" over one archive entry: time, serial number,
// type, base type, test bench, assessment and kind of measurement, each editable while its box is
// ticked. OK writes the controls into the edited copy; the ticks say which properties change.

#include "archive/ArchiveDialogs.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/ui/DateTimeCtrl.h"

#include "archive/CairnelUiExport.h"

class CAIRNELUI_EXPORT CGtrChunkInfoDialog : public CDialog3d {
public:
    static constexpr unsigned kTemplateId = 170;
    enum : int {
        IdTimeBox = 1010,
        IdSerialBox = 1011,
        IdTypeBox = 1012,
        IdBenchBox = 1013,
        IdVerdictBox = 1014,
        IdKindBox = 1015,
        IdBaseTypeBox = 1016,
        IdDate = 1107,
        IdTime = 1108,
        IdSerial = 1109,
        IdType = 1110,
        IdBench = 1111,
        IdVerdict = 1112,
        IdKind = 1113,
        IdBaseType = 1114
    };

    explicit CGtrChunkInfoDialog(cairnel::ChunkInfoEdit& edit);
    ~CGtrChunkInfoDialog() override;

    // The dialog on screen; null while none is shown.
    static CGtrChunkInfoDialog* Shown() { return s_shown; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    void EnableControls();

    cairnel::ChunkInfoEdit& m_edit;
    CDateTimeCtrl m_date;
    CDateTimeCtrl m_time;
    int m_ticks[cairnel::ChunkInfoEdit::Properties] = {};
    static CGtrChunkInfoDialog* s_shown;
};
