#pragma once
// The compressor's modeless dialog "Generate compressed wave files": on and off, the parallel
// thread, the target folder with its size limit, the sorting folders, and the copy's rate, 16-bit
// samples, channels and real values. Its fields are the compressor's settings; Apply and OK take
// them over. Main thread only.

#include "audio/WavRecCompressor.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/IdNameMultiselect.h"

#include "platform/ui/EditBrowse.h"

#include "audio/SondrelUiExport.h"

class SONDRELUI_EXPORT CVyrWavRecCompressorDlg : public CDialog3d {
public:
    static constexpr unsigned kTemplateId = 228;
    enum : int {
        IdApply = 1060,
        IdFolder = 1305,
        IdActive = 1321,
        IdMaxSize = 1349,
        IdWeekDay = 1385,
        IdIntro = 1417,
        IdFolderGroup = 1418,
        IdSortingGroup = 1419,
        IdPropertiesGroup = 1421,
        IdRate = 1422,
        IdChannelsLabel = 1423,
        IdChannels = 1424,
        IdSixteenBit = 1426,
        IdRealValues = 1427,
        IdBench = 1428,
        IdResults = 1429,
        IdMaxSizeLabel = 1430,
        IdParallel = 1432,
        IdRecorderOff = 1433,
        IdRateLabel = 1279
    };

    explicit CVyrWavRecCompressorDlg(CVyrWavRecCompressor& compressor);
    ~CVyrWavRecCompressorDlg() override;

    void Show();
    // The enabled and shown states of the controls.
    void RefreshStates();
    CIdNameMultiselectCtrl& Channels() { return m_channels; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT OnSelectorEvent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Apply();
    void FillRates();
    void FillChannels();
    void EnableSixteenBit();

    CVyrWavRecCompressor& m_compressor;
    CMFCEditBrowseCtrl m_folder;
    CComboBoxX m_rates;
    CIdNameMultiselectCtrl m_channels;
    int m_dialogActive = 0;
};
