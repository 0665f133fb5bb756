#pragma once
// CFieldbusImage: the process image of parallel I/O on a stretch of a fieldbus card's input and
// output areas. Input byte n of the image is byte "input start" + n - 1 of the card's input
// area, output byte n likewise in its output area; both are exchanged in every cycle through
// the plug-in's card driver. Without a card the base's in-memory image serves. Settings (module
// name + suffix, application sea, created when missing): "_CifStart" input and output start,
// "_CifBoard" the board 0 to 3, "_LinkLostError" the external error number entered into a test
// that the fieldbus's loss of communication ended (0: none). When the card says the fieldbus has
// no communication (the PLC is gone), the test under way is ended as measured and archived: the
// measurement stopped with its report, the error entered, the object removed. When the image
// goes, every output is written off once before the card is closed. Main thread only.

#include "io-backends/common/ExchangeWatch.h"
#include "io-backends/common/FieldbusCardDriver.h"

#include "plc-port/BufferManager.h"

#include <vector>
#include "io-backends/common/IoBackendsExport.h"

class IOBACKENDS_EXPORT CFieldbusImage : public CBufferManager {
    DECLARE_DYNAMIC(CFieldbusImage)
public:
    // Areas are addressed with 16 bits on the older cards; no start or end may lie beyond.
    static constexpr long long kAreaLimit = 65536;

    ~CFieldbusImage() override;
    void PostCreate() override;

    int Board() const { return m_board; }
    bool HasCard() const { return m_holdsCard; }

protected:
    char* GetBuffer(int side) override;
    void RefreshBuffers() override;
    void WriteOutputsNow() override;

    virtual CFieldbusCardDriver& CardDriver() = 0;
    // The report after the card could not be opened.
    virtual void ReportNoConnection() = 0;

private:
    bool StretchesFit() const;
    void EndTestWithoutPlc();

    int m_inputStart = 0;
    int m_outputStart = 0;
    int m_board = 0;
    std::vector<char> m_inputImage;
    std::vector<char> m_outputImage;
    CFieldbusCardDriver* m_driver = nullptr;
    bool m_holdsCard = false;
    int m_linkLostError = 0;
    bool m_noCommunication = false;
    CExchangeWatch m_watch;
};
