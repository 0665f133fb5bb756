#include "configuration-builder/BlockStack.h"

CBlock* CBlockStack::Push() {
    m_blocks.push_back(std::make_unique<CBlock>());
    UpdateCurrent();
    return m_blocks.back().get();
}

void CBlockStack::Pop() {
    if (!m_blocks.empty())
        m_blocks.pop_back();
    UpdateCurrent();
}

void CBlockStack::UpdateCurrent() { *m_current = m_blocks.empty() ? nullptr : m_blocks.back().get(); }
