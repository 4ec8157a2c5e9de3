#pragma once
// Boosted decision-stump classifier of the analysis engine: 20 stumps over the seven features, and a
// decision from the sum of the last four scores.

constexpr int kAnalysisFeatureCount = 7;
constexpr int kStumpCount = 20;
constexpr int kScoreHistoryLength = 4;

struct DecisionStump
{
  int feature;
  float threshold;
  float polarity; // +1 or -1
  float weight;
};

// The trained stumps, in order.
extern const DecisionStump kDecisionStumps[kStumpCount];

struct StumpClassifier
{
  float scores[kScoreHistoryLength];
  int scoreIndex;
};

void StumpClassifier_Init(StumpClassifier* pClassifier);
// The sum of every stump's contribution s x polarity x weight, with s = -1 when the feature is below
// the stump's threshold, else +1.
float StumpClassifier_Score(const float* pFeatures);
// Scores the features into the score history; returns 1 when the four stored scores sum to 0 or more,
// else 0.
int StumpClassifier_Classify(StumpClassifier* pClassifier, const float* pFeatures);
