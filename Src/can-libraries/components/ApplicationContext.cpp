// The application context: data folder, settings dictionary and its file, user-interface messages.

#include "can-libraries/components/ApplicationContext.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/CodePage.h"
#include "platform/xml/XmlText.h"
#include "platform/xml/XmlTree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace Brenlo::Project {

namespace {

struct Context {
    std::mutex lock;
    std::wstring dataDir;
    std::wstring projectFile;
    std::wstring connection;
    std::vector<UiMessage::OnUiMessageDelegate> monitors;
};

Context& TheContext() {
    static Context context;
    return context;
}

constexpr char kRoot[] = "dictionary";
constexpr char kEntry[] = "entry";

std::string Narrow(std::wstring const& text) { return platform::WideToUtf8(text); }

std::string Attribute(platform::xml::Node const* element, std::string const& name) {
    for (platform::xml::Node* a = platform::xml::FirstAttribute(element); a != nullptr;
         a = platform::xml::NextSibling(a))
        if (platform::xml::LocalName(a) == name)
            return platform::xml::TextContent(a);
    return {};
}

}  // namespace

bool SettingsDictionary::Lookup(std::wstring const& key, std::wstring& value) const {
    std::lock_guard<std::mutex> const guard(m_lock);
    auto const found = m_entries.find(key);
    if (found == m_entries.end())
        return false;
    value = found->second;
    return true;
}

void SettingsDictionary::Set(std::wstring const& key, std::wstring const& value) {
    std::lock_guard<std::mutex> const guard(m_lock);
    m_entries[key] = value;
}

void SettingsDictionary::Remove(std::wstring const& key) {
    std::lock_guard<std::mutex> const guard(m_lock);
    m_entries.erase(key);
}

std::map<std::wstring, std::wstring> SettingsDictionary::Snapshot() const {
    std::lock_guard<std::mutex> const guard(m_lock);
    return m_entries;
}

void SettingsDictionary::Replace(std::map<std::wstring, std::wstring> entries) {
    std::lock_guard<std::mutex> const guard(m_lock);
    m_entries = std::move(entries);
}

void ProjectDataPath::ApplicationDataDir(std::wstring const& folder) {
    Context& context = TheContext();
    std::lock_guard<std::mutex> const guard(context.lock);
    context.dataDir = folder;
}

std::wstring ProjectDataPath::ApplicationDataDir() {
    Context& context = TheContext();
    std::lock_guard<std::mutex> const guard(context.lock);
    return context.dataDir;
}

SettingsDictionary& ApplicationFile::SeaDict() {
    static SettingsDictionary dictionary;
    return dictionary;
}

void ApplicationFile::InsertXmlProjectFileIntoDict(std::wstring const& name, SettingsDictionary& dict) {
    std::wstring const folder = ProjectDataPath::ApplicationDataDir();
    if (folder.empty())
        throw ComponentError("no application data folder is set");
    std::string const narrowFolder = Narrow(folder);
    struct stat info {};
    if (::stat(narrowFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw ComponentError("the application data folder " + narrowFolder + " does not exist");
    if (::access(narrowFolder.c_str(), W_OK | X_OK) != 0)
        throw ComponentError("the application data folder " + narrowFolder + " cannot be written");
    std::wstring const file = folder + L"/" + name + L".xml";
    std::string const narrowFile = Narrow(file);
    std::map<std::wstring, std::wstring> entries;
    if (::access(narrowFile.c_str(), F_OK) == 0) {
        platform::xml::ParseResult parsed = platform::xml::ParseFile(narrowFile);
        platform::xml::Node* root = parsed.document ? platform::xml::RootElement(parsed.document.get()) : nullptr;
        if (root == nullptr || platform::xml::LocalName(root) != kRoot)
            throw ComponentError("the settings file " + narrowFile + " is not a settings dictionary");
        for (platform::xml::Node* child = platform::xml::FirstChild(root); child != nullptr;
             child = platform::xml::NextSibling(child))
            if (platform::xml::Kind(child) == platform::xml::NodeKind::Element &&
                platform::xml::LocalName(child) == kEntry)
                entries[platform::Utf8ToWide(Attribute(child, "key"))] =
                    platform::Utf8ToWide(Attribute(child, "value"));
    }
    dict.Replace(std::move(entries));
    Context& context = TheContext();
    std::lock_guard<std::mutex> const guard(context.lock);
    context.projectFile = file;
}

void ApplicationFile::PersistanceConnectionType(std::wstring const& type) {
    Context& context = TheContext();
    std::lock_guard<std::mutex> const guard(context.lock);
    context.connection = type;
}

std::wstring ApplicationFile::PersistanceConnectionType() {
    Context& context = TheContext();
    std::lock_guard<std::mutex> const guard(context.lock);
    return context.connection;
}

std::wstring ApplicationFile::ProjectFile() {
    Context& context = TheContext();
    std::lock_guard<std::mutex> const guard(context.lock);
    return context.projectFile;
}

ApplicationSeaBase& ApplicationSeaBase::TheBaseApplicationSea() {
    static ApplicationSeaBase sea;
    return sea;
}

void ApplicationSeaBase::User(std::wstring const& user) {
    std::lock_guard<std::mutex> const guard(m_lock);
    m_user = user;
}

std::wstring ApplicationSeaBase::User() const {
    std::lock_guard<std::mutex> const guard(m_lock);
    return m_user;
}

void ApplicationSeaBase::Project(std::wstring const& project) {
    std::lock_guard<std::mutex> const guard(m_lock);
    m_project = project;
}

std::wstring ApplicationSeaBase::Project() const {
    std::lock_guard<std::mutex> const guard(m_lock);
    return m_project;
}

void PersistData::StoreToMedium() {
    std::wstring const file = ApplicationFile::ProjectFile();
    if (file.empty() || ApplicationFile::PersistanceConnectionType() == L"Stateless")
        return;
    platform::xml::DocPtr doc = platform::xml::NewDocument();
    if (!doc)
        throw ComponentError("out of memory");
    platform::xml::DeclareStandaloneUtf8(doc.get());
    platform::xml::Node* root = platform::xml::NewElement(doc.get(), kRoot);
    platform::xml::SetRootElement(doc.get(), root);
    for (auto const& [key, value] : ApplicationFile::SeaDict().Snapshot()) {
        platform::xml::Node* entry = platform::xml::AppendChild(root, platform::xml::NewElement(doc.get(), kEntry));
        platform::xml::NewAttribute(entry, "key", Narrow(key));
        platform::xml::NewAttribute(entry, "value", Narrow(value));
    }
    std::optional<std::string> const text = platform::xml::Serialize(doc.get());
    if (!text || !platform::WriteFileAtomically(file.c_str(), *text))
        throw ComponentError("the settings file " + Narrow(file) + " could not be written");
}

void UiMessage::AttachMessageMonitor(OnUiMessageDelegate handler) {
    Context& context = TheContext();
    std::lock_guard<std::mutex> const guard(context.lock);
    context.monitors.push_back(std::move(handler));
}

void UiMessage::Raise(std::wstring const& text, int style) {
    std::vector<OnUiMessageDelegate> monitors;
    {
        Context& context = TheContext();
        std::lock_guard<std::mutex> const guard(context.lock);
        monitors = context.monitors;
    }
    for (OnUiMessageDelegate const& monitor : monitors)
        if (monitor)
            monitor(text, style);
}

void UiMessage::DetachAll() {
    Context& context = TheContext();
    std::lock_guard<std::mutex> const guard(context.lock);
    context.monitors.clear();
}

}  // namespace Brenlo::Project
