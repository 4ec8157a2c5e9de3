#pragma once
// The packets the audio thread sends to the editor's displays, and the queues that carry them.
// The plug-in owns the senders; the displays (format neutral, they never see the plug-in class)
// take their packet records from here, so there is one definition of each.

#include "platform/iplug/ISender.h"

// Peak display: one packet per completed window, five traces of one value each (trace 0 the
// level after clip and mix, trace 1 after the input gain, 2 to 4 unused); up to 32 packets wait.
using PeakDisplaySender = iplug::IBufferSender<5, 32, 1>;
using PeakDisplayPacket = PeakDisplaySender::Data;

// Spectrum display: blocks of 4096 samples of two channels (dry and processed); up to 4 wait.
constexpr int kSpectrumBlockSize = 4096;
using SpectrumSender = iplug::IBufferSender<2, 4, kSpectrumBlockSize>;
using SpectrumPacket = SpectrumSender::Data;
