#pragma once
// The plug-in: one object per instance a host creates. It owns the framework state, the settings
// members that mirror the parameters, the stage caches and (as they are added) the audio engine,
// the display senders, the preset library and the editor theme.

#include "dsp/ClipStage.h"
#include "dsp/Crossover3Band.h"
#include "dsp/LoudnessMeter.h"
#include "dsp/Oversampler.h"
#include "dsp/PeakDisplayCollector.h"
#include "dsp/PeakEnvelope.h"
#include "platform/iplug/WDL_String.h"
#include "platform/os/CriticalSection.h"
#include "plugin/COfflineOnlineRenderConfig.h"
#include "plugin/DisplaySenders.h"
#include "plugin/IExtPDCHandler.h"
#include "plugin/IMPlugPaths.h"
#include "plugin/ISheercutEditor.h"
#include "plugin/IXMLPreset.h"
#include "plugin/MeterLevels.h"
#include "plugin/ParamRamp.h"
#include "plugin/ReadoutLevels.h"
#include "plugin/RelaxedAtomic.h"
#include "plugin/SheercutBase.h"
#include "plugin/SheercutConfig.h"
#include "plugin/SheercutControlTags.h"
#include "plugin/StageParams.h"
#include "presets/CMABStore.h"
#include "presets/IXMLParameters.h"
#include "presets/PresetLibrary.h"
#include "presets/ClipResponseFileList.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// Preset categories in group order 0..5.
extern const char* const kPresetCategoryNames[6];

// Process-wide (one each per deliverable): the automatic update check has run in this process;
// the last check, automatic or manual, found a newer version. [main-thread]
extern std::atomic<bool> gAutoUpdateCheckDone;
extern std::atomic<bool> gUpdateAvailable;

