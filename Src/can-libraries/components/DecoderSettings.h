#pragma once
// The decoder settings of the CAN components: per instance name a description file name and
// text, kept in the application context's dictionary, the application signals the host offers
// and the ties of described signals to them. The analysis component reads the controller's
// description and announces every message before its signals.

#include <functional>
#include <string>
#include <vector>
#include "can-libraries/components/CanComponentsExport.h"

namespace Brenlo::ZorCanLib::DbcXml {
struct DbcDescription;
}

namespace Brenlo::ZorCanLib::DecoderSettings {

// The user-interface style of the components' faults.
constexpr int kErrorStyle = 3;
// The type numbers of reports to an error handler: 4 an error, 3 a warning, others information.
constexpr int kErrorType = 4;
constexpr int kWarningType = 3;
// Takes the components' faults (a text and a type number) instead of the user-interface messages.
using ErrorHandler = std::function<void(std::wstring const& text, int type)>;

// Reads and analyses a description file; false, with one user-interface message naming the file
// and the line, when it cannot be read or analysed (`description` unchanged then).
CANCOMPONENTS_EXPORT bool ReadDescriptionFile(std::wstring const& file, DbcXml::DbcDescription& description);

struct CANCOMPONENTS_EXPORT AppSignal {
    AppSignal(int id, int type, std::wstring name, std::wstring unit)
        : Id(id), Type(type), Name(std::move(name)), Unit(std::move(unit)) {}
    int Id;
    int Type;
    std::wstring Name;
    std::wstring Unit;
};

// What a described signal feeds: application signal, data id, and whether the host wants it.
struct Tie {
    int appSignalId = -1;
    int dataId = -1;
    bool active = false;
};

class CANCOMPONENTS_EXPORT DbcXmlController {
public:
    using ActionHandler = std::function<void(int action)>;
    // The settings dialog: true when the user confirmed it. Filled by the window library.
    using DialogHook = std::function<bool(DbcXmlController& controller)>;

    // With an error handler, the controller's faults go to it.
    DbcXmlController(std::wstring instanceName, ActionHandler onAction, ErrorHandler onError = {});
    DbcXmlController(DbcXmlController const&) = delete;
    DbcXmlController& operator=(DbcXmlController const&) = delete;

    // Accepted when the analysis reads the file; the file's text becomes the description.
    bool SetFileName(std::wstring const& file);
    // Accepted when the analysis reads the text; the file name stays.
    bool SetDbcXmlContent(std::wstring const& text);
    std::wstring GetFileName() const;
    std::wstring GetDbcXmlContent() const;
    void ChangeSettings();
    // Whether the dialog writes the description back to its file. The dialog edits only the
    // ties, never the description, so there is nothing to write yet; the flag is kept.
    bool AutoSaveFile() const { return m_autoSave; }
    void AutoSaveFile(bool on) { m_autoSave = on; }
    void SetApplicationSignals(std::vector<AppSignal> signals);
    std::vector<AppSignal> ApplicationSignals() const;
    Tie TieOf(std::wstring const& signal) const;
    void SetTie(std::wstring const& signal, Tie const& tie);
    std::wstring const& InstanceName() const { return m_instance; }
    // The user confirmed the settings: action 1 (the decoder reloads).
    void Confirm();

    static void SetDialogHook(DialogHook hook);

private:
    std::wstring Key(wchar_t const* what) const;
    std::wstring const m_instance;
    ActionHandler const m_onAction;
    ErrorHandler const m_onError;
    bool m_autoSave = false;
    std::vector<AppSignal> m_appSignals;
};

}  // namespace Brenlo::ZorCanLib::DecoderSettings

namespace Brenlo::ZorCanLib::DbcXml {

class CANCOMPONENTS_EXPORT DbcXmlAnalyse {
public:
    // `canId` has bit 31 set for an extended identifier, as the description writes it; a
    // signal's `valueType` is 0 for an integer, 1 for an IEEE single and 2 for an IEEE double.
    using MessageHandler =
        std::function<bool(int canId, std::wstring const& name, int length, bool isMultiplexed,
                           int startBitForMuxSwitch, int nrBitsOfMuxSwitch, bool isLittleEndian, unsigned muxStartByte,
                           unsigned muxNrBytes, unsigned maskFirstByte, unsigned finalShiftRight)>;
    using SignalHandler = std::function<bool(
        int canId, int muxNr, std::wstring const& name, bool isMultiplexed, int startBit, int signalSize,
        bool isLittleEndian, bool isSigned, double factor, double offset, double minimum, double maximum,
        std::wstring const& unit, unsigned startByte, unsigned nrBytes, unsigned maskFirstByte,
        unsigned finalShiftRight, bool active, int dataId, int appSignalId, int valueType)>;

    DbcXmlAnalyse(DecoderSettings::DbcXmlController const& controller, MessageHandler onMessage,
                  SignalHandler onSignal);
    // Takes the faults of the analyses from now on instead of the user-interface messages.
    void AttachErrorMessageHandler(DecoderSettings::ErrorHandler handler);
    // Reads the controller's description and announces it; false, with one report naming the
    // file and line, when the description cannot be read (nothing announced). Each definition
    // the reader left out (a repeated identifier or name) is reported once, as a warning.
    bool Analyze();

private:
    DecoderSettings::DbcXmlController const& m_controller;
    MessageHandler m_onMessage;
    SignalHandler m_onSignal;
    DecoderSettings::ErrorHandler m_onError;
};

}  // namespace Brenlo::ZorCanLib::DbcXml
