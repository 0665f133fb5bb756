#pragma once
// The application context of the CAN components: where their data lives, for which project and
// user, their settings dictionary (one XML file in the data folder, written atomically) and the
// user-interface messages they raise for whoever attached a handler. Failures are thrown as
// ComponentError.

#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>
#include "can-libraries/components/CanComponentsExport.h"

namespace Brenlo::Project {

class CANCOMPONENTS_EXPORT ComponentError : public std::runtime_error {
public:
    explicit ComponentError(std::string const& message) : std::runtime_error(message) {}
};

// A file of a component that cannot be found; its text says which.
class CANCOMPONENTS_EXPORT MissingComponentError : public ComponentError {
public:
    explicit MissingComponentError(std::string const& message) : ComponentError(message) {}
};

// The settings dictionary, string to string; safe from any thread.
class CANCOMPONENTS_EXPORT SettingsDictionary {
public:
    bool Lookup(std::wstring const& key, std::wstring& value) const;
    void Set(std::wstring const& key, std::wstring const& value);
    void Remove(std::wstring const& key);
    std::map<std::wstring, std::wstring> Snapshot() const;
    void Replace(std::map<std::wstring, std::wstring> entries);

private:
    mutable std::mutex m_lock;
    std::map<std::wstring, std::wstring> m_entries;
};

struct CANCOMPONENTS_EXPORT ProjectDataPath {
    static void ApplicationDataDir(std::wstring const& folder);
    static std::wstring ApplicationDataDir();
};

struct CANCOMPONENTS_EXPORT ApplicationFile {
    static SettingsDictionary& SeaDict();
    // Reads "<data folder>/<name>.xml" into the dictionary (a missing file gives an empty one)
    // and remembers it as the file the dictionary is stored to. Throws when the data folder
    // cannot be written or the file is not a dictionary of ours.
    static void InsertXmlProjectFileIntoDict(std::wstring const& name, SettingsDictionary& dict);
    // "Stateless": nothing is read or stored.
    static void PersistanceConnectionType(std::wstring const& type);
    static std::wstring PersistanceConnectionType();
    // The file the dictionary goes to; empty before a project file was inserted.
    static std::wstring ProjectFile();
};

class CANCOMPONENTS_EXPORT ApplicationSeaBase {
public:
    static ApplicationSeaBase& TheBaseApplicationSea();
    void User(std::wstring const& user);
    std::wstring User() const;
    void Project(std::wstring const& project);
    std::wstring Project() const;

private:
    mutable std::mutex m_lock;
    std::wstring m_user;
    std::wstring m_project;
};

struct CANCOMPONENTS_EXPORT PersistData {
    // Writes the dictionary to its project file; throws when that fails. Without a project file,
    // or stateless, nothing is written.
    static void StoreToMedium();
};

struct CANCOMPONENTS_EXPORT UiMessage {
    using OnUiMessageDelegate = std::function<void(std::wstring const& text, int style)>;
    // Every handler attached gets every message, on the thread that raises it.
    static void AttachMessageMonitor(OnUiMessageDelegate handler);
    static void Raise(std::wstring const& text, int style);
    // Test support: every handler detached.
    static void DetachAll();
};

}  // namespace Brenlo::Project
