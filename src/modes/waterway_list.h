// SPDX-License-Identifier: LGPL-3.0-or-later
// The list of all waterway names, in two columns.
#pragma once

void showWaterwayList();
