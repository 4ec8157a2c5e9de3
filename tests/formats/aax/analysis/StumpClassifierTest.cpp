#include "formats/aax/analysis/StumpClassifier.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sum of the weights of the 20 stumps: the score when every stump votes positive.
constexpr float kAllPositive = 1.123807f + 0.765697f + 0.412701f + 0.426570f + 0.458908f + 0.326310f +
                               0.292287f + 0.306604f + 0.262362f + 0.147120f + 0.084314f + 0.077929f +
                               0.046505f + 0.101153f + 0.023984f + 0.014321f + 0.045337f + 0.022334f +
                               0.015777f + 0.019120f;

TEST(StumpClassifier, SilenceScoresMinusPoint8785)
{
  const float zeros[kAnalysisFeatureCount] = {};
  EXPECT_NEAR(StumpClassifier_Score(zeros), -0.8785, 1e-4);
}

TEST(StumpClassifier, FeaturesOnThePositiveSideOfEveryStumpScoreTheWholeWeight)
{
  // High flux, dips and crossing skewness; low crossing spread and periodicities; any slope above
  // -10.89.
  const float positive[kAnalysisFeatureCount] = {7.0f, -5.0f, 10.0f, 3.0f, 0.5f, 0.1f, 0.1f};
  EXPECT_NEAR(StumpClassifier_Score(positive), kAllPositive, 1e-5);
  const float negative[kAnalysisFeatureCount] = {5.0f, -12.0f, 2.0f, 1.0f, 0.9f, 0.3f, 0.3f};
  EXPECT_NEAR(StumpClassifier_Score(negative), -kAllPositive, 1e-5);
}

TEST(StumpClassifier, AFeatureAtItsThresholdVotesAsAbove)
{
  float atThreshold[kAnalysisFeatureCount] = {};
  atThreshold[1] = -10.885657f;
  float below[kAnalysisFeatureCount] = {};
  below[1] = std::nextafter(-10.885657f, -100.0f);
  EXPECT_NEAR(StumpClassifier_Score(atThreshold) - StumpClassifier_Score(below), 2.0f * 0.147120f, 1e-6);
}

TEST(StumpClassifier, DecidesOnTheSumOfTheLastFourScores)
{
  StumpClassifier classifier;
  StumpClassifier_Init(&classifier);
  const float positive[kAnalysisFeatureCount] = {7.0f, -5.0f, 10.0f, 3.0f, 0.5f, 0.1f, 0.1f};
  const float silence[kAnalysisFeatureCount] = {};
  // Stored scores start at 0: one silent verdict alone is negative.
  EXPECT_EQ(StumpClassifier_Classify(&classifier, silence), 0);
  EXPECT_EQ(StumpClassifier_Classify(&classifier, positive), 1);
  // +4.97 outweighs up to three silent scores of -0.88; once it drops out of the four, the verdict turns.
  EXPECT_EQ(StumpClassifier_Classify(&classifier, silence), 1);
  EXPECT_EQ(StumpClassifier_Classify(&classifier, silence), 1);
  EXPECT_EQ(StumpClassifier_Classify(&classifier, silence), 1);
  EXPECT_EQ(StumpClassifier_Classify(&classifier, silence), 0);
}

} // namespace
