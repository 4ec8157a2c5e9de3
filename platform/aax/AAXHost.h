#pragma once
// What a host offers a running instance: its controller (audio set-up and latency), the
// automation route for parameter values, and the transport read through a MIDI node.

#include "platform/aax/AAXTypes.h"

// The host's view of the timeline. Positions in ticks count 960000 per quarter note.
class AAX_ITransport
{
public:
  static constexpr int64_t kTicksPerQuarter = 960000;

  // [audio-thread]
  virtual AAX_Result GetCurrentTempo(double* pBeatsPerMinute) const = 0;
  virtual AAX_Result IsTransportPlaying(bool* pPlaying) const = 0;
  virtual AAX_Result GetCurrentNativeSampleLocation(int64_t* pSamples) const = 0;
  virtual AAX_Result GetCurrentTickPosition(int64_t* pTicks) const = 0;
  virtual AAX_Result GetCurrentMeter(int32_t* pNumerator, int32_t* pDenominator) const = 0;
  virtual AAX_Result GetCurrentLoopPosition(bool* pLooping, int64_t* pStartTicks, int64_t* pEndTicks) const = 0;

protected:
  ~AAX_ITransport() = default;
};

// A MIDI node of an algorithm's context record; the transport node answers GetTransport.
class AAX_IMIDINode
{
public:
  // [audio-thread] null for nodes of other kinds.
  virtual AAX_ITransport* GetTransport() = 0;

protected:
  ~AAX_IMIDINode() = default;
};

// The host's parameter manager: the plug-in registers its parameters and asks the host to set,
// touch and release them. The host answers a set request with
// AAX_IEffectParameters::UpdateParameterNormalizedValue.
class AAX_IAutomationDelegate
{
public:
  // [main-thread]
  virtual AAX_Result RegisterParameter(AAX_CParamID id) = 0;
  virtual AAX_Result UnregisterParameter(AAX_CParamID id) = 0;
  // [main-thread] normalised value in [0, 1].
  virtual AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) = 0;
  virtual AAX_Result PostTouchRequest(AAX_CParamID id) = 0;
  virtual AAX_Result PostReleaseRequest(AAX_CParamID id) = 0;

protected:
  ~AAX_IAutomationDelegate() = default;
};

// One instance's link to the host.
class AAX_IController
{
public:
  // [main-thread]
  virtual AAX_Result GetSampleRate(float* pSampleRate) const = 0;
  virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* pFormat) const = 0;
  virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* pFormat) const = 0;
  // [main-thread] true for an offline (AudioSuite) instance.
  virtual AAX_Result GetIsAudioSuite(bool* pIsAudioSuite) const = 0;
  // [any-thread] the latency the instance adds, in samples.
  virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
  virtual AAX_Result GetSignalLatency(int32_t* pSamples) const = 0;
  // [main-thread] may be null.
  virtual AAX_IAutomationDelegate* GetAutomationDelegate() = 0;

protected:
  ~AAX_IController() = default;
};
