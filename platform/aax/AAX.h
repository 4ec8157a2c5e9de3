#pragma once
// Our declarations of the AAX interface, all in one include.

#include "platform/aax/AAXDescription.h"
#include "platform/aax/AAXEffect.h"
#include "platform/aax/AAXHost.h"
#include "platform/aax/AAXHostServices.h"
#include "platform/aax/AAXSetupInfo.h"
#include "platform/aax/AAXTypes.h"
