#pragma once
// The parameters that make up a clip stage's clip response (the shape of its transfer curve):
// curve mode, dual mode, tone link, the two tones and the eight advanced points. Indices of
// stage 0; for stage s add s * kClipStageStride. The advanced points stand in the order A, B, C, D.

#include "plugin/SheercutParams.h"

constexpr int kNumClipResponseParams = 13;

constexpr int kClipResponseParams[kNumClipResponseParams] = {
  kClip0Mode,           kClip0DualMode,       kClip0LinkTonePN_mode, kClip0Tone_pct,       kClip0AdvancedA_pct,
  kClip0AdvancedB_pct,  kClip0AdvancedC_pct,  kClip0AdvancedD_pct,   kClip0ToneN_pct,      kClip0AdvancedNA_pct,
  kClip0AdvancedNB_pct, kClip0AdvancedNC_pct, kClip0AdvancedND_pct};

static_assert(kClipResponseParams[0] == 24 && kClipResponseParams[4] == 31 && kClipResponseParams[12] == 41,
              "clip-response parameters of stage 0");
