// Giving the memory of a replaced collection back to the system.
#pragma once

// Merges the small blocks freed since the last call with their free neighbours. The allocator
// otherwise leaves them aside and merges them all at once the first time a large free block
// forms, which for a million coins freed in turns is a pause of a quarter of a second at the
// last turn: call it after each turn's share.
void mergeFreedBlocks();

// Returns the allocator's free memory to the system; call it once a collection has replaced
// another.
void releaseFreedMemory();
