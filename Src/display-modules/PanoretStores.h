#pragma once
// The evaluation library's default stores as the display modules ask for them.

#include "evaluation/QEvStoreServer.h"

namespace panoret {

// The default store of the server, null without one (asked quietly: the server reports a
// missing default).
template <class Store>
Store* DefaultStore() {
    auto& server = CEvStoreServer<Store>::Object();
    return server.MaxIndex() > 0 ? server.Store(-1) : nullptr;
}

}  // namespace panoret
