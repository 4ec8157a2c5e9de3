#pragma once
// What the host tells about its transport, block by block.

namespace iplug {

struct ITimeInfo
{
  double mTempo = 120.0;   // beats per minute; -1 when the host gives no tempo
  double mSamplePos = -1.0;
  double mPPQPos = -1.0;
  double mLastBar = -1.0;
  double mCycleStart = -1.0;
  double mCycleEnd = -1.0;
  int mNumerator = 4;
  int mDenominator = 4;
  bool mTransportIsRunning = false;
  bool mTransportLoopEnabled = false;
};

} // namespace iplug
