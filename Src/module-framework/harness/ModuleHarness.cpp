// One test per registered module class ("<Library>.ModuleHarness.<Class>"): the class made with
// default settings between a scripted source and a recording sink, through its life cycle, fed
// the hostile trains, then made again for every hostile value of every setting it writes. Each
// class has a time bound and every allocation a size bound; a refusal is one message that names
// the module.

#include "HarnessRig.h"
#include "platform/testing/BuildPaths.h"

#include "module-framework/ModuleMaker.h"
#include "module-framework/TestRunState.h"

#include "SeaTestSupport.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/CString.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string_view>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MODULE_HARNESS_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MODULE_HARNESS_SANITIZED 1
#endif

namespace {

// No single allocation of a module may take more; a train of a few thousand samples never
// needs a tenth of it.
constexpr size_t kAllocationBoundMb = 256;
// A class's whole run, settings included; sanitized builds run several times slower (a class
// with many settings fields takes minutes there), and a hang still shows.
#ifdef MODULE_HARNESS_SANITIZED
constexpr auto kClassBound = std::chrono::seconds(720);
#else
constexpr auto kClassBound = std::chrono::seconds(240);
#endif

}  // namespace

#ifdef MODULE_HARNESS_SANITIZED
// The sanitizer's own allocator enforces the bound and reports the allocation that broke it.
extern "C" char const* __asan_default_options() {
    return "max_allocation_size_mb=256:allocator_may_return_null=0:hard_rss_limit_mb=6000";
}
extern "C" char const* __tsan_default_options() {
    return "max_allocation_size_mb=256:allocator_may_return_null=0:hard_rss_limit_mb=6000";
}
#else
namespace {

void* BoundedAllocation(size_t size) {
    if (size > kAllocationBoundMb << 20) {
        std::fprintf(stderr, "ModuleHarness: an allocation of %zu bytes is above the bound of %zu MB\n", size,
                     kAllocationBoundMb);
        std::abort();
    }
    if (void* block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) { return BoundedAllocation(size); }
void* operator new[](size_t size) { return BoundedAllocation(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
#endif

namespace {

using namespace moduleharness;

// Ends the process, naming the step, when a class takes longer than its bound.
class Watchdog {
public:
    explicit Watchdog(std::string subject) : m_subject(std::move(subject)) {
        m_thread = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_lock);
            if (!m_done.wait_for(lock, kClassBound, [this] { return m_finished; })) {
                std::fprintf(stderr, "ModuleHarness: %s hangs in step '%s' (bound %lld s)\n", m_subject.c_str(),
                             m_step.c_str(), static_cast<long long>(kClassBound.count()));
                std::fflush(stderr);
                std::_Exit(3);
            }
        });
    }
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    void Step(std::string step) {
        if (std::getenv("MODULE_HARNESS_TRACE") != nullptr)
            std::fprintf(stderr, "step: %s\n", step.c_str());
        std::lock_guard<std::mutex> lock(m_lock);
        m_step = std::move(step);
    }

private:
    std::string m_subject;
    std::string m_step = "start";
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// Classes whose refusal of a setting does not name the module, the setting or the value yet (they
// name a file the value made); every other check holds for them.
constexpr wchar_t const* kUnnamedSettingRefusals[] = {
    L"CPlaybackDecoder",           // "Error in opening file <path>"
    L"CTypeAbrollDecoderModule",   // "Could not create sea file: <path>"
    L"CTypeAbroll2DecoderModule",  // the same
    L"CTypeShaftDecoderModule",    // the same
    L"COrdMonModule",              // a spectrum of an unknown point: "...received input with undefined ..."
    L"CBufferManagerCifx",         // without a card: "CifxDrv: ... failed <code>", "CifDrvDigIo: Could not ..."
    L"CCifxPortModule",            // the card driver's "CifxDrv: ... failed <code>"
    L"CBufferManagerCif",          // without a card: "CifDrvDigIo: Could not establish connection ..."
    L"CVyrSystemModule",           // no box below it at start: "VYR box/modules not found"
};

// Classes whose settings are not taken through the hostile values yet, with the reason (their
// trains and life cycle are).
constexpr std::pair<wchar_t const*, char const*> kSettingsNotHarnessed[] = {
    // A layout page keeps its layout sea past the tree's shutdown: a value refused once is
    // reported again, without the setting's name, at every later build.
    {L"CGOutputWndContainer", "the page's layout sea outlives the tree"},
    {L"CLayoutViewContainer", "the page's layout sea outlives the tree"},
};

char const* SettingsNotHarnessed(std::wstring const& className) {
    for (auto const& [name, reason] : kSettingsNotHarnessed)
        if (className == name)
            return reason;
    return nullptr;
}

bool NamesRefusals(std::wstring const& className) {
    for (wchar_t const* name : kUnnamedSettingRefusals)
        if (className == name)
            return false;
    return true;
}

// A refusal is a warning, an alarm or a message box, and names the module, the setting or the
// value it refuses.
std::vector<std::wstring> Refusals(std::vector<Message> const& messages, std::string const& what,
                                   std::wstring const& setting = {}, std::wstring const& value = {},
                                   bool named = true) {
    std::vector<std::wstring> refusals;
    for (Message const& message : messages)
        if ((message.style == PrWin::StyleWarning || message.style == PrWin::StyleAlarm) &&
            message.text.find(kRigMark) == std::wstring::npos)
            refusals.push_back(message.text);
    auto names = [&](std::wstring const& text) {
        return text.find(Rig::kDisplayName) != std::wstring::npos || text.find(Rig::kName) != std::wstring::npos ||
               (!setting.empty() && text.find(setting) != std::wstring::npos) ||
               (!value.empty() && text.find(value.substr(0, 64)) != std::wstring::npos);
    };
    for (std::wstring const& text : refusals)
        EXPECT_TRUE(!named || names(text))
            << what << ": the message names neither the module nor the setting nor the value: "
            << platform::ToUtf8(CString(text.substr(0, 200).c_str()));
    return refusals;
}

std::string Listed(std::vector<std::wstring> const& texts) {
    std::string listed;
    for (std::wstring const& text : texts)
        listed += "\n  " + platform::ToUtf8(CString(text.substr(0, 200).c_str()));
    return listed;
}

// A bad train is refused with one message at most.
void ExpectOneClearMessage(std::vector<Message> const& messages, std::string const& what) {
    std::vector<std::wstring> const refusals = Refusals(messages, what);
    EXPECT_LE(refusals.size(), 1u) << what << ": more than one message" << Listed(refusals);
}

// A bad setting is refused once: the store's message and the module's may both come, but never
// the same text twice. What the class also says when made with its own settings (a file of the
// project that is missing, say) refuses nothing of the setting.
void ExpectNoRepeatedMessage(std::vector<Message> messages, std::string const& what, std::wstring const& setting,
                             std::wstring const& value, bool named, std::vector<Message> const& withOwnSettings) {
    messages.erase(std::remove_if(messages.begin(), messages.end(),
                                  [&](Message const& message) {
                                      return std::any_of(withOwnSettings.begin(), withOwnSettings.end(),
                                                         [&](Message const& own) { return own.text == message.text; });
                                  }),
                   messages.end());
    std::vector<std::wstring> refusals = Refusals(messages, what, setting, value, named);
    std::sort(refusals.begin(), refusals.end());
    auto const repeated = std::adjacent_find(refusals.begin(), refusals.end());
    EXPECT_TRUE(repeated == refusals.end()) << what << ": the same message more than once" << Listed(refusals);
}

void RunClass(std::wstring const& className) {
    if (wchar_t const* reason = NeededPeer(className))
        GTEST_SKIP() << "needs " << platform::ToUtf8(CString(reason));
    // Whatever the modules write into the working folder lands in a fresh one.
    seatest::TempFolder folder;
    struct WorkingFolder {
        explicit WorkingFolder(std::filesystem::path const& path) : previous(std::filesystem::current_path()) {
            std::filesystem::current_path(path);
        }
        ~WorkingFolder() { std::filesystem::current_path(previous); }
        std::filesystem::path previous;
    } working(folder.Path());
    // Fresh seas, whose project folder is the fresh working folder.
    seatest::ScopedSeas seas;
    std::string failure;
    ASSERT_TRUE(SeedDatabase(className, folder.Path(), failure)) << failure;
    Watchdog watchdog(platform::ToUtf8(CString(className.c_str())));
    std::vector<HostileTrain> const trains = HostileTrains();
    // The settings' own train at an extreme speed.
    auto const spectrum = std::find_if(trains.begin(), trains.end(), [](HostileTrain const& hostile) {
        return hostile.name.rfind("order spectrum at", 0) == 0;
    });
    // The settings the class writes into seas that held nothing before.
    watchdog.Step("settings it writes");
    std::vector<SeaValue> const values = SubjectSeaValues(className);

    watchdog.Step("wires");
    Rig rig(className);
    rig.DiscoverWires();
    watchdog.Step("create");
    std::vector<Message> withOwnSettings;
    {
        MessageRecorder quiet;
        ASSERT_TRUE(rig.Build()) << "not made with default settings";
        withOwnSettings = quiet.Take();
    }
    MessageRecorder recorder;
    watchdog.Step("milestones");
    rig.Milestones();
    recorder.Take();
    for (HostileTrain const& hostile : trains) {
        watchdog.Step("train: " + hostile.name);
        rig.Feed(hostile.train);
        ExpectOneClearMessage(recorder.Take(), "train '" + hostile.name + "'");
    }
    // What reached the subject and what it sent on, for the log.
    std::string reached;
    for (auto const& [wire, received] : rig.ConnectedInputs())
        reached += " " + platform::ToUtf8(CString(wire.c_str())) + ":" + std::to_string(received);
    std::printf("%s: inputs%s; %zu trains reached the sink\n", platform::ToUtf8(CString(className.c_str())).c_str(),
                reached.empty() ? " none connected" : reached.c_str(), rig.Sink() ? rig.Sink()->Count() : 0);
    watchdog.Step("project change");
    rig.ProjectChange();
    rig.Milestones();
    for (HostileTrain const& hostile : trains)
        rig.Feed(hostile.train);
    recorder.Take();
    watchdog.Step("remove");
    rig.RemoveSubject();
    for (HostileTrain const& hostile : trains) {
        watchdog.Step("after remove: " + hostile.name);
        rig.Feed(hostile.train);
    }
    watchdog.Step("shutdown");
    rig.Shutdown();
    recorder.Take();

    if (char const* reason = SettingsNotHarnessed(className)) {
        std::printf("%s: settings not harnessed: %s\n", platform::ToUtf8(CString(className.c_str())).c_str(), reason);
        return;
    }
    // Every setting the class writes, one field at a time, with each hostile value.
    std::vector<std::wstring> const fields = HostileFields();
    std::printf("%s: %zu settings\n", platform::ToUtf8(CString(className.c_str())).c_str(), values.size());
    constexpr size_t kFieldsPerSetting = 6;
    for (SeaValue const& value : values) {
        size_t const count = std::min(kFieldsPerSetting, WithField(value.value, 1000, L"").size() + 1);
        for (size_t index = 0; index < count && index < kFieldsPerSetting; ++index)
            for (std::wstring const& field : fields) {
                std::string const what = platform::ToUtf8(CString(value.name.c_str())) +
                                         (value.line < 0 ? std::string() : " line " + std::to_string(value.line)) +
                                         " field " + std::to_string(index) + " = " +
                                         platform::ToUtf8(CString(field.substr(0, 24).c_str()));
                watchdog.Step("setting " + what);
                PutValue(value, WithField(value.value, index, field));
                recorder.Take();
                if (rig.Build()) {
                    rig.Feed(trains[2].train);
                    rig.Feed(trains[6].train);
                    if (spectrum != trains.end())
                        rig.Feed(spectrum->train);
                }
                rig.Shutdown();
                ExpectNoRepeatedMessage(recorder.Take(), "setting " + what, value.name, field, NamesRefusals(className),
                                        withOwnSettings);
                PutValue(value, value.value);
            }
    }
}

}  // namespace

constexpr const char* kUsage =
    "Usage: ModuleHarness [GoogleTest flags]\n"
    "\n"
    "Runs every module class that the build's libraries and plug-ins register, one test per class\n"
    "(<Library>.ModuleHarness.<Class>): made with default settings between a scripted source and a\n"
    "recording sink, taken through its life cycle, fed hostile trains, then made again with hostile\n"
    "values in each field of each setting it writes. --gtest_filter picks classes\n"
    "(--gtest_filter='Tessil.ModuleHarness.*'), --gtest_list_tests lists them; --gtest_help lists\n"
    "GoogleTest's flags.\n"
    "\n"
    "  -h, -help, --help  show this text and exit\n";

int main(int argc, char** argv) {
    for (int a = 1; a < argc; ++a)
        if (platform::IsHelpOption(argv[a])) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    ::testing::InitGoogleTest(&argc, argv);
    // GoogleTest has taken its own flags (and left --gtest_help, which it answered); what is left
    // is no option of this program.
    for (int a = 1; a < argc; ++a) {
        if (std::string_view(argv[a]).starts_with("--gtest_"))
            continue;
        std::fprintf(stderr, "ModuleHarness: unknown option '%s'\n%s", argv[a], kUsage);
        return 2;
    }
#ifndef MODULE_HARNESS_SANITIZED
    rlimit const memory{rlim_t{16} << 30, rlim_t{16} << 30};
    setrlimit(RLIMIT_AS, &memory);
#endif
    platform::SetDefaultResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    // Nobody answers a dialog here: a module that would ask an operator reports instead.
    AppIsInteractiveSetter::Set(false);
    CSeaBase seas;
    if (!seas.InitMemoryOnly() || !LoadLibraries(platform::testing::BuildPath(MODULE_HARNESS_LIBRARIES))) {
        std::fprintf(stderr, "ModuleHarness: the libraries of %s did not load\n",
                     platform::testing::BuildPath(MODULE_HARNESS_LIBRARIES).c_str());
        return 2;
    }
    for (RegisteredClass const& registered : RegisteredClasses()) {
        std::string const suite = platform::ToUtf8(CString(registered.library.c_str())) + ".ModuleHarness";
        std::string const name = platform::ToUtf8(CString(registered.name.c_str()));
        std::wstring const className = registered.name;
        ::testing::RegisterTest(
            suite.c_str(), name.c_str(), nullptr, nullptr, __FILE__, __LINE__, [className]() -> ::testing::Test* {
                struct Harnessed : ::testing::Test {
                    explicit Harnessed(std::wstring c) : className(std::move(c)) {}
                    void TestBody() override {
                        // Dialog classes of the dialog modules share the registry.
                        CRuntimeClass* const type = CModuleRegister().SearchModule(className.c_str());
                        // Module dialogs go in through the dialog module.
                        if (type == nullptr ||
                            !(type->IsDerivedFrom(RUNTIME_CLASS(CModule)) || IsModuleDialogClass(type)))
                            GTEST_SKIP() << "not a module class";
                        RunClass(className);
                    }
                    std::wstring className;
                };
                return new Harnessed(className);
            });
    }
    int const result = RUN_ALL_TESTS();
    seas.Cleanup();
    return result;
}
