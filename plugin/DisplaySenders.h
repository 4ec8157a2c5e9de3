#pragma once
// The packets the audio thread sends to the editor's displays, and the queues that carry them.
// The plug-in owns the senders; the displays (format neutral, they never see the plug-in class)
// take their packet records from here, so there is one definition of each.

#include "platform/iplug/ISender.h"

// Peak display: one packet per completed window, five traces of one value each (trace 0 the
// level after clip and mix, trace 1 after the input gain, 2 to 4 unused); up to 32 packets wait.
using PeakDisplaySender = iplug::IBufferSender<5, 32, 1>;
using PeakDisplayPacket = PeakDisplaySender::Data;

// Spectrum display: the dry input (channel 0) and the processed signal (channel 1), mono, 4096
// samples each, oldest first; up to 4 packets wait.
constexpr int kSpectrumBlockSize = 4096;
constexpr int kSpectrumPacketSize = kSpectrumBlockSize;
using SpectrumSender = iplug::IBufferSender<2, 4, kSpectrumBlockSize>;
using SpectrumPacket = SpectrumSender::Data;
