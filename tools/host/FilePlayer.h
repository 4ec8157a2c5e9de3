#pragma once
// Plays a mono or stereo sound file through a hosted plug-in at the pace of real time, over and
// over, on a thread of its own: the host's audio thread while the editor shows.

#include "tools/host/HostedPlugin.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace sheercut_host {

class FilePlayer
{
public:
  FilePlayer() = default;
  ~FilePlayer() { Stop(); }
  FilePlayer(const FilePlayer&) = delete;
  FilePlayer& operator=(const FilePlayer&) = delete;

  // Reads the file whole, activates the plug-in at the file's rate and starts playing. [main-thread]
  bool Start(HostedPlugin& plugin, const std::string& path, int blockSize, std::string& error);
  // Stops playing and deactivates the plug-in. [main-thread]
  void Stop();
  // Blocks processed so far.
  long Blocks() const { return mBlocks; }

private:
  void Play();

  HostedPlugin* mPlugin = nullptr;
  std::vector<std::vector<float>> mChannels; // the file's channels, de-interleaved
  double mSampleRate = 0.0;
  int mBlockSize = 512;
  std::atomic<bool> mRunning{false};
  std::atomic<long> mBlocks{0};
  std::thread mThread;
};

} // namespace sheercut_host
