#pragma once
// The parameters a host changed since the editor last looked: one flag per parameter, raised from
// any thread (the audio thread applying automation, the host's main thread, a VST2 host's calling
// thread, several at once) and taken by the editor thread's timer, which then shows each one's
// current value. Lock-free and wait-free: raising is one atomic OR, taking one atomic exchange
// per 64 parameters. Nothing is allocated after construction and no change is lost for want of
// room: a parameter changed twice between two ticks is taken once, and its latest value shown.

#include <atomic>
#include <cstdint>
#include <memory>

namespace iplug {

class IParamChangeSet
{
public:
  explicit IParamChangeSet(int nParams)
  : mNParams(nParams > 0 ? nParams : 0)
  , mNWords((mNParams + 63) / 64)
  , mWords(new std::atomic<uint64_t>[static_cast<size_t>(mNWords)])
  {
    for (int w = 0; w < mNWords; ++w)
      mWords[static_cast<size_t>(w)].store(0, std::memory_order_relaxed);
  }

  IParamChangeSet(const IParamChangeSet&) = delete;
  IParamChangeSet& operator=(const IParamChangeSet&) = delete;

  // [any-thread] an index outside the parameters is ignored.
  void Mark(int paramIdx)
  {
    if (paramIdx < 0 || paramIdx >= mNParams)
      return;
    mWords[static_cast<size_t>(paramIdx / 64)].fetch_or(uint64_t{1} << (paramIdx % 64), std::memory_order_release);
  }

  // [any-thread] every parameter (a state load, a preset recall).
  void MarkAll()
  {
    for (int idx = 0; idx < mNParams; idx += 64)
    {
      const int n = mNParams - idx < 64 ? mNParams - idx : 64;
      mWords[static_cast<size_t>(idx / 64)].fetch_or(n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1,
                                                     std::memory_order_release);
    }
  }

  // [editor-thread: one taker] Calls func(paramIdx) for every marked parameter in index order and
  // clears its mark; a parameter marked again meanwhile is taken at the next call.
  template <class Func>
  void Take(Func&& func)
  {
    for (int w = 0; w < mNWords; ++w)
    {
      uint64_t bits = mWords[static_cast<size_t>(w)].exchange(0, std::memory_order_acquire);
      while (bits)
      {
        const int bit = __builtin_ctzll(bits);
        bits &= bits - 1;
        func(w * 64 + bit);
      }
    }
  }

private:
  int mNParams;
  int mNWords;
  std::unique_ptr<std::atomic<uint64_t>[]> mWords;
};

} // namespace iplug
