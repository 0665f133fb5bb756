#pragma once
// The user-level dialog: operator (0), maintenance (1), administrator (2). Lowering the level
// needs nothing; raising it needs the level's password: the project's entry
// "UserLevelPassword1"/"UserLevelPassword2" of the application sea when there is one (even an
// empty one), else the installation's default password when one is configured; with neither,
// the level cannot be raised. Three wrong passwords in a row lock raising for 30 seconds.
// Modeless, main thread only.

#include "platform/core/CString.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <optional>
#include "main-application/SonvaraMainExport.h"

class CResourceSea;
class CSeaBase;

// What the dialog needs of the main frame.
class SONVARAMAIN_EXPORT IUserLevelHost {
public:
    virtual ~IUserLevelHost() = default;
    // The running project's sea registry; null while none runs.
    virtual CSeaBase* SeaBase() = 0;
    // Applies a changed "CurrentUserLevel".
    virtual void UpdateUserLevel() = 0;
};

class SONVARAMAIN_EXPORT CUserLevelDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 326;
    enum : int {
        IdOperator = 1019,
        IdMaintenance = 1020,
        IdAdministrator = 1021,
        IdPassword1 = 1022,
        IdPassword2 = 1023,
        IdNoPassword = 1024
    };
    enum class Outcome {
        Unchanged,
        Granted,
        Refused
    };

    explicit CUserLevelDialog(IUserLevelHost* host, CWnd* parent = nullptr);
    ~CUserLevelDialog() override;

    void ShowDialog();
    void CloseDialog();
    bool IsOpen() const { return m_open; }
    // Keeps the password entries when the sea is saved with the sediment filter.
    static void MarkPasswordsUsed();

    // "CurrentUserLevel" of the application sea, 2 when missing or without a sea.
    static int CurrentLevel(const CResourceSea* applicationSea);
    // The installation's default password: the value "DefaultUserLevelPassword" of
    // HKEY_CURRENT_USER\Software\Brenlo\Sonvara, stored clear or hashed; none when missing.
    static std::optional<CString> InstallationDefaultPassword();
    // Whether going from current to chosen with the typed text is allowed.
    static Outcome Decide(const CResourceSea* applicationSea, int current, int chosen, const CString& typed,
                          const std::optional<CString>& defaultPassword);
    // After a granted level: a stored password of an older form (clear, "SHA256-") is replaced by
    // the hash of the typed one, written with the sea's next save.
    static void UpgradeStoredPassword(CResourceSea* applicationSea, int level, const CString& typed);

    int ChosenLevel() const { return m_chosen; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void EnablePasswordFields();
    void CloseWindow();

    IUserLevelHost* m_host;
    bool m_open = false;
    CSeaBase* m_seaBase = nullptr;
    int m_current = 2;
    int m_chosen = 2;
    CString m_password1;
    CString m_noPassword;
    CString m_password2;
};
