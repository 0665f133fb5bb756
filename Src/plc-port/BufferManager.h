#pragma once
// CBufferManager: the process image of the parallel PLC link. Input and output bytes with XOR
// masks, addressed by signed byte address (+n input byte n, -n output byte n, 0 a scratch byte),
// read and written by byte, bit, BCD digit and area; names from "ParIoConf.sea" resolve to
// (address, bit / -1 byte / -L area). It refreshes on the main thread every tick, hosts the
// module tree of the I/O modules and relays commands between that tree and its own.
// Hardware back-ends derive from it and replace GetBuffer, BufferLength and RefreshBuffers.
// Main thread only.

#include "plc-port/BufferManagerDlg.h"
#include "plc-port/ParIoDlgBits.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "Runcible/CentralMessageService.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "plc-port/PlexoExport.h"

class CModuleOutputWire;
class CModuleTreeManager;
class CResourceSea;

class PLEXO_EXPORT CBufferManager : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CBufferManager)
public:
    using MainHandler = long (CCommandDispatcherClient::*)(unsigned long, void const*, wchar_t const*, void const*);

    // Name-table entries: x the signed byte address, y the bit (0..7), -1 a byte, -L an area.
    // An empty or unknown name resolves to (0, 10).
    static constexpr int kUnknownBit = 10;
    // More bytes than any I/O board or fieldbus image offers: a larger length in the file is
    // taken as this one, so a mistyped length cannot claim the memory of the machine.
    static constexpr int kMaxImageLength = 8192;

    CBufferManager();
    ~CBufferManager() override;

    void PostCreate() override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int command) override;
    void OnUpdateUserIfCommand(int command, CCmdUI* ui) override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int command) override;
    void OnDialogNotify(CDialog* dialog, int code) override;

    virtual long OnSpecialMode(unsigned long mode, void const* data, wchar_t const* text, void const* context);
    virtual void ThreadCallVirt(void*) {}

    // ---- Image access ----
    char ReadByte(int address);
    void WriteByte(int address, char value);
    int GetBit(int address, int bit);
    void SetBit(int address, int bit, int value);
    int ReadBCD(int address, int shift);
    void SetBCD(int address, int shift, int digit);
    void ReadArea(int address, int length, char* out);
    void WriteArea(int address, int length, char const* data);
    void ClearBuffer(int which);
    CPoint RetrieveByteBit(CString const& name) const;

    // ---- Names and windows ----
    void SetParDlgName(int address, int bit, CString const& name);
    void SetParDlgTitel(int address, CString const& title);
    void SetParDlgFunc(int address, int bit, CString const& text);
    CString GetParDlgTitel(int address) const;
    void ShowParDlg(int address);
    int SetDialogRow(float key, wchar_t const* info, wchar_t const* value);
    CParIoDlgBits* BitDialog(int address);
    CBufferManagerDlg* Dialog() { return m_dialog.get(); }

    // ---- The two trees ----
    long ProcessMainCmd(CString command, unsigned long value, void* data, wchar_t const* text);
    long ProcessMainCmdBusy(CString command, unsigned long value, void* data, wchar_t const* text);
    void AddMainClient(CString const& command, void* client, MainHandler handler, CString const& clientName,
                       void* clientData);
    long ReceiveMainCmd(unsigned long value, void const* data, wchar_t const* text, void const* clientData);
    CModuleOutputWire* FindAndConnectMainOutWire(wchar_t const* name);
    CModuleTreeManager* IoModuleTree() { return m_ioModuleTree.get(); }
    CResourceSea* ConfigurationSea() { return m_configSea; }

    // ---- Refresh and wire ----
    void RegularCall();
    long OnInputKabel(unsigned long, void const* line, wchar_t const*, void const*);
    void LookupParams(int mode);

    int InputLength() const { return m_inputLength; }
    int OutputLength() const { return m_outputLength; }

protected:
    char* GetIoBuffer(int address);
    char* GetMask(int address);
    virtual char* GetBuffer(int address);
    virtual int BufferLength(int address);
    virtual void RefreshBuffers() {}
    // Hands the output bytes to the hardware now, within the cycle (the busy bit around a
    // flow-control call); a back-end without that does nothing.
    virtual void WriteOutputsNow() {}

    int m_inputLength = 0;
    int m_outputLength = 0;

private:
    void SetParDlgTitel(CPoint point, CString const& name);
    void CreateByteWindow(int address, CString const& name);
    char* ByteOf(int address);

    std::vector<char> m_inputBuffer;
    std::vector<char> m_outputBuffer;
    std::vector<char> m_inputMask;
    std::vector<char> m_outputMask;
    char m_byteZero = 0;
    CSeaBase m_seaBase;
    CResourceSea* m_configSea = nullptr;
    std::unique_ptr<CModuleTreeManager> m_ioModuleTree;
    std::unique_ptr<CBufferManagerDlg> m_dialog;
    std::map<int, std::unique_ptr<CParIoDlgBits>> m_bitDialogs;
    std::unordered_map<std::wstring, CPoint> m_identifiers;
    int m_mainCmdCount = 0;
    unsigned int m_regularCallbackId = 0;
    bool m_inRegularCall = false;
    CCentralMessageService m_messageService;
};
