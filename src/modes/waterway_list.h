// The list of all waterway names, in two columns.
#pragma once

void showWaterwayList();
