#pragma once
// The stack of open conditional blocks of one preprocessor run, shared by all its files.

#include <memory>
#include <vector>

// One open conditional block.
class CBlock {
public:
    bool m_bElsifActivatedOnce = false;  // a branch of this block has set the output flag
    bool m_bActive = false;              // the block can still set the output flag
    bool m_bBranchOn = false;            // output state of the current branch, restored after a nested end
};

// Owns its blocks; after every push and pop the preprocessor's current-block pointer names the top.
class CBlockStack {
public:
    explicit CBlockStack(CBlock** current) : m_current(current) {}
    CBlockStack(const CBlockStack&) = delete;
    CBlockStack& operator=(const CBlockStack&) = delete;

    CBlock* Push();
    void Pop();
    bool IsEmpty() const { return m_blocks.empty(); }

private:
    void UpdateCurrent();

    CBlock** m_current;
    std::vector<std::unique_ptr<CBlock>> m_blocks;
};
