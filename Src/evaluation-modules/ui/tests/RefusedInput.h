#pragma once
// What a settings window tells when Apply and then OK are clicked: the texts of the message boxes
// shown, each answered with OK. A field the checks refuse gives the same text twice.

#include "FacettaTestSupport.h"
#include "TessilTestSupport.h"

#include "processing-modules/ui/ProcModuleDialogWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostreluitest {

inline std::vector<std::wstring> ToldAtApplyAndOk(CWnd& window) {
    tessiltest::MessageBoxRecorder boxes;
    EXPECT_TRUE(facettatest::ClickControl(window, CProcModuleDialogWindow::IdApply));
    EXPECT_TRUE(facettatest::ClickControl(window, IDOK));
    return boxes.Texts();
}

}  // namespace ostreluitest
