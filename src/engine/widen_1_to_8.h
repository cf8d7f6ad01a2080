// Widening a 1-bit picture to 8 bits.
#pragma once

#include "engine/bitmap.h"

// The 8-bit picture FreeImage_ConvertTo8Bits makes of a 1-bit one (a clear bit becomes index 0,
// a set bit index 255; the grey ramp as palette, reversed for white-on-black, entries 0 and 255
// taken from a two-colour palette; resolution and metadata kept), a whole source byte at a time.
// Null when source is not a 1-bit picture or no memory is left.
Bitmap Widen1To8(FIBITMAP* source);
