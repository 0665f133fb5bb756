#pragma once
// CVyrSystemModule puts the box system into the module tree: it finds the box container below
// it, chooses where the box configuration lives (an XML file, else a configuration sea), sets
// the boxes up at start, arms them (starts conversion) when a test object is inserted and
// disarms them when it is removed, checks the boxes at milestones, enters the missing, FIFO
// overflow and data-flow codes into the result shop, publishes whether the boxes are fit,
// follows the USB device coming and going, and writes the firmware log and the configuration.
// Main thread.

#include "acquisition-box/FenwickWindows.h"
#include "acquisition-box/VyrSea.h"
#include "acquisition-box/VyrSystem.h"

#include "usb-interface/UsbInterface.h"

#include "module-framework/LifeCycleClient.h"

#include "platform/core/CString.h"

#include <functional>
#include <memory>
#include <vector>
#include "acquisition-box/FenwickExport.h"

class CQtParamInstance;
class QClavis;
class CResourceSea;
class CVyrContainer;

class FENWICK_EXPORT CVyrSystemModule : public CSpecialModeClient,
                                        public CUsbInterfaceClient,
                                        public CVyrSystemModuleInterface {
    DECLARE_DYNCREATE(CVyrSystemModule)
public:
    static constexpr unsigned kStatusPane = 32778;

    CVyrSystemModule();
    ~CVyrSystemModule() override;

    // The window (FenwickUi's); nothing while it is shown.
    void OnPopupDialog() override;
    long OnSpecialPostCreate() override;
    long OnSpecialIdle() override;
    long OnSpecialFileSave() override;
    long OnSpecialShutdown() override;
    void Lookup(lookup::mode mode) override;

    // CVyrSystemModuleInterface
    void OnScalingChanged() override;
    void OnLayoutChanged() override;
    void RefreshPages() override;

    // CUsbInterfaceClient
    void OnUsbDeviceDisconnected() override;
    void OnUsbDeviceConnected() override;

    bool SetupVYR();
    bool CheckFittingVyr();
    bool Arm();
    void Disarm();
    bool SaveFirmwareLog();
    bool SaveSetupLog();
    void SaveConfiguration();
    // After the user confirmed: the modules found take the settings of the active elements of
    // their kind, the others their defaults; true when anything changed.
    bool ReEnumerate();
    void ReportMissingVyr();
    void ReportDataFlowError();
    void UpdateSystemOkFlag();
    void RefreshClients();
    void OnContainerChanged();
    bool ConfigurationChanged();
    bool ConfigurationNeedsSaving();
    CString DefaultConfigurationPath() const;
    // The profile's "WrongOrMissingVyrComplains" as the reader installed by the window library
    // gives it; 2 without one (no application).
    int ComplainLevel() const;
    static void SetComplainLevelReader(std::function<int()> reader);

    long OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*);
    long OnMilestone(unsigned long, void const*, wchar_t const*, void const*);
    // The end of a test step enters the overflow and data-flow codes already, before the result
    // that a PLC asks for next; the end of the test enters what is still left.
    long OnEndNormalMode(unsigned long, void const*, wchar_t const*, void const*);
    long OnEndOfTest(unsigned long, void const*, wchar_t const*, void const*);
    long OnRemoveCandidate(unsigned long, void const*, wchar_t const*, void const*);
    long OnActivateVyrInput(unsigned long number, void const*, wchar_t const*, void const*);

    CVyrContainer* Container() const { return m_container; }
    CResourceSea* ConfigurationSea() const { return m_sea; }
    CString const& ConfigurationPath() const { return m_configurationPath; }
    CString const& FirmwareLogPath() const { return m_firmwareLogPath; }
    bool SetupOk() const { return m_setupOk; }
    bool FittingOk() const { return m_fittingOk; }
    bool Disarmed() const { return m_disarmed; }
    bool ConfigurationDirty() const { return m_dirty; }
    int ReportMode() const { return m_reportMode; }
    int MissingCode() const { return m_missingCode; }
    int OverflowCode() const { return m_overflowCode; }
    int DataFlowCode() const { return m_dataFlowCode; }
    int ConfigurationCheck() const { return m_configurationCheck; }
    void SetConfigurationCheck(int check) { m_configurationCheck = check; }
    void SetReportMode(int mode) { m_reportMode = mode; }
    void SetMissingCode(int code) { m_missingCode = code; }
    void SetOverflowCode(int code) { m_overflowCode = code; }
    void SetDataFlowCode(int code) { m_dataFlowCode = code; }
    void SetFirmwareLogPath(CString const& path) { m_firmwareLogPath = path; }
    // The test steps and error codes the window offers.
    CQtParamInstance const& ParamInstance() const { return *m_instance; }
    fenwick::SystemDialog* Dialog() const { return m_dialog.get(); }
    CVyrSea& BoxConfiguration() { return m_document; }

private:
    bool PlaybackRunning() const;
    QClavis ErrorKey(bool missingKey) const;
    void EnterError(int code, bool missingKey);
    // Whether the current result shop holds `code` under the report step's key.
    bool Entered(int code, bool missingKey) const;
    // The complain level asks for the missing code: no box set up, or modules missing.
    bool BoxesMissing() const;
    // The FIFO overflow and the data-flow codes, each at most once per test object.
    void ReportStreamErrors();

    std::unique_ptr<fenwick::SystemDialog> m_dialog;
    bool m_disarmed = true;
    CVyrContainer* m_container = nullptr;
    CResourceSea* m_sea = nullptr;
    CString m_configurationPath;
    CString m_firmwareLogPath;
    bool m_setupOk = false;
    bool m_fittingOk = false;
    bool m_systemConfigured = false;
    int m_reportMode = -1;
    int m_missingCode = -1;
    bool m_missingReported = false;
    int m_overflowCode = -1;
    int m_dataFlowCode = -1;
    bool m_overflowReported = false;
    bool m_dataFlowReported = false;
    // The box went while armed for the object inserted: its test lost the stream.
    bool m_streamCut = false;
    bool m_candidateInserted = false;
    bool m_containerChanged = false;
    bool m_dirty = false;
    std::unique_ptr<CQtParamInstance> m_instance;
    CVyrSea m_document;
    int m_configurationCheck = 1;
    // The values of the configuration file refused so far, each said once ("line element value").
    std::vector<CString> m_refusedValues;
};
