// Giving memory that a long text's work has freed back to the system. The C library keeps freed
// heap memory for later use; after the many small pieces of a long rich text (its runs, formats,
// layouts and the forms written for the clipboard) it would stay resident for the life of a tray
// program that then holds nothing big.
#pragma once

void ReturnFreedMemory();
// The same once the event loop has run for a moment: what is handed to Qt now (a clipboard form
// on its way to another program) is freed only after it was sent.
void ReturnFreedMemorySoon();

// Lets every large block (a long text's buffer, its piece tables, a clipboard form) take pages
// of its own from the system. The C library otherwise raises that limit after each large free, so
// the next buffers of a long text come from the heap instead: growing one then copies it and
// leaves the old block behind, twice its size resident at the peak. Call once, at the start.
void KeepLargeBlocksApart();