class Sheercut final : public SheercutFormatBase,
                       public IMPlugPaths,
                       public IExtPDCHandler,
                       public IXMLPreset,
                       public IXMLParameters,
                       public CMABStore,
                       public COfflineOnlineRenderConfig
{
public:
  struct StageChunkTaps; // below, with the audio engine

  // With makeEditor, the plug-in has an editor: the factory makes the editor half (ui/) as the
  // constructor's last step. Without, it has none (the audio engine's tests and tools).
  explicit Sheercut(const iplug::InstanceInfo& info, SheercutEditorFactory makeEditor = nullptr);
  // Closes an editor that is still open first.
  ~Sheercut() override;

  // [any-thread] no gain reduction is reported.
  double GetGainReduction() override { return 1.0; }

  // [any-thread: audio for host automation in VST3/CLAP] Mirrors a changed parameter into its
  // settings member, reconfigures the engine where needed and dispatches the editor's action codes.
  void OnParamChange(int paramIdx, iplug::EParamSource source, int sampleOffset) override;

  // [audio-thread]
  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override;
  // [audio-thread] Re-initialise the engine when sample rate, block size or the factor in force
  // changed.
  void OnReset() override;
  void OnActivate(bool active) override;
  // [any-thread: audio in VST3, the host's calling thread in VST2] the host's bypass switch
  // flipped. Takes the DSP lock.
  void OnBypassChanged() override;

  // [main-thread] the 20 ms editor timer, whether or not the editor is open.
  void OnIdle() override;
  // [main-thread] every parameter's change handler after a state load, a preset recall or a
  // reset; then the latency is reported to every identified host but Pro Tools.
  void OnParamReset(iplug::EParamSource source) override;
  // [main-thread] the editor opened: its controls take every parameter's value. / It closed.
  void OnUIOpen() override;
  void OnUIClose() override;

  // [any-thread] Asks for the editor's visibility groups and display settings to follow the
  // parameters. Only a flag is raised here (callers run on the audio thread, inside the DSP lock,
  // or on a host's thread): the next idle tick regroups the controls on the editor thread.
  void UpdateGUI() { mGUIUpdatePending.store(true, std::memory_order_release); }
  // [main-thread] Takes the request UpdateGUI raised: true when there was one.
  bool TakeGUIUpdateRequest() { return mGUIUpdatePending.exchange(false, std::memory_order_acquire); }

  // [main-thread] The score and loudness readouts of the open editor, from the measurements the
  // audio thread last published: the clip and saturation scores of stage 0 (single band) or the
  // sum of the three bands' (multiband), the input and output loudness and peak levels and their
  // differences.
  void UpdateReadouts();
  // [main-thread] Writes one readout of the open editor (a text control found by its tag; any other
  // control, or none, is left alone), in the text FormatReadout gives.
  void SetReadout(int ctrlTag, double value, bool isSigned, bool dashes);
  // A readout's text: "---.- " for a value below -140 with dashes; otherwise with isSigned the
  // value with its sign and one decimal ("+0.3", "-14.2"), else one decimal and a blank ("999.9 ").
  static constexpr int kReadoutTextSize = 32;
  static void FormatReadout(double value, bool isSigned, bool dashes, char (&text)[kReadoutTextSize]);

  // The editor half, null for a plug-in without an editor.
  ISheercutEditor* GetEditorHalf() const { return mEditor.get(); }

  // Sets a parameter to a plain value as the editor would: informs the host, runs OnParamChange
  // with kUI and updates the editor. Nothing happens when the value is already current.
  void SetParamAndInform(int paramIdx, double value);
  // [main-thread] Sets "GUI scale" (host and editor told when it changes) and asks the idle task
  // to resize the editor.
  void SetGuiScaleAndResize(double scale);

  // Latency in base-rate samples for the oversampling factor in force.
  int32_t ComputeLatency() const;
  // The factor of an oversampling mode index: 1, 2, 4, ..., 256 for 0..8, else 1.
  static int FactorForModeIndex(int modeIndex);

  const StageParams& GetStageParams(int stage) const { return mStageParams[stage]; }

  // [main-thread] The clip-response display's curve: the edited stage's transfer curve (without
  // saturation) at one input level, evaluated on curveStage, the editor's own stage, which first
  // takes the edited stage's current parameter values by the recipe the audio stages follow. The
  // edited stage is stage 0 in single-band mode, else stage 1, 2 or 3 for the active band 0, 1 or
  // 2; with any other band the input comes back unchanged.
  float ClipResponseCurve(ClipStage& curveStage, float input) const;

  // State and presets ---------------------------------------------------------------------------
  // [any-thread but audio] The complete state: the state container with every parameter and the
  // A/B store. The three calls hold the state lock.
  bool SerializeState(iplug::IByteChunk& chunk) const override;
  // [any-thread but audio] Reads a state container at startPos; see ReadStateContainer.
  int UnserializeState(const iplug::IByteChunk& chunk, int startPos) override;
  // [any-thread but audio] What ReadStateContainer would return, changing nothing.
  int CheckState(const iplug::IByteChunk& chunk, int startPos) const override;

  // Appends one complete state container (parameters and A/B store); false when a part of the
  // frame or either text could not be appended (what was appended stays: the caller drops it).
  bool WriteStateContainer(iplug::IByteChunk& chunk) const;
  // Reads the container at startPos, all or nothing: its frame and both texts are checked before
  // anything is applied; then the parameters (only the preset parameters while the preset
  // library's partial-load flag is set) with their change handlers, then the A/B store. Returns
  // the position after the container; startPos, with nothing changed, when no container starts
  // there; -1, with nothing changed, for a container that is damaged anywhere or from another
  // vendor, plug-in or version.
  int ReadStateContainer(const iplug::IByteChunk& chunk, int startPos);

  // Builds the factory presets and makes preset slot 0 "Init"; returns their number (26).
  int MakeFactoryPresets();
  // Appends a factory preset made of the pairs (parameters not given take their defaults).
  void AddFactoryPreset(const char* pName, int category, int nPairs, const PresetValuePair* pPairs);
  // Fills preset from the pairs, appending a preset chunk to whatever it holds; the group stays.
  void MakePresetFromPairs(iplug::IPreset& preset, const char* pName, int nPairs, const PresetValuePair* pPairs);
  // Fills preset from a preset file (entries the file does not give take their defaults).
  void LoadPresetFileIntoSlot(iplug::IPreset& preset, const char* pPath);
  // Copies a preset into preset slot 0, the slot the host sees.
  void CopyToFirstPreset(const iplug::IPreset& source);

  // [main-thread] The preset menu's recall of a listed factory or user preset: only the preset
  // parameters change, the A/B store stays; the host learns of the preset change.
  void RecallListedPreset(const iplug::IPreset& preset);
  // [main-thread] The preset menu's reset: every parameter back to its default.
  void RecallInitPreset();

  // [main-thread] The preset-file actions, each a function of the path the editor chose.
  // Load preset: the file's values, every change handler, the host told of the preset change.
  bool LoadPresetFile(const char* pPath);
  // A preset file of this plug-in that LoadPresetFile takes (read, nothing changed).
  bool IsPresetFile(const char* pPath);
  // Save preset: the current values, named after the file.
  bool SavePresetFile(const char* pPath);
  // Save as default: the current values as "default.krs" of the format folder.
  bool SaveDefaultPresetFile();
  // Rescan: the user presets rebuilt from the preset files of a folder, or of the data folder.
  void ScanPresetFolder(const char* pFolder);
  void RescanPresets();
  // Construction: loads the format folder's default preset, when there is one.
  bool LoadDefaultPreset();

private:
  // Full (re)initialisation of the engine for the snapshot's rate and block size and the factor
  // in force. [DSP lock held, or construction] Allocates only what PrepareDSP did not prepare.
  // pDriftSeeds: the saturators' drift starts drawn ahead (mAheadDriftSeeds), null to draw them.
  void InitDSP(const int* pDriftSeeds = nullptr);
  // Builds what InitDSP will need for the mode index, rate, block size and input count (the
  // resamplers of the factor, storage sized by the processing rate) without touching anything the
  // audio thread uses, so that InitDSP under the DSP lock only swaps it in. [inside a
  // ReconfigurationScope, outside the DSP lock]
  void PrepareDSP(int modeIndex, double sampleRate, int blockSize, int nInputs);
  // Frees what the last InitDSP replaced and the resamplers of factors neither in force nor kept
  // for the other render mode, and prepares what the other render mode needs (its resamplers and
  // meter storage), so that the host's switch to it costs the audio thread no build. [the
  // outermost ReconfigurationScope's end, outside the DSP lock]
  void ReleaseUnusedDSP();
  // The mode index offline rendering uses: "OS offline mode" - 1, or "OS mode" for "1:1".
  int OfflineModeIndex() const;
  // The factor of the render mode not in force (offline while online and the other way round),
  // whose resamplers stay prepared so that the host's switch costs no build.
  int OtherRenderFactor() const;
  // "OS mode" changed: prepare, swap under the DSP lock, release.
  void ApplyOSMode();
  // True when everything the mode index needs is prepared: InitDSP then allocates nothing.
  bool IsReadyForModeIndex(int modeIndex) const;
  // [audio-thread, DSP lock held] The host switched between real-time and offline rendering
  // (GetRenderingOffline no longer matches the online flag): from this block on, the engine runs
  // the new mode's factor, swapped in from what the reconfigurations prepared (nothing allocated,
  // built or waited for), and the new latency is in force and pending for the report. While a
  // reconfiguration holds its lock, or nothing is prepared for the mode, a later block switches.
  void FollowRenderMode();
  // [main-thread] Prepares the render mode the audio thread could not switch to.
  void PrepareRequestedRenderMode();

  // Serialises engine reconfigurations (never taken by the audio thread); the outermost scope
  // frees what they replaced when it ends, outside the DSP lock.
  class ReconfigurationScope
  {
  public:
    explicit ReconfigurationScope(Sheercut& plug);
    ~ReconfigurationScope();
    ReconfigurationScope(const ReconfigurationScope&) = delete;
    ReconfigurationScope& operator=(const ReconfigurationScope&) = delete;

  private:
    Sheercut& mPlug;
  };
  // Finisher and safety stages, crossover frequencies and computed latency from their parameters.
  void UpdateCeilingStages();
  // The constructor's last step: the editor half, when the deliverable has one.
  void InitEditorFuncs(SheercutEditorFactory makeEditor);
  // Reports a latency to an identified host.
  void ApplyLatency(int latency);
  // Reports the pending latency when it differs from the one reported, except to Pro Tools.
  void ReportPendingLatency();
  // Shared by OnReset and OnActivate.
  void ReconfigureForHost();
  void OnStageParamChange(int paramIdx, int stage, int baseOffset, bool& changed);
  // The editor's action codes 150..174.
  void OnAction(int action);
  void UpdateCeilingStagesLocked();

  void ProcessChunk(iplug::sample** inputs, iplug::sample** outputs, int nFrames, int nIn, int nOut);
  void ProcessSingleBand(iplug::sample** inputs, iplug::sample** outputs, int nFrames, int nIn, int nOut);
  void ProcessMultiBand(iplug::sample** inputs, iplug::sample** outputs, int nFrames, int nIn, int nOut);
  void UpdateStageCoefficients(int baseOffset, int stage);
  double ProcessStageSample(double& l, double& r, double dryL, double dryR, double* tap, double d, int baseOffset,
                            int stage);
  void FeedStageFollowers(const double* tap);
  // Queues the held peak-display packet, carrying the pending reset request, which is taken only
  // when the packet found room in the queue. Nothing happens while no packet is held.
  void PushPeakDisplayData(double rate);
  // The followers' readings for the editor, at the end of a block.
  void PublishMeterLevels();
  // The measurements behind the readouts, at the end of a block.
  void PublishReadoutLevels();

  // The block path: while a stage's curves rest (no ramp of the stage's shape, of smart silence or
  // of delta moves in this block; its levels and mix may) its samples go through in chunks of
  // arrays, the curves a vector at a time, with the very arithmetic of ProcessStageSample
  // otherwise.
  // True when stage's chunks may run in blocks in this block.
  bool StageRestsThisBlock(int stage) const;
  // One chunk of n <= kChunk samples l, r of stage, as ProcessStageSample processes them one at a
  // time (d is 100 times the delta ramp's resting value): the taps and the decoded result go to
  // taps (whose decoded pointers may point at l or r).
  void ProcessStageChunk(const double* l, const double* r, int n, double d, int stage, StageChunkTaps& taps);
  // FeedStageFollowers for a chunk of taps.
  void FeedStageFollowersChunk(const StageChunkTaps& taps, int n);
  void ProcessSingleBandBlocks(const double* inL, const double* inR, double* outL, double* outR, int nFrames);
  void ProcessMultiBandBlocks(const double* inL, const double* inR, double* outL, double* outR, int nFrames,
                              const double* gains, int slope, bool monitor, int activeBand);
  double ParamValue(int paramIdx) const { return GetParam(paramIdx)->Value(); }
  int ParamInt(int paramIdx) const { return static_cast<int>(GetParam(paramIdx)->Value()); }

  // Defines all 149 parameters with the defaults held by the settings members.
  void InitParams();
  // Defines the 30 parameters of one clip stage at kClipStageBase + baseOffset.
  void InitStageParams(int stage, int baseOffset);

public:
  // Idle requests and change flags.
  RelaxedAtomic<bool> mShowAboutRequest = false;
  RelaxedAtomic<bool> mUpdateCheckRequest = false;

  // Web links shown by the editor.
  WDL_String mChangeLogURL;
  WDL_String mManualURL;
  WDL_String mDataFolderURL;

  // The DSP lock: block processing, reset, activation and every engine reconfiguration.
  os::CriticalSection mCriticalSection;
  // Held around a whole reconfiguration (preparation outside the DSP lock, the swap inside it, the
  // release after it); the audio thread only tries it, and never waits for it.
  os::CriticalSection mReconfigureSection;
  int mReconfigureDepth = 0;
  // The drift starts of every clip stage's saturator (two each, in the order InitDSP takes them),
  // drawn from the C generator on the main thread for the audio thread's switch of render mode,
  // which must not draw (the generator's lock could make it wait). [reconfigure section]
  static constexpr int kNumDriftSeeds = 2 * (2 * kNumClipStages + 2 + 2);
  int mAheadDriftSeeds[kNumDriftSeeds] = {};
  bool mAheadDriftSeedsDrawn = false;
  // The audio thread found nothing prepared for the host's new render mode. [any-thread]
  RelaxedAtomic<bool> mRenderModePrepareRequest = false;
  // The host has set the engine up (a reset or an activation) since construction: until then the
  // rate and block size are placeholders and no resampler is built. [reconfiguration scope]
  bool mHostConfigured = false;

  RelaxedAtomic<bool> mGuiScaleChanged = false;
  RelaxedAtomic<bool> mTooltipsChanged = false;
  RelaxedAtomic<double> mGuiScale = 1.0;
  int32_t mEditorWidth = kEditorWidth;
  int32_t mEditorHeight = kEditorHeight;

  // Settings members, each the mirror of one parameter. The parameter handler writes them on
  // whichever thread delivers a change; the audio thread and the editor read them: each is a
  // relaxed atomic (a reader wants the latest value, never a torn one, and no order).
  RelaxedAtomic<int32_t> mAutoUpdateCheck = 1;
  RelaxedAtomic<int32_t> mShowTooltips = 1;
  RelaxedAtomic<int32_t> mParameterAB = 0;
  RelaxedAtomic<int32_t> mOSMode = 0;
  RelaxedAtomic<int32_t> mOSOfflineMode = 0;
  StageParams mStageParams[kNumClipStages];
  RelaxedAtomic<int32_t> mFinisherMode = 0;
  RelaxedAtomic<int32_t> mDeltaClipMode = 1;
  RelaxedAtomic<int32_t> mDeltaMode = 0;
  RelaxedAtomic<int32_t> mMonitorMode = 0;
  RelaxedAtomic<int32_t> mDCBlockMode = 0;
  RelaxedAtomic<int32_t> mBypassMode = 0;
  RelaxedAtomic<int32_t> mEnableMB = 0;
  RelaxedAtomic<int32_t> mMBFilterSlope = 0;
  RelaxedAtomic<double> mMBOutputVolume = 0.0;
  RelaxedAtomic<double> mMBCrossOverFreq1 = 200.0;
  RelaxedAtomic<double> mMBCrossOverFreq2 = 3000.0;
  RelaxedAtomic<double> mMBCeil = 0.0;
  RelaxedAtomic<int32_t> mPeakDisplayMeterScale = 4;
  RelaxedAtomic<int32_t> mPeakDisplaySpeed = 2;
  RelaxedAtomic<int32_t> mPeakDisplayPause = 0;
  RelaxedAtomic<int32_t> mDAWSyncMode = 1;
  RelaxedAtomic<int32_t> mSmartSilenceMode = 0;
  RelaxedAtomic<int32_t> mInfoViewMode = 0;
  RelaxedAtomic<int32_t> mBigViewMode = 0;
  RelaxedAtomic<int32_t> mActiveBand = 0;
  RelaxedAtomic<int32_t> mDisableDisplayAnimations = 0;
  RelaxedAtomic<int32_t> mDisableMeterAnimations = 0;
  RelaxedAtomic<int32_t> mDisableResponseAnimations = 0;

  // Audio configuration the engine was set up for.
  struct AudioConfig
  {
    RelaxedAtomic<double> sampleRate = 0.0; // also read by the editor's layout
    int32_t blockSize = 0;
    int32_t nInputs = 0;
    int32_t nOutputs = 0;
    RelaxedAtomic<int32_t> computedLatency = 0; // also read outside the DSP lock
    int32_t activity = 0;
  };
  AudioConfig mAudioConfig;

  // Audio engine ---------------------------------------------------------------------------------
  static constexpr int kStageTapSize = 13;
  static constexpr int kChunk = ClipStage::kMaxBlock;

  // The taps of one stage over a chunk (the StageTap fields by index) and its decoded result.
  struct StageChunkTaps
  {
    double output[2][kChunk];  // 0, 1 (and 10, 11): after output gain, before decode
    double delta[2][kChunk];   // 2, 3: delta signal after the safety stages (while delta is heard)
    double gained[2][kChunk];  // 4, 5 (and 6, 7): after input gain
    double mixed[2][kChunk];   // 8, 9: after clip and mix
    double larger[kChunk];     // 12: max(|L|, |R|) after input gain
    const double* decoded[2];  // the stage's result, L and R: output, the input or decodedBuffer
    double decodedBuffer[2][kChunk];
  };

  // Test and benchmark hook: true sends every sample through the per-sample path, the plain form
  // the block path must match.
  bool mPlainStageProcessing = false;
  static constexpr int kSpectrumSize = kSpectrumPacketSize;
  using PeakDisplaySender = ::PeakDisplaySender;
  using SpectrumSender = ::SpectrumSender;

  struct DCBlocker
  {
    double xPrev = 0.0;
    double yPrev = 0.0;
    double coefficient = 0.999;
  };

  // A circular delay of the dry signal by the reported latency. The buffer holds the largest
  // latency of any factor, so a factor change never reallocates it.
  struct DelayLine
  {
    std::vector<double> buffer;
    int32_t capacity = 0;
    int32_t length = 0;
    int32_t writeIndex = 0;

    // [set-up] Delay by latency samples (0: none): capacity max(1, latency), silent history.
    void Init(int latency);

    double Process(double x)
    {
      if (length == 0)
        return x;
      const double y = buffer[static_cast<size_t>(writeIndex)];
      buffer[static_cast<size_t>(writeIndex)] = x;
      if (++writeIndex >= length)
        writeIndex = 0;
      return y;
    }
  };

  // 10^(dB / 20), recomputed only when the level moves.
  struct DbToGainCache
  {
    double db = 0.0;
    double gain = 1.0;
    double Get(double newDb)
    {
      if (newDb != db)
      {
        db = newDb;
        gain = std::pow(10.0, newDb / 20.0);
      }
      return gain;
    }
  };

  // Per clip stage: the level caches and whether its coefficients can move in this block.
  struct StageBlockState
  {
    DbToGainCache input, output, rampedInput, rampedOutput;
    // No parameter of the stage (nor smart silence) changed at this block's start: one coefficient
    // update per block serves every sample.
    bool atRest = false;
    // No field that shapes its curves moves (only levels and mix may): the block path applies.
    bool shapeAtRest = false;
    bool updatedThisBlock = false;
  };

  ClipStage mStages[2][kNumClipStages]; // [left/right][stage]
  StageBlockState mStageBlockState[kNumClipStages];
  StageChunkTaps mChunkTaps[2]; // the block path's taps: the heard (or monitored) stage, another
  DbToGainCache mMBOutputGain;
  DbToGainCache mUnityGain;
  ClipStage mFinisherStages[2];          // D0 left, D1 right, at the base rate
  ClipStage mSafetyStages[2];            // D2 left, D3 right: +3 dBFS limit of the delta signal
  LoudnessMeter mInputLoudness;
  LoudnessMeter mOutputLoudness;
  PeakEnvelope mStageInputFollower;
  PeakEnvelope mInputFast[2];
  PeakEnvelope mInputHold[2];
  PeakEnvelope mOutputFast[2];
  PeakEnvelope mOutputHold[2];
  MeterLevels mMeterLevels;
  ReadoutLevels mReadoutLevels;
  ParamRamp mRamps[kNumParams];
  ParamRamp mBypassRamp;
  ParamRamp mDeltaRamp;
  DCBlocker mDCBlockers[2];
  DelayLine mDryDelay[2];
  std::vector<std::vector<double>> mInputCopy;
  std::vector<std::vector<double>> mInputCopySpare; // prepared for, or replaced by, InitDSP
  Crossover3Band mCrossovers[2];
  Oversampler mOversampler;

  // Requests the audio thread serves at its next block, set from any thread.
  RelaxedAtomic<bool> mMeasurementResetRequest = false;
  PeakDisplaySender mPeakDisplaySender;
  RelaxedAtomic<bool> mPeakDisplayResetRequest = false;
  PeakDisplayCollector mPeakDisplayCollector;
  SpectrumSender mSpectrumSender;
  PeakDisplaySender::Data mPeakDisplayPacket;
  int mPeakDisplayHeld = 0;
  SpectrumSender::Data mSpectrumPacket;
  int mSpectrumFill = 0;
  bool mMetersRun = false;
  double mDryMaximum = 0.0;
  double mOutputMaximum = 0.0;

  // The clip-response files of the data folder and the one the clip preset menu chose.
  ClipResponseFileList mClipResponseFiles;

  // Factory, user and template presets offered by the preset menu.
  PresetLibrary mPresetLibrary;

  bool mUIOpen = false;

private:
  std::unique_ptr<ISheercutEditor> mEditor;
  std::atomic<bool> mGUIUpdatePending{false};
};
