#pragma once
// The fonts and pictures compiled into the module, found by name.
//
// Each resource is named by its file name in upper case ("AB_OFF.SVG", "ROBOTO-REGULAR.TTF") and
// has a type ("SVG", "TTF"). Names match without regard to case, so the editor can ask for
// "ab_off.svg" or "Roboto-Regular.ttf"; a name with a folder in it never matches. The bytes are
// constant data of the module: they live as long as the module and are never copied here.

#include <cstddef>

struct EmbeddedResource
{
  const char* name;          // upper case, "KNOB.SVG"
  const char* type;          // "SVG" or "TTF"
  const unsigned char* data; // size bytes (embedded ones followed by one zero byte; not so on Windows)
  size_t size;
};

class EmbeddedResources
{
public:
  // Every embedded resource, in the build's order. [any-thread]
  static const EmbeddedResource* Table(size_t& count);

  // The resource with this name (any case), or null. [any-thread]
  static const EmbeddedResource* Find(const char* name);

  // The lookup IGraphics calls: true with the resource's bytes, false for an unknown name. [any-thread]
  static bool LookUp(const char* name, const void*& pData, size_t& size);

  // Makes g (an IGraphics) find fonts and pictures among the embedded resources (LoadFont,
  // LoadSVG) before it looks in any folder. A template, so that this library links no drawing
  // code: every deliverable carries it whole, editor or not. [main-thread]
  template <class Graphics>
  static void Install(Graphics& g)
  {
    g.SetResourceLookup(&EmbeddedResources::LookUp);
  }
};
