// SPDX-License-Identifier: LGPL-3.0-or-later
// Paints one waterway over the map picture: yellow to show it, or back in
// the map's own colours.
#pragma once

#include "map/waterway_catalogue.h"

// An index outside 0..kWaterwayCount-1 paints nothing. Leaves the drawing
// colour and fill style as its last step set them.
void drawWaterway(int index, DrawPass pass);
