#pragma once
// CVyrContainer stands for one acquisition box in the module tree. It must have a USB interface
// module as a direct sub-module (creation throws otherwise); it joins the box of the box system
// to that connection through its CVyrBoxModuleInterface face (records to endpoint 1, replies from
// 0x51), asks the stream clients of its subtree about the data flow, keeps the box's firmware
// table and settings sheet, offers the box's context menu and dispatches flash requests. Main
// thread; DataFlowing and StreamStructureOk read and clear marks that the clients set on the
// stream thread.

#include "acquisition-box/FirmwareTable.h"
#include "acquisition-box/FenwickWindows.h"
#include "acquisition-box/VyrBoxModuleInterface.h"

#include "module-framework/LifeCycleClient.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>
#include "acquisition-box/FenwickExport.h"

class CUsbInterface;
class CVyrCommandIo;

class FENWICK_EXPORT CVyrContainer : public CSpecialModeClient, public CVyrBoxModuleInterface {
    DECLARE_DYNCREATE(CVyrContainer)
public:
    // Flash results.
    static constexpr int kFlashSucceeded = 0;
    static constexpr int kFlashCancelled = 1;
    static constexpr int kFlashFailed = 2;
    static constexpr int kFlashFileNotFound = 3;
    static constexpr int kFlashWrongFile = 4;
    static constexpr int kFlashNotSupported = 5;
    // The application setting with the folder the firmware file choice starts in.
    static constexpr wchar_t const* kFirmwareFolderEntry = L"Firmware-Files";
    // The string of the sheet's title.
    static constexpr unsigned kSettingsTitle = 1031;

    struct StatusDialogEntry {
        CString moduleName;
        CVyrModule* module = nullptr;
        std::unique_ptr<fenwick::ModuleStatusDialog> dialog;
        bool Open() const { return dialog && dialog->Shown(); }
    };

    CVyrContainer();
    ~CVyrContainer() override;

    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int command) override;
    void OnDialogNotify(CDialog* dialog, int cancelled) override;
    long OnSpecialCreate() override;
    void Lookup(lookup::mode mode) override;

    // CVyrBoxModuleInterface
    CVyrBox* Box() override { return m_box; }
    CString BoxName() override;
    bool DataFlowing() override;
    CString BoxSerial() override;
    bool StreamStructureOk() override;
    int UsbTime() override;
    int ReconnectDevice() override;
    int Write(unsigned char const* bytes, unsigned length, bool hold) override;
    int Read(unsigned char* buffer, unsigned capacity) override;

    bool Connect();
    bool Configure();
    bool ConnectBox();
    bool Disconnect();
    void RefreshSheet();
    void SetVerbose(bool verbose);
    bool Verbose() const { return m_verbose; }
    void SetChangeCallback(std::function<void()> callback) { m_changeCallback = std::move(callback); }
    bool TakeChanged();
    void FlashItem(size_t row);
    void ReportFlashResult(int result);
    // The firmware file the user chooses through the window library; empty when cancelled.
    CString ChooseFirmwareFile(unsigned titleStringId, wchar_t const* filter);
    // Chooses a firmware file and opens it into `file`: kFlashSucceeded when it is open,
    // kFlashCancelled or kFlashFileNotFound otherwise.
    int OpenFirmwareFile(unsigned titleStringId, wchar_t const* filter, std::ifstream& file, bool binary);
    void BuildModuleStatusDialogs();
    // The status window of the box's module `index`, by its kind and mode; null for none.
    std::unique_ptr<fenwick::ModuleStatusDialog> CreateModuleStatusDialog(size_t index);
    // Opens the box status window (made through the window library at the first call).
    void ShowBoxStatus();
    fenwick::StatusDialog* BoxStatusDialog() const { return m_statusDialog.get(); }

    // The entries the context menu gets, numbered from `base` + 1.
    std::vector<fenwick::MenuEntry> ContextMenuEntries(unsigned base) const;
    // The stream clients of the subtree, depth first in tree order.
    std::vector<CVyrContainerClient*> Clients();

    CUsbInterface* UsbInterface() const { return m_usb; }
    // The plain waits of the firmware transfers (milliseconds); a sleep when not set.
    void SetFlashWait(std::function<void(unsigned)> wait) { m_flashWait = std::move(wait); }
    CFirmwareTable& FirmwareTable() { return m_firmwareTable; }
    fenwick::SettingsSheet* Sheet() const { return m_sheet.get(); }
    std::vector<StatusDialogEntry> const& StatusDialogs() const { return m_statusDialogs; }

protected:
    // The firmware transfers, each giving a flash result; the FX2 image gets the box's serial.
    virtual int FlashAvr(fenwick::FirmwareRecord const& record, unsigned address);
    virtual int FlashFpga();
    virtual int FlashFx2();
    // The FPGA image from the stream's position to the box's SPI flash.
    int TransferFpgaImage(std::istream& stream, int model);

private:
    void FlashWait(unsigned ms);
    std::unique_ptr<fenwick::FlashProgress> MakeFlashProgress(CString const& caption, int range);
    // After a failed FPGA transfer: SPI-flash mode left, and the box's state told.
    void LeaveSpiFlashMode(CVyrCommandIo& io, size_t sent, size_t size);

    std::unique_ptr<fenwick::SettingsSheet> m_sheet;
    std::unique_ptr<fenwick::StatusDialog> m_statusDialog;
    CVyrBox* m_box = nullptr;
    bool m_verbose = false;
    bool m_changed = false;
    CFirmwareTable m_firmwareTable;
    std::vector<StatusDialogEntry> m_statusDialogs;
    CUsbInterface* m_usb = nullptr;
    std::function<void()> m_changeCallback;
    std::function<void(unsigned)> m_flashWait;
};
