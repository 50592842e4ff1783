// Giving the memory of a replaced collection back to the system.
#pragma once

// Returns the allocator's free memory to the system; call it once a collection has replaced
// another.
void releaseFreedMemory();
