#pragma once
// The plain values of the AAX interface: result codes, four-character identifiers, context field
// indices, stem formats, description properties, meter kinds and MIDI node kinds.

#include <cstddef>
#include <cstdint>

// Every call across the interface answers with a result: 0 for success, a negative code otherwise.
using AAX_Result = int32_t;

constexpr AAX_Result AAX_SUCCESS = 0;
constexpr AAX_Result AAX_ERROR_INVALID_PARAMETER_ID = -20001;
constexpr AAX_Result AAX_ERROR_NULL_OBJECT = -20004;
constexpr AAX_Result AAX_ERROR_INVALID_CHUNK_INDEX = -20006;
constexpr AAX_Result AAX_ERROR_INVALID_CHUNK_ID = -20007;
constexpr AAX_Result AAX_ERROR_INCORRECT_CHUNK_SIZE = -20008;

// Four-character identifiers: the first character in the most significant byte.
using AAX_CTypeID = uint32_t;

constexpr AAX_CTypeID AAX_MakeTypeID(char a, char b, char c, char d)
{
  return (static_cast<AAX_CTypeID>(static_cast<uint8_t>(a)) << 24)
         | (static_cast<AAX_CTypeID>(static_cast<uint8_t>(b)) << 16)
         | (static_cast<AAX_CTypeID>(static_cast<uint8_t>(c)) << 8) | static_cast<AAX_CTypeID>(static_cast<uint8_t>(d));
}

constexpr AAX_CTypeID AAX_NO_TYPE_ID = AAX_MakeTypeID('n', 'o', 'n', 'e');

// A parameter's identifier: a zero-terminated text the plug-in chooses.
using AAX_CParamID = const char*;

// The position of a field in an algorithm's context record. Every field is one pointer wide, so
// the index is the field's offset divided by the size of a pointer.
using AAX_CFieldIndex = int32_t;

#define AAX_FIELD_INDEX(record, field) \
  static_cast<AAX_CFieldIndex>(offsetof(record, field) / sizeof(void*))

// A channel layout: the layout's index in the high 16 bits, its channel count in the low 16 bits.
using AAX_EStemFormat = int32_t;

constexpr AAX_EStemFormat AAX_MakeStemFormat(int index, int channels)
{
  return static_cast<AAX_EStemFormat>((static_cast<uint32_t>(index) << 16) | static_cast<uint32_t>(channels & 0xFFFF));
}

constexpr AAX_EStemFormat AAX_eStemFormat_Mono = AAX_MakeStemFormat(0, 1);
constexpr AAX_EStemFormat AAX_eStemFormat_Stereo = AAX_MakeStemFormat(1, 2);
// No layout (index -100, no channels).
constexpr AAX_EStemFormat AAX_eStemFormat_None = static_cast<AAX_EStemFormat>(0xFF9C0000u);

constexpr int AAX_StemFormatChannelCount(AAX_EStemFormat format)
{
  return format == AAX_eStemFormat_None ? 0 : static_cast<int>(static_cast<uint32_t>(format) & 0xFFFFu);
}

static_assert(AAX_eStemFormat_Mono == 0x1, "mono layout");
static_assert(AAX_eStemFormat_Stereo == 0x10002, "stereo layout");
static_assert(AAX_eStemFormat_None == AAX_MakeStemFormat(-100, 0), "no layout");

// The effect category a description announces.
constexpr uint32_t AAX_ePlugInCategory_Dynamics = 2;

// Properties of an algorithm description (and of a meter description). The meter properties are
// the interface's numbers; the others are this layer's own numbering.
enum AAX_EProperty : int32_t
{
  AAX_eProperty_ManufacturerID = 10,
  AAX_eProperty_ProductID = 11,
  AAX_eProperty_PlugInID_Native = 12,
  AAX_eProperty_PlugInID_AudioSuite = 13,
  AAX_eProperty_InputStemFormat = 20,
  AAX_eProperty_OutputStemFormat = 21,
  AAX_eProperty_HybridInputStemFormat = 22,
  AAX_eProperty_HybridOutputStemFormat = 23,
  AAX_eProperty_SideChainStemFormat = 24,
  AAX_eProperty_CanBypass = 30,
  AAX_eProperty_SupportsMultiMono = 31,
  AAX_eProperty_UsesHostGeneratedGUI = 32,
  AAX_eProperty_LatencyContribution = 33,
  AAX_eProperty_Meter_Type = 200,
  AAX_eProperty_Meter_Orientation = 201,
};

// Values of AAX_eProperty_Meter_Type.
enum AAX_EMeterType : int32_t
{
  AAX_eMeterType_Input = 0,
  AAX_eMeterType_Output = 1,
  AAX_eMeterType_CLGain = 2, // gain reduction of a compressor or limiter
};

// Values of AAX_eProperty_Meter_Orientation.
enum AAX_EMeterOrientation : int32_t
{
  AAX_eMeterOrientation_Default = 0,
  AAX_eMeterOrientation_TopRight = 1, // falls from the top, as gain reduction does
};

// The kinds of MIDI node an algorithm can ask for.
enum AAX_EMIDINodeType : int32_t
{
  AAX_eMIDINodeType_LocalInput = 0,
  AAX_eMIDINodeType_LocalOutput = 1,
  AAX_eMIDINodeType_Global = 2,
  AAX_eMIDINodeType_Transport = 3,
};

// Where a parameter update comes from.
enum AAX_EUpdateSource : int32_t
{
  AAX_eUpdateSource_Unspecified = 0,
  AAX_eUpdateSource_Parameter = 1,
  AAX_eUpdateSource_Chunk = 2,
  AAX_eUpdateSource_Delay = 3,
};

// The creation callbacks an effect description carries.
enum AAX_EProcPtrID : int32_t
{
  AAX_eProcPtrID_Create_EffectParameters = 0,
  AAX_eProcPtrID_Create_EffectGUI = 1,
};
