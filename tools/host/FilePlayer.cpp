/*
 * Decodes the whole file with libsndfile into one float vector per channel and activates the
 * plug-in at the file's sample rate. A worker thread then loops the audio through Process block by
 * block, sleeping to absolute deadlines to keep real-time pace. Stop clears mRunning, joins the
 * thread, then deactivates; Start calls Stop first, so a second Start replaces the first run.
 */
#include "tools/host/FilePlayer.h"

#include <sndfile.h>

#include <algorithm>
#include <chrono>

namespace sheercut_host {

bool FilePlayer::Start(HostedPlugin& plugin, const std::string& path, int blockSize, std::string& error)
{
  Stop();
  SF_INFO info{};
  SNDFILE* pFile = sf_open(path.c_str(), SFM_READ, &info);
  if (!pFile)
  {
    // sf_strerror with no file reports why the last open failed.
    error = "cannot read " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  if (info.channels < 1 || info.channels > 2 || info.frames <= 0 || blockSize <= 0)
  {
    sf_close(pFile);
    error = path + ": only mono and stereo files with sound can be played";
    return false;
  }
  // sf_readf_float may return fewer frames than the header promised; the channels are sized by the
  // frames actually read.
  std::vector<float> interleaved(static_cast<size_t>(info.frames * info.channels));
  const sf_count_t frames = sf_readf_float(pFile, interleaved.data(), info.frames);
  sf_close(pFile);
  mChannels.assign(static_cast<size_t>(info.channels), std::vector<float>(static_cast<size_t>(frames)));
  for (sf_count_t i = 0; i < frames; ++i)
    for (int c = 0; c < info.channels; ++c)
      mChannels[static_cast<size_t>(c)][static_cast<size_t>(i)] = interleaved[static_cast<size_t>(i * info.channels + c)];

  mSampleRate = info.samplerate;
  mBlockSize = blockSize;
  // On refusal mPlugin stays null, so a later Stop does not deactivate a plug-in that was never
  // active.
  if (!plugin.Activate(mSampleRate, mBlockSize))
  {
    error = "the plug-in refused to activate";
    return false;
  }
  mPlugin = &plugin;
  mBlocks = 0;
  mRunning = true;
  mThread = std::thread([this]() { Play(); });
  return true;
}

void FilePlayer::Stop()
{
  if (!mPlugin)
    return;
  mRunning = false;
  if (mThread.joinable())
    mThread.join();
  mPlugin->Deactivate();
  mPlugin = nullptr;
}

void FilePlayer::Play()
{
  // At least one buffer each way, even when the plug-in reports no channels.
  const int nIn = std::max(mPlugin->NInputChannels(), 1);
  const int nOut = std::max(mPlugin->NOutputChannels(), 1);
  const size_t block = static_cast<size_t>(mBlockSize);
  std::vector<std::vector<float>> inputs(static_cast<size_t>(nIn), std::vector<float>(block));
  std::vector<std::vector<float>> outputs(static_cast<size_t>(nOut), std::vector<float>(block));
  std::vector<float*> inPtrs, outPtrs;
  for (auto& channel : inputs)
    inPtrs.push_back(channel.data());
  for (auto& channel : outputs)
    outPtrs.push_back(channel.data());

  const size_t length = mChannels[0].size();
  size_t position = 0;
  const auto blockTime = std::chrono::duration<double>(static_cast<double>(block) / mSampleRate);
  auto next = std::chrono::steady_clock::now();
  while (mRunning)
  {
    for (size_t c = 0; c < inputs.size(); ++c)
    {
      // A mono file feeds every input.
      const std::vector<float>& source = mChannels[std::min(c, mChannels.size() - 1)];
      for (size_t i = 0; i < block; ++i)
        inputs[c][i] = source[(position + i) % length];
    }
    position = (position + block) % length;
    mPlugin->Process(inPtrs.data(), outPtrs.data(), mBlockSize);
    ++mBlocks;
    // Deadlines advance from the previous deadline rather than from now, so time spent processing
    // does not add drift; 512 frames at 48000 Hz is about 10.67 ms, and when behind, sleep_until
    // returns at once.
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(blockTime);
    std::this_thread::sleep_until(next);
  }
}

} // namespace sheercut_host
