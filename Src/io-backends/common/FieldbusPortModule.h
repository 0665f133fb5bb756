#pragma once
// CFieldbusPortModule: PLC text lines through stretches of a fieldbus card's areas. A command
// that the PLC leaves unchanged for three reads goes out on the wire "Output" as wide text; a
// reply arriving on the wire "Input" is written into the reply stretch. In counter mode a
// stretch starts with a message counter byte and a length byte. Texts are Windows-1252 on the
// card. Settings (module name + suffix, application sea): "-Monitor", "-CifBoardNr",
// "-InputPars" and "-OutputPars" (start, length, counter mode). The cycle runs every 25 ms on
// the main thread; everything here is main thread only.

#include "io-backends/common/ExchangeWatch.h"
#include "io-backends/common/FieldbusCardDriver.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include <cstdint>
#include <string>
#include <vector>
#include "io-backends/common/IoBackendsExport.h"

class CModuleOutputWire;

class IOBACKENDS_EXPORT CFieldbusPortModule : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNAMIC(CFieldbusPortModule)
public:
    // No card offers a longer stretch; a longer setting is refused, not allocated.
    static constexpr int kMaxStretch = 65535;

    CFieldbusPortModule();
    ~CFieldbusPortModule() override;

    void PostCreate() override;
    // Opens the settings dialog through the window library.
    void OnPopupDialog() override;

    long OnInputKabel(unsigned long length, void const* data, wchar_t const* text, void const* extra);
    void RegularCall();
    void DeliverInput(wchar_t const* text);
    void ApplySettings(int board, int inputStart, int inputLength, int inputCounterMode, int outputStart,
                       int outputLength, int outputCounterMode);
    void LookupParams(int mode);

    int m_monitor = 0;
    int m_board = 0;
    int m_inputStart = 0;
    int m_inputLength = 80;
    int m_inputCounterMode = 0;
    int m_outputStart = 0;
    int m_outputLength = 80;
    int m_outputCounterMode = 0;

    bool HasBuffers() const { return !m_output.empty(); }
    // The class name that the overlong-reply message begins with.
    virtual wchar_t const* ClassLabel() const = 0;

protected:
    virtual CFieldbusCardDriver& CardDriver() = 0;

private:
    bool SettingsUsable() const;
    void OpenCard();
    void FreeBuffers();
    void ExamineCommand();

    std::vector<unsigned char> m_current;
    std::vector<unsigned char> m_previous;
    std::vector<unsigned char> m_output;
    std::wstring m_inputText;
    uint8_t m_lastInputCounter = 0;
    int m_stability = 1;
    uint8_t m_outputCounter = 0;
    bool m_replyPending = false;
    bool m_cycleRunning = false;
    bool m_holdsCard = false;
    unsigned int m_callbackId = 0;
    CModuleOutputWire* m_outputWire = nullptr;
    CFieldbusCardDriver* m_driver = nullptr;
    CExchangeWatch m_watch;
};
