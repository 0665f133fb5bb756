#pragma once
// The viewer's engine on projects in a fresh folder: a registry of its own, fresh seas, recorded
// message boxes (answered from a queue, else by the default button), file dialogs answered from a
// queue, and a recording presentation in place of the archive presentation.

#include "presentation/engine/RevoraraduzoEngine.h"

#include "module-framework/CommandDispatcher.h"

#include "SeaTestSupport.h"

#include "platform/core/CString.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/Environment.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace revoraraduzotest {

// What the recording presentation was asked, one line a call.
struct Recording {
    std::vector<std::string> calls;
    long rapportResult = 1;
    int abortAnswer = 7;
    int saves = 0;
    bool layoutLoads = true;
    int limitsMode = 0;
    bool borrowed = false;
    bool databasePage = false;
    bool extraktorExceptions = false;
    bool autoRefresh = true;
    void const* rapportItem = nullptr;
    // What codes 49 and 59 put into the list window they are given: layout page names (each
    // entry's data points at its name) and rapport names (each entry's data at its name too).
    std::vector<std::wstring> layouts;
    std::vector<std::wstring> rapports;
};

class RecordingPresentation : public RevoraraduzoPresentation, public CCommandDispatcherClient {
public:
    explicit RecordingPresentation(Recording& recording);
    ~RecordingPresentation() override;
    bool ArchivLaden(CString const& path, bool add) override;
    void ArchivLadenAbschliessen() override;
    long ExternesKommando(unsigned long code, void const* data, wchar_t const* text, long extra) override;
    void DialogZeigen() override;
    bool ZeigeArchivSeite() override;
    bool ZeigeListenSeite() override;
    bool ZeigeLayoutSeite() override;
    bool ZeigeRapportSeite() override;
    void AlleLayoutsOeffnen() override { m_recording.calls.push_back("AlleLayoutsOeffnen"); }
    void AlleSeitenWischen() override { m_recording.calls.push_back("AlleSeitenWischen"); }
    void AlleLayoutsSchliessen() override { m_recording.calls.push_back("AlleLayoutsSchliessen"); }
    void LayoutSeiteZeigen(void* page) override;
    void LayoutSeiteWischen(void* page) override;
    bool LayoutLaden(CString const& path) override;
    int RapportLaeuftAbbruchFragen() override;
    bool GelieheneProjekte() const override { return m_recording.borrowed; }
    void KomplettEntleeren() override { m_recording.calls.push_back("KomplettEntleeren"); }
    void ArchivLadenInteraktiv(bool folder) override {
        m_recording.calls.push_back(folder ? "ArchivOrdnerLadenInteraktiv" : "ArchivLadenInteraktiv");
    }
    void KontextKommando(int number) override { m_recording.calls.push_back("Kontext " + std::to_string(number)); }
    void ArchivKurvenEditorRufen() override { m_recording.calls.push_back("ArchivKurvenEditorRufen"); }
    void DatenbankAssistentRufen() override { m_recording.calls.push_back("DatenbankAssistentRufen"); }
    void DatenbankVerzeichnisseOrganisieren() override {
        m_recording.calls.push_back("DatenbankVerzeichnisseOrganisieren");
    }
    void ArchivVergleichRufen() override { m_recording.calls.push_back("ArchivVergleichRufen"); }
    bool DatenbankSeiteSichtbar() const override { return m_recording.databasePage; }
    bool ExtraktorExceptions() const override { return m_recording.extraktorExceptions; }
    void ExtraktorExceptions(bool on) override { m_recording.extraktorExceptions = on; }
    bool AutoRefreshMessungen() const override { return m_recording.autoRefresh; }
    void AutoRefreshMessungen(bool on) override { m_recording.autoRefresh = on; }
    void NeueProjektEinstellungen() override { m_recording.calls.push_back("NeueProjektEinstellungen"); }
    CCommandDispatcher* Dispatcher() override { return &m_dispatcher; }
    long OnSpecialMode(unsigned long number, void const* data, wchar_t const* text, void const* user);

private:
    Recording& m_recording;
    CCommandDispatcher m_dispatcher;
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    // A project folder with base, application, preference and configuration seas; the
    // application sea holds the extra lines.
    CString Project(std::string const& folder, std::vector<std::string> const& applicationLines = {});
    std::filesystem::path Path(std::string const& relative) const { return m_folder.Path() / relative; }
    CString Wide(std::string const& relative) const { return CString(Path(relative).c_str()); }
    // The engine with the recording presentation.
    std::unique_ptr<CRevoraraduzoEngine> Engine();
    // Entries of a sea file by the Python reader: name -> values joined by tabs.
    std::map<std::string, std::string> ReadSea(std::string const& relative) const;
    // Modification time of a file in nanoseconds; -1 when missing.
    static long long Stamp(std::filesystem::path const& file);
    std::vector<std::wstring> BoxTexts() const;

    platform::testing::TempFolder m_folder;
    platform::testing::ScopedEnv m_registry;
    platform::testing::ScopedEnv m_all{"LC_ALL", nullptr};
    platform::testing::ScopedEnv m_messages{"LC_MESSAGES", "de_DE.UTF-8"};
    platform::testing::ScopedEnv m_lang{"LANG", "de_DE.UTF-8"};
    seatest::ScopedSeas m_seas;
    seatest::ReportRecorder m_reports;
    Recording m_recording;
    struct Box {
        std::wstring text;
        unsigned type;
    };
    std::vector<Box> m_boxes;
    std::deque<int> m_answers;
    std::deque<CString> m_chosenFiles;
    std::vector<platform::OpenFileRequest> m_fileRequests;

private:
    platform::MessageBoxHook m_previousBox;
    platform::OpenFileHook m_previousOpen;
};

}  // namespace revoraraduzotest
