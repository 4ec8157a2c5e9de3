#pragma once
// The factories of the plug-in's editor half, to hand to the plug-in's constructor.

#include "plugin/ISheercutEditor.h"

// The editor in a platform window inside the host's (what the deliverables use).
std::unique_ptr<ISheercutEditor> MakeSheercutEditor(Sheercut& plug);
// The same editor drawing into its back buffer only, without a window (tests, benchmarks).
std::unique_ptr<ISheercutEditor> MakeHeadlessSheercutEditor(Sheercut& plug);
