// SPDX-License-Identifier: LGPL-3.0-or-later
// Built only by the layer checks: includes a header its library may not see.
#include KORVANDA_PROBE_HEADER

int main() { return 0; }
