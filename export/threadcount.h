#pragma once

namespace quelvara {

// The threads this process runs now; 0 when that cannot be told.
int threadCount();

} // namespace quelvara
