#pragma once

// Byte-order reversal of stored fields, in place. The same routine converts in
// both directions.
void SwapShort(void* field);
void SwapLong(void* field);
void SwapPointer(void* field);
// One-byte fields have no byte order: these return the field unchanged.
void* SwapChar(void* field);
void* SwapByte(void* field);
