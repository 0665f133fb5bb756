#pragma once
// Raw-data wires carry a data pointer, a number and a text from one module to others on the
// caller's thread, with a 128-byte receipt back to the sender and an answer path. An input wire
// connects by sending "ConnectWire" with its display name through the dispatcher; every output
// wire of that display name takes it. A raw-data wire is used by one sending thread at a time.
// A wire that is deleted leaves its peers' lists and withdraws its registration.

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include <cstdint>
#include <memory>
#include <vector>
#include "module-framework/NodaraExport.h"

class CModuleInputWire;
class CModuleOutputWire;

// What an output wire hands to each input wire.
struct NODARA_EXPORT CModuleWireEnvelope {
    static constexpr unsigned int kReceiptSize = 128;

    CModuleOutputWire* sendingWire = nullptr;
    CModule* sender = nullptr;
    int infoTag = 0;
    wchar_t const* strTag = nullptr;
    unsigned char receipt[kReceiptSize] = {};
    void const* data = nullptr;
};

class NODARA_EXPORT CModuleOutputWire : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CModuleOutputWire)
public:
    CModuleOutputWire();
    ~CModuleOutputWire() override;

    // Registers for "ConnectWire".
    void Create(CString const& name, CModule* parent) override;

    // ORs the results of the connected input wires; 0 when none is connected or none answered.
    long SendData(void const* data, unsigned long number, wchar_t const* text) const;
    void SetAnswerHandler(CCommandDispatcherClient* client, CommandHandler handler, CString const& info,
                          void* userData);
    long ProcessAnswer(void* data, unsigned long number, wchar_t const* text) const;
    void SetDataInfoTag(int tag) const { m_envelope.infoTag = tag; }
    void SetDataStrTag(wchar_t const* tag) const { m_envelope.strTag = tag; }
    // The receipt of the last input wire of the last send.
    unsigned char const* DataReceipt() const { return m_envelope.receipt; }
    int NrConnections() const { return static_cast<int>(m_inputWires.size()); }

    static CModuleOutputWire* FindAndConnectOutWire(CBranch* branch, wchar_t const* name, bool quiet);

    void PrintConnections();
    void OnPopupDialog() override { PrintConnections(); }
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int command) override;

private:
    friend class CModuleInputWire;
    long ConnectCommandHandler(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    std::vector<CModuleInputWire*> m_inputWires;
    mutable CModuleWireEnvelope m_envelope;
    std::unique_ptr<CCommandDispatcherEntry> m_answerHandler;
};

class NODARA_EXPORT CModuleInputWire : public CModule {
    DECLARE_DYNCREATE(CModuleInputWire)
public:
    CModuleInputWire();
    ~CModuleInputWire() override;

    void Create(CString const& name, CModule* parent) override;

    // Replaces the handler, then connects by display name.
    void Connect(CCommandDispatcherClient* client, CommandHandler handler, CString info, void* userData);
    void ReConnect();
    void DisConnect();

    // The delivery of one envelope: the handler runs, then the receipt goes back to the sender.
    long ProcessData(void const* envelope, unsigned long number, wchar_t const* text) const;
    long SendAnswer(void* data, unsigned long number, wchar_t const* text) const;
    // At most 128 bytes are kept.
    void SetDataReceipt(unsigned char const* bytes, unsigned int length) const;
    int DataInfoTag() const { return m_current.infoTag; }
    wchar_t const* DataStrTag() const { return m_current.strTag; }
    CModule const* Sender() const { return m_current.sender; }
    bool IsConnected() const { return m_connected; }
    // The handler's info text; without handler the display name and "->?".
    CString const& InfoText() const override;

    static CModuleInputWire* FindAndConnectInWire(CBranch* branch, CommandHandler handler, wchar_t const* name,
                                                  void* userData, bool quiet);

    void OnPopupDialog() override;

private:
    friend class CModuleOutputWire;
    // Sends "ConnectWire" with the number; returns the answering output wire, null without one.
    CModuleOutputWire* Negotiate(unsigned long number);

    std::unique_ptr<CCommandDispatcherEntry> m_handler;
    bool m_connected = false;
    std::vector<CModuleOutputWire*> m_outputWires;
    mutable CModuleWireEnvelope m_current;
    mutable unsigned char m_receipt[CModuleWireEnvelope::kReceiptSize] = {};
    mutable CModuleOutputWire* m_currentSender = nullptr;
    mutable CString m_infoText;
};
