#pragma once
// What the host tells about its transport, block by block.

namespace iplug {

struct ITimeInfo
{
  double mTempo = -1.0;    // beats per minute; -1 until the host gives a tempo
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
