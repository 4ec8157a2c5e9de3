#pragma once
// The queues through which the audio engine hands display data to the editor, and their packet
// records. Format neutral and free of the plug-in class: the displays take the record types from
// here.

#include "platform/iplug/ISender.h"

// Samples per channel in a spectrum packet.
constexpr int kSpectrumPacketSize = 4096;

// Peak-display packets: five traces of one value each; 32 packets wait at most.
using PeakDisplaySender = iplug::IBufferSender<5, 32, 1>;
// Spectrum packets: the dry input (channel 0) and the processed signal (channel 1), mono, 4096
// samples each, oldest first; 4 packets wait at most.
using SpectrumSender = iplug::IBufferSender<2, 4, kSpectrumPacketSize>;
