// What ATK asks of the toolkit: the root object, the toolkit's name, and global event listeners
// (the bridge hears every object's signals through them).
#pragma once

namespace platform::access {

// Installs the answers into ATK's utility class; call on the bridge's thread before the bridge
// starts.
void installToolkit();

} // namespace platform::access
