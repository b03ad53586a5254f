#include "platform/win32/DisplayBackend.h"

#include "platform/win32/MemoryDisplayBackend.h"
#include "platform/win32/RandrDisplay.h"

// A fresh connection per call: a cached one would outlive a server that has
// gone away, and these services are called a few times per run at most.
std::unique_ptr<DisplayBackend> DisplayBackend::Open() {
    auto connection = std::make_unique<XConnection>();
    if (*connection) return std::make_unique<RandrDisplay>(std::move(connection));
    return std::make_unique<MemoryDisplayBackend>();
}
