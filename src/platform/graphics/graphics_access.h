// SPDX-License-Identifier: LGPL-3.0-or-later
// The screen and the drawing state read back: for presenting and capturing
// frames, and for the tools and tests that look at what was drawn.
#pragma once

#include "platform/graphics/graphics.h"
#include "platform/graphics/pixel_engines.h"

// Read access to the screen for presenting and capturing frames.
const Framebuffer& screenPixels();
const Palette& currentPalette();
bool graphicsActive();  // true between a successful initgraph and closegraph
int getcolor();
int getFillColour();
int getCurrentX();
int getCurrentY();
int getTextFont();   // the font asked for (font 2 even when it fell back)
int getTextSize();

// floodfill in the engine chosen, for tests that try each one; an engine
// this processor cannot run gives way to the baseline vectors.
void floodfillWith(PixelEngine engine, int x, int y, int border);
// Forgets what the fills reached, which a later fill in the same region
// uses again once checked: for benchmarks that time a fill afresh.
void forgetLastFill();

// Pixel access for tests and tools (clipped; reads outside give 0).
int getpixel(int x, int y);
void putpixel(int x, int y, int colour);
