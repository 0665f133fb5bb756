// The decoder settings controller and the analysis component over the DBC reader.

#include "can-libraries/components/DecoderSettings.h"

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/DbcAnalysis.h"
#include "can-libraries/components/DialogHook.h"

#include "platform/core/CodePage.h"

#include <fstream>
#include <mutex>
#include <sstream>

namespace Brenlo::ZorCanLib {

namespace {

// A description file larger than this is refused rather than read.
constexpr std::streamoff kMaxDescriptionBytes = 16 * 1024 * 1024;
using DecoderSettings::kErrorStyle;

DialogHookSlot<DecoderSettings::DbcXmlController>& ControllerDialog() {
    static DialogHookSlot<DecoderSettings::DbcXmlController> slot;
    return slot;
}

Project::SettingsDictionary& Dict() { return Project::ApplicationFile::SeaDict(); }

using ErrorHandler = DecoderSettings::ErrorHandler;

// A fault goes to the handler given (as an error or a warning), else out as a user-interface
// message.
void Report(std::wstring const& source, int line, std::string const& reason, ErrorHandler const& handler = {},
            int type = DecoderSettings::kErrorType) {
    std::wostringstream text;
    text << source;
    if (line > 0)
        text << L":" << line;
    text << L": " << platform::Utf8ToWide(reason);
    if (handler)
        handler(text.str(), type);
    else
        Project::UiMessage::Raise(text.str(), kErrorStyle);
}

std::wstring SourceName(DecoderSettings::DbcXmlController const& controller) {
    std::wstring const file = controller.GetFileName();
    return file.empty() ? controller.InstanceName() : file;
}

bool ReadFile(std::wstring const& file, std::string& text, ErrorHandler const& handler = {}) {
    std::ifstream in(platform::WideToUtf8(file), std::ios::binary);
    if (!in) {
        Report(file, 0, "the file cannot be read", handler);
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff const size = in.tellg();
    if (size < 0 || size > kMaxDescriptionBytes) {
        Report(file, 0, "the file is too large for a description", handler);
        return false;
    }
    in.seekg(0);
    text.assign(static_cast<size_t>(size), '\0');
    in.read(text.data(), size);
    if (!in) {
        Report(file, 0, "the file cannot be read", handler);
        return false;
    }
    return true;
}

bool Readable(std::wstring const& source, std::string const& text, DbcXml::DbcDescription& description,
              ErrorHandler const& handler = {}) {
    DbcXml::DbcError error;
    if (DbcXml::ParseDbc(text, description, error))
        return true;
    Report(source, error.line, error.reason, handler);
    return false;
}

bool Readable(std::wstring const& source, std::string const& text, ErrorHandler const& handler) {
    DbcXml::DbcDescription description;
    return Readable(source, text, description, handler);
}

}  // namespace

namespace DecoderSettings {

bool ReadDescriptionFile(std::wstring const& file, DbcXml::DbcDescription& description) {
    if (file.empty()) {
        Project::UiMessage::Raise(L"No description file is chosen", kErrorStyle);
        return false;
    }
    std::string text;
    DbcXml::DbcDescription read;
    if (!ReadFile(file, text) || !Readable(file, text, read))
        return false;
    description = std::move(read);
    return true;
}

DbcXmlController::DbcXmlController(std::wstring instanceName, ActionHandler onAction, ErrorHandler onError)
    : m_instance(std::move(instanceName)), m_onAction(std::move(onAction)), m_onError(std::move(onError)) {
    if (m_instance.empty())
        throw Project::ComponentError("a decoder settings controller needs an instance name");
}

std::wstring DbcXmlController::Key(wchar_t const* what) const { return m_instance + L"." + what; }

bool DbcXmlController::SetFileName(std::wstring const& file) {
    std::string text;
    if (file.empty() || !ReadFile(file, text, m_onError) || !Readable(file, text, m_onError))
        return false;
    Dict().Set(Key(L"FileName"), file);
    Dict().Set(Key(L"Description"), platform::Utf8ToWide(text));
    return true;
}

bool DbcXmlController::SetDbcXmlContent(std::wstring const& text) {
    if (!Readable(SourceName(*this), platform::WideToUtf8(text), m_onError))
        return false;
    Dict().Set(Key(L"Description"), text);
    return true;
}

std::wstring DbcXmlController::GetFileName() const {
    std::wstring value;
    Dict().Lookup(Key(L"FileName"), value);
    return value;
}

std::wstring DbcXmlController::GetDbcXmlContent() const {
    std::wstring value;
    Dict().Lookup(Key(L"Description"), value);
    return value;
}

void DbcXmlController::ChangeSettings() {
    if (ControllerDialog().Show(*this, m_instance).value_or(false))
        Confirm();
}

void DbcXmlController::SetApplicationSignals(std::vector<AppSignal> signals) { m_appSignals = std::move(signals); }

std::vector<AppSignal> DbcXmlController::ApplicationSignals() const { return m_appSignals; }

Tie DbcXmlController::TieOf(std::wstring const& signal) const {
    Tie tie;
    std::wstring value;
    if (Dict().Lookup(Key(L"Tie.") + signal, value)) {
        std::wistringstream in(value);
        int active = 0;
        if (in >> tie.appSignalId >> tie.dataId >> active)
            tie.active = active != 0;
        else
            tie = Tie{};
    }
    return tie;
}

void DbcXmlController::SetTie(std::wstring const& signal, Tie const& tie) {
    std::wostringstream out;
    out << tie.appSignalId << L' ' << tie.dataId << L' ' << (tie.active ? 1 : 0);
    Dict().Set(Key(L"Tie.") + signal, out.str());
}

void DbcXmlController::Confirm() {
    if (m_onAction)
        m_onAction(1);
}

void DbcXmlController::SetDialogHook(DialogHook hook) { ControllerDialog().Set(std::move(hook)); }

}  // namespace DecoderSettings

namespace DbcXml {

DbcXmlAnalyse::DbcXmlAnalyse(DecoderSettings::DbcXmlController const& controller, MessageHandler onMessage,
                             SignalHandler onSignal)
    : m_controller(controller), m_onMessage(std::move(onMessage)), m_onSignal(std::move(onSignal)) {}

void DbcXmlAnalyse::AttachErrorMessageHandler(DecoderSettings::ErrorHandler handler) { m_onError = std::move(handler); }

bool DbcXmlAnalyse::Analyze() {
    std::string const text = platform::WideToUtf8(m_controller.GetDbcXmlContent());
    DbcDescription description;
    DbcError error;
    if (!ParseDbc(text, description, error)) {
        Report(SourceName(m_controller), error.line, error.reason, m_onError);
        return false;
    }
    for (DbcError const& left : description.leftOut)
        Report(SourceName(m_controller), left.line, left.reason, m_onError, DecoderSettings::kWarningType);
    for (DbcMessage const& message : description.messages) {
        DbcSignal const* mux = message.Switch();
        Extraction const none;
        Extraction const& e = mux != nullptr ? mux->extraction : none;
        int const canId = static_cast<int>(message.DbcIdentifier());
        if (m_onMessage)
            m_onMessage(canId, message.name, message.length, mux != nullptr, mux ? mux->startBit : 0,
                        mux ? mux->size : 0, mux ? mux->littleEndian : true, e.startByte, e.nrBytes, e.maskFirstByte,
                        e.finalShiftRight);
        for (DbcSignal const& signal : message.signals) {
            // A multiplexed message decodes only the signals of its switch value.
            if (mux != nullptr && signal.muxNr < 0)
                continue;
            DecoderSettings::Tie const tie = m_controller.TieOf(signal.name);
            Extraction const& s = signal.extraction;
            if (m_onSignal)
                m_onSignal(canId, signal.muxNr < 0 ? 0 : signal.muxNr, signal.name, signal.muxNr >= 0, signal.startBit,
                           signal.size, signal.littleEndian, signal.isSigned, signal.factor, signal.offset,
                           signal.minimum, signal.maximum, signal.unit, s.startByte, s.nrBytes, s.maskFirstByte,
                           s.finalShiftRight, tie.active, tie.dataId, tie.appSignalId,
                           static_cast<int>(signal.valueType));
        }
    }
    return true;
}

}  // namespace DbcXml

}  // namespace Brenlo::ZorCanLib
