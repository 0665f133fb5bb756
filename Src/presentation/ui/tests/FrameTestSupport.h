#pragma once
// The main frame over an engine with the recording presentation, for the tests of the frame's
// commands: made and started on a project, destroyed and shut down at the end.

#include "presentation/ui/MainFrm.h"

#include "EngineTestSupport.h"

#include <memory>
#include <vector>

namespace revoraraduzotest {

class FrameEngineTest : public EngineTest {
protected:
    void TearDown() override { Schliessen(); }
    void Machen(std::vector<CString> const& arguments, CRect const& rect = CRect(0, 0, 500, 300)) {
        m_engine = Engine();
        m_frame = new CMainFrame(*m_engine);
        ASSERT_TRUE(m_frame->Erstellen(L"Revoraraduzo", rect));
        ASSERT_EQ(m_engine->StartUp(arguments), CRevoraraduzoEngine::Start::Running);
    }
    void Schliessen() {
        if (m_frame != nullptr && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        m_frame = nullptr;
        if (m_engine)
            m_engine->ShutDown();
        m_engine.reset();
    }

    std::unique_ptr<CRevoraraduzoEngine> m_engine;
    CMainFrame* m_frame = nullptr;
};

}  // namespace revoraraduzotest
