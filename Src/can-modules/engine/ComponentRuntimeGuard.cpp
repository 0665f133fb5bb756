/*
 * Sets up the CAN component runtime on the first call and answers later calls from the stored
 * result. Once it is up, its messages go on to PrWin, each with a line end added.
 */
#include "can-modules/engine/ComponentRuntimeGuard.h"

#include "can-libraries/Cormant/ComponentRuntime.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

namespace korvid {

namespace {
bool g_done = false;
bool g_result = true;
}  // namespace

bool ensure_component_runtime() {
    if (g_done)
        return g_result;
    // Set before the attempt: a call that comes back here meanwhile returns g_result, still true.
    g_done = true;
    if (ZorComponentRuntime::InitApplication(CSeaBase::DefaultPath(), L"JZ_CAN", L"Korvid")) {
        ZorComponentRuntime::RegisterOnUiMessageCb([](CString message, int style) {
            message += L"\n";
            PrWin::Output(message.GetString(), PrWin::CatDebugging, static_cast<PrWin::Style>(style));
        });
    } else {
        g_result = false;
        PrWin::Output(L"Korvid: the CAN component runtime could not be initialised\n", PrWin::CatInternal,
                      PrWin::StyleWarning);
    }
    return g_result;
}

void store_component_settings() { ZorComponentRuntime::StoreSettingsToMedium(); }

}  // namespace korvid
