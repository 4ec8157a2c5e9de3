/*
 * Scores a seven-feature vector with the 20 trained decision stumps and turns the running score
 * into a yes/no decision. StumpClassifier_Score is stateless and reads only the table.
 * StumpClassifier_Classify stores each new score in a four-slot ring, so StumpClassifier_Init must
 * run first to zero that ring and its index.
 */
#include "formats/aax/analysis/StumpClassifier.h"

#include <cstring>

// Each entry reads as feature index, threshold, polarity, weight. The feature indices used here
// all lie in 0 to 6, within kAnalysisFeatureCount.
const DecisionStump kDecisionStumps[kStumpCount] = {
  {0, 5.694554f, +1.0f, 1.123807f},  {3, 1.444070f, +1.0f, 0.765697f},  {4, 0.844887f, -1.0f, 0.412701f},
  {0, 5.807882f, +1.0f, 0.426570f},  {6, 0.245440f, -1.0f, 0.458908f},  {5, 0.200922f, -1.0f, 0.326310f},
  {5, 0.196127f, -1.0f, 0.292287f},  {0, 5.824250f, +1.0f, 0.306604f},  {4, 0.862523f, -1.0f, 0.262362f},
  {1, -10.885657f, +1.0f, 0.147120f}, {2, 6.042284f, +1.0f, 0.084314f}, {0, 5.820881f, +1.0f, 0.077929f},
  {5, 0.194203f, -1.0f, 0.046505f},  {2, 5.974709f, +1.0f, 0.101153f},  {0, 5.818805f, +1.0f, 0.023984f},
  {5, 0.194148f, -1.0f, 0.014321f},  {4, 0.866923f, -1.0f, 0.045337f},  {5, 0.194921f, -1.0f, 0.022334f},
  {0, 5.820068f, +1.0f, 0.015777f},  {4, 0.868066f, -1.0f, 0.019120f},
};

void StumpClassifier_Init(StumpClassifier* pClassifier) { std::memset(pClassifier, 0, sizeof(*pClassifier)); }

float StumpClassifier_Score(const float* pFeatures)
{
  float score = 0.0f;
  for (const DecisionStump& stump : kDecisionStumps)
  {
    // A feature exactly at the threshold gives a difference of 0, which is not below 0, so it
    // counts as +1.
    const float side = pFeatures[stump.feature] - stump.threshold < 0.0f ? -1.0f : 1.0f;
    score += side * stump.polarity * stump.weight;
  }
  return score;
}

int StumpClassifier_Classify(StumpClassifier* pClassifier, const float* pFeatures)
{
  pClassifier->scores[pClassifier->scoreIndex] = StumpClassifier_Score(pFeatures);
  // The mask wraps the index only because kScoreHistoryLength is a power of two: from slot 3, (3 +
  // 1) & 3 = 0.
  pClassifier->scoreIndex = (pClassifier->scoreIndex + 1) & (kScoreHistoryLength - 1);
  float sum = 0.0f;
  for (float s : pClassifier->scores)
    sum += s;
  // Before four calls, the slots not yet written still hold the 0 from Init, so the first
  // decisions rest on fewer scores.
  return sum >= 0.0f ? 1 : 0;
}
