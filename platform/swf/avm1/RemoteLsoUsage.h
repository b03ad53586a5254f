#pragma once

namespace swf::avm1 {

class Vm;

// RemoteLSOUsage: what pages of a site store, which its one method asks of
// its native (ASnative 2198, 101); offline it knows nothing.
void installRemoteLsoUsage(Vm& vm);

}  // namespace swf::avm1
