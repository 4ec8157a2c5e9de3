/*
 * Runs an audio file through a hosted plug-in block by block and writes the result as a float WAV.
 * RenderFile opens both files, checks the channel count and block size, activates the plug-in at
 * the file's rate and hands the loop to RenderBlocks. RenderBlocks de-interleaves each read into
 * per-channel buffers of the chosen precision, processes them and interleaves the output for
 * writing. The plug-in is deactivated whether or not the loop succeeds.
 */
#include "tools/host/WavRenderer.h"

#include <sndfile.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace sheercut_host {

namespace {

struct SndFileCloser
{
  // Closes the file when its owning pointer goes out of scope, on every return path.
  void operator()(SNDFILE* pFile) const { sf_close(pFile); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

template <class T>
bool RenderBlocks(HostedPlugin& plugin, SNDFILE* pIn, int nFileChannels, SNDFILE* pOut, int blockSize,
                  std::string& error)
{
  // At least one buffer each way, even for a plug-in reporting no channels.
  const int nIn = std::max(plugin.NInputChannels(), 1);
  const int nOut = std::max(plugin.NOutputChannels(), 1);
  // The file channel count is 1 or 2, as RenderFile checks before calling.
  std::vector<float> interleavedIn(static_cast<size_t>(blockSize * nFileChannels));
  std::vector<float> interleavedOut(static_cast<size_t>(blockSize * nOut));
  std::vector<std::vector<T>> inputs(static_cast<size_t>(nIn), std::vector<T>(static_cast<size_t>(blockSize)));
  std::vector<std::vector<T>> outputs(static_cast<size_t>(nOut), std::vector<T>(static_cast<size_t>(blockSize)));
  std::vector<T*> inPtrs, outPtrs;
  for (auto& channel : inputs)
    inPtrs.push_back(channel.data());
  for (auto& channel : outputs)
    outPtrs.push_back(channel.data());

  for (;;)
  {
    const sf_count_t nFrames = sf_readf_float(pIn, interleavedIn.data(), blockSize);
    // The loop ends at end of file or on a read error; the last block may be shorter than
    // blockSize and is processed at its own length.
    if (nFrames <= 0)
      break;
    for (int c = 0; c < nIn; ++c)
    {
      // A mono file feeds every input channel.
      const int fileChannel = std::min(c, nFileChannels - 1);
      for (sf_count_t i = 0; i < nFrames; ++i)
        inputs[static_cast<size_t>(c)][static_cast<size_t>(i)] =
          static_cast<T>(interleavedIn[static_cast<size_t>(i * nFileChannels + fileChannel)]);
    }
    if (!plugin.Process(inPtrs.data(), outPtrs.data(), static_cast<int>(nFrames)))
    {
      error = "the plug-in refused to process";
      return false;
    }
    for (int c = 0; c < nOut; ++c)
    {
      for (sf_count_t i = 0; i < nFrames; ++i)
        interleavedOut[static_cast<size_t>(i * nOut + c)] =
          static_cast<float>(outputs[static_cast<size_t>(c)][static_cast<size_t>(i)]);
    }
    // A short write is treated as failure.
    if (sf_writef_float(pOut, interleavedOut.data(), nFrames) != nFrames)
    {
      error = "cannot write the output file";
      return false;
    }
  }
  return true;
}

} // namespace

bool RenderFile(HostedPlugin& plugin, const std::string& inputPath, const std::string& outputPath,
                const RenderOptions& options, std::string& error)
{
  SF_INFO inInfo{};
  SndFilePtr pIn(sf_open(inputPath.c_str(), SFM_READ, &inInfo));
  if (!pIn)
  {
    error = "cannot read " + inputPath + ": " + sf_strerror(nullptr);
    return false;
  }
  // Only 1 or 2 channels are accepted.
  if (inInfo.channels < 1 || inInfo.channels > 2)
  {
    error = inputPath + ": only mono and stereo files can be rendered";
    return false;
  }
  if (options.blockSize <= 0)
  {
    error = "the block size must be positive";
    return false;
  }

  SF_INFO outInfo{};
  outInfo.samplerate = inInfo.samplerate;
  // The output file has the plug-in's output channel count, at least 1, and always 32-bit float
  // samples.
  outInfo.channels = std::max(plugin.NOutputChannels(), 1);
  outInfo.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SndFilePtr pOut(sf_open(outputPath.c_str(), SFM_WRITE, &outInfo));
  if (!pOut)
  {
    error = "cannot write " + outputPath + ": " + sf_strerror(nullptr);
    return false;
  }

  plugin.SetOffline(options.offline);
  // The block size becomes the plug-in's maximum block, matching what RenderBlocks reads per step.
  if (!plugin.Activate(inInfo.samplerate, options.blockSize))
  {
    error = "the plug-in refused to activate";
    return false;
  }
  const bool ok = options.use64Bit
                    ? RenderBlocks<double>(plugin, pIn.get(), inInfo.channels, pOut.get(), options.blockSize, error)
                    : RenderBlocks<float>(plugin, pIn.get(), inInfo.channels, pOut.get(), options.blockSize, error);
  // Runs on both success and failure, so the plug-in is never left active after a render.
  plugin.Deactivate();
  return ok;
}

} // namespace sheercut_host
