#pragma once
// The archive reloader as a module "Reloader" of a test's tree, created and post-created.

#include "archive/ArchiveReloader.h"

#include "module-framework/Module.h"

namespace cairnel_test {

inline CArchiveReloader* AddReloader(CModule& root) {
    auto* reloader = new CArchiveReloader;
    reloader->SetUserIfName(L"Reloader");
    reloader->Create(L"Reloader", &root);
    root.AddModule(reloader);
    reloader->PostCreate();
    return reloader;
}

}  // namespace cairnel_test
