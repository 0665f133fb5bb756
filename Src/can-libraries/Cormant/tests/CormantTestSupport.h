#pragma once
// Helpers of the Cormant tests: a fresh component context per test, the test data folder, and a
// decoder whose decoded values are collected by signal name.

#include "can-libraries/Cormant/DbcDecoder.h"
#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/DecoderSettings.h"

#include "platform/can/CanLib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace cormanttest {

inline std::string TestData() {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return folder != nullptr ? folder : "testdata";
}

inline CString WideTestData(char const* name) {
    std::string const path = TestData() + "/" + name;
    return CString(std::wstring(path.begin(), path.end()).c_str());
}

// No settings, no message handlers, no dialog.
class Context : public ::testing::Test {
protected:
    void SetUp() override {
        Brenlo::Project::ApplicationFile::SeaDict().Replace({});
        Brenlo::Project::UiMessage::DetachAll();
        Brenlo::ZorCanLib::DecoderSettings::DbcXmlController::SetDialogHook({});
        Brenlo::Project::UiMessage::AttachMessageMonitor([this](std::wstring const& text, int) {
            std::lock_guard<std::mutex> const guard(m_lock);
            messages.push_back(text);
        });
    }
    void TearDown() override {
        Brenlo::Project::UiMessage::DetachAll();
        Brenlo::ZorCanLib::DecoderSettings::DbcXmlController::SetDialogHook({});
    }
    std::vector<std::wstring> Messages() {
        std::lock_guard<std::mutex> const guard(m_lock);
        return messages;
    }

    std::mutex m_lock;
    std::vector<std::wstring> messages;
};

struct Decoded {
    int dataId;
    int appSignalId;
    float value;
    int time;
};

// A decoder that collects what it decodes.
struct Collecting {
    explicit Collecting(wchar_t const* instance = L"DBC Decoder")
        : decoder(CString(instance), [this](int dataId, int appSignalId, float value, int time) {
              values.push_back({dataId, appSignalId, value, time});
          }) {}
    std::vector<Decoded> values;
    Cormant::CDbcDecoder decoder;
};

inline ZorCanDriverKvaser::CanMessage Frame(int id, std::vector<uint8_t> const& bytes, uint32_t time = 0) {
    ZorCanDriverKvaser::CanMessage m;
    m.id = id;
    m.dlc = static_cast<uint32_t>(bytes.size());
    for (size_t k = 0; k < bytes.size() && k < 8; ++k)
        m.data[k] = bytes[k];
    m.time = time;
    m.dir = ZorCanDriverKvaser::CanMessage::eReceived;
    return m;
}

inline ZorCanDriverKvaser::CanMessage ExtendedFrame(int id, std::vector<uint8_t> const& bytes, uint32_t time = 0) {
    ZorCanDriverKvaser::CanMessage m = Frame(id, bytes, time);
    m.flags = canMSG_EXT;
    return m;
}

}  // namespace cormanttest
