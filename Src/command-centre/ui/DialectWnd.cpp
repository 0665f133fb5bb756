#include "command-centre/ui/DialectWnd.h"

#include "command-centre/ui/EnterSerialWnd.h"
#include "command-centre/ui/PluginWnd.h"
#include "command-centre/ui/VyrDecoderPluginDummyCmdDlg.h"
#include "command-centre/ui/VyrDecoderPluginExtErrorDlg.h"
#include "command-centre/ui/VyrDecoderPluginGetValuesDlg.h"
#include "command-centre/ui/VyrDecoderPluginSpeicherStrategieDlg.h"
#include "command-centre/ui/VyrDecoderPluginTervanDlg.h"

std::unique_ptr<CDialectWnd> MakeDialectWindow(CModule& module) {
    if (auto* tervan = dynamic_cast<CVyrDecoderPluginTervan*>(&module))
        return std::make_unique<CVyrDecoderPluginTervanDlg>(*tervan);
    if (auto* values = dynamic_cast<CVyrDecoderPluginGetValues*>(&module))
        return std::make_unique<CVyrDecoderPluginGetValuesDlg>(*values);
    if (auto* errors = dynamic_cast<CVyrDecoderPluginExtError*>(&module))
        return std::make_unique<CVyrDecoderPluginExtErrorDlg>(*errors);
    if (auto* scheme = dynamic_cast<CVyrDecoderPluginSpeicherStrategie*>(&module))
        return std::make_unique<CVyrDecoderPluginSpeicherStrategieDlg>(*scheme);
    if (auto* dummy = dynamic_cast<CVyrDecoderPluginDummyCommands*>(&module))
        return std::make_unique<CVyrDecoderPluginDummyCmdDlg>(*dummy);
    if (auto* serial = dynamic_cast<CEnterSerialModDlg*>(&module))
        return std::make_unique<CEnterSerialWnd>(*serial);
    return MakePluginWindow(module);
}
