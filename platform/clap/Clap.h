#pragma once
// Everything of the CLAP interface that Sheercut's wrapper and tools use.

#include "platform/clap/ClapEntry.h"
#include "platform/clap/ClapEvents.h"
#include "platform/clap/ClapExtAudioPorts.h"
#include "platform/clap/ClapExtGui.h"
#include "platform/clap/ClapExtLatency.h"
#include "platform/clap/ClapExtParams.h"
#include "platform/clap/ClapExtPosixFdSupport.h"
#include "platform/clap/ClapExtRender.h"
#include "platform/clap/ClapExtState.h"
#include "platform/clap/ClapExtTimerSupport.h"
#include "platform/clap/ClapHost.h"
#include "platform/clap/ClapPlugin.h"
#include "platform/clap/ClapProcess.h"
#include "platform/clap/ClapStream.h"
#include "platform/clap/ClapVersion.h"
