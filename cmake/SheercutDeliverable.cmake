# Plug-in deliverables. The plug-in class derives from a different framework base in every
# deliverable, so the plug-in's libraries are compiled once per deliverable with that format's
# definition. platform/ (knows nothing of Sheercut), dsp/ (standard library only), presets/ (takes
# only the parameter ids from plugin/), resources/ (fonts and pictures) and the editor's controls
# and displays (ui/controls, ui/displays: no control knows the plug-in class) are format neutral
# and shared as they are; every other library the plug-in links is cloned.
include_guard(GLOBAL)

function(_sheercut_is_format_neutral target out)
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  if(rel MATCHES "^(platform|dsp|presets|resources|ui/controls|ui/displays)(/|$)")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# _sheercut_clone_list(<suffix> <definition> <out_var> <items...>): clones each link item that
# needs it; $<LINK_ONLY:x> items keep their wrapper, anything else passes unchanged.
function(_sheercut_clone_list suffix definition out)
  set(result)
  foreach(item IN LISTS ARGN)
    if(item MATCHES "^\\$<LINK_ONLY:([^>]+)>$")
      _sheercut_clone(${CMAKE_MATCH_1} ${suffix} ${definition} cloned)
      list(APPEND result "$<LINK_ONLY:${cloned}>")
    else()
      _sheercut_clone(${item} ${suffix} ${definition} cloned)
      list(APPEND result ${cloned})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(_sheercut_copy_property from to property)
  get_target_property(value ${from} ${property})
  if(value)
    set_property(TARGET ${to} APPEND PROPERTY ${property} ${value})
  endif()
endfunction()

# _sheercut_clone(<target> <suffix> <definition> <out_var>): the format's copy of a library.
function(_sheercut_clone target suffix definition out)
  set(${out} ${target} PARENT_SCOPE)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  get_target_property(imported ${target} IMPORTED)
  get_target_property(type ${target} TYPE)
  if(imported OR NOT (type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "INTERFACE_LIBRARY"))
    return()
  endif()
  _sheercut_is_format_neutral(${target} neutral)
  if(neutral)
    return()
  endif()

  set(clone ${target}_${suffix})
  set(${out} ${clone} PARENT_SCOPE)
  if(TARGET ${clone})
    return()
  endif()

  if(type STREQUAL "INTERFACE_LIBRARY")
    add_library(${clone} INTERFACE)
  else()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(absolute_sources)
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE ${source})
        set(source ${source_dir}/${source})
      endif()
      list(APPEND absolute_sources ${source})
    endforeach()
    add_library(${clone} STATIC ${absolute_sources})
    foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
      _sheercut_copy_property(${target} ${clone} ${property})
    endforeach()
    # (Set, not appended: the clone may have one already, from CMAKE_UNITY_BUILD.)
    get_target_property(unity ${target} UNITY_BUILD)
    if(unity)
      set_target_properties(${clone} PROPERTIES UNITY_BUILD ON)
    endif()
    set_target_properties(${clone} PROPERTIES
      CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links)
      _sheercut_clone_list(${suffix} ${definition} cloned_links ${links})
      set_property(TARGET ${clone} PROPERTY LINK_LIBRARIES ${cloned_links})
    endif()
  endif()
  foreach(property INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS)
    _sheercut_copy_property(${target} ${clone} ${property})
  endforeach()
  set_property(TARGET ${clone} APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS ${definition})
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    set_property(TARGET ${clone} APPEND PROPERTY COMPILE_DEFINITIONS ${definition})
  endif()
  get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
  if(interface_links)
    _sheercut_clone_list(${suffix} ${definition} cloned_interface_links ${interface_links})
    set_property(TARGET ${clone} PROPERTY INTERFACE_LINK_LIBRARIES ${cloned_interface_links})
  endif()
endfunction()

# sheercut_add_deliverable(<target> FORMAT <CLAP|VST2|...> SOURCES <files...> LIBS <libraries...>
#                          WRAPPER <wrapper library> OUTPUT_NAME <name> SUFFIX <suffix>
#                          EXPORTS <symbols...>)
# A loadable module from the entry sources, with the plug-in libraries (LIBS) compiled for the
# format, the fonts and pictures of resources/ compiled in whole, and every symbol hidden but the
# EXPORTS.
function(sheercut_add_deliverable target)
  cmake_parse_arguments(D "" "FORMAT;WRAPPER;OUTPUT_NAME;SUFFIX" "SOURCES;LIBS;EXPORTS" ${ARGN})
  string(TOLOWER ${D_FORMAT} suffix)
  set(definition SHEERCUT_FORMAT_${D_FORMAT})
  _sheercut_clone_list(${suffix} ${definition} libs ${D_LIBS})
  # The plug-in's own libraries now include the wrapper's headers.
  foreach(lib IN LISTS libs)
    if(TARGET ${lib} AND lib MATCHES "_${suffix}$")
      target_link_libraries(${lib} PUBLIC ${D_WRAPPER})
    endif()
  endforeach()

  add_library(${target} MODULE ${D_SOURCES})
  target_compile_definitions(${target} PRIVATE ${definition})
  target_link_libraries(${target} PRIVATE ${libs} ${D_WRAPPER})
  if(TARGET sheercut_resources)
    # Whole: the editor finds its fonts and pictures by name, so nothing refers to them directly.
    # (On Windows they are the module's resources, which the table brings along.)
    if(WIN32)
      target_link_libraries(${target} PRIVATE sheercut_resources)
    else()
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,sheercut_resources>")
    endif()
  endif()

  # The export list (a .def file on Windows, a version script elsewhere) is written only when it
  # changes: a new date would link the module again at every configure.
  if(WIN32)
    # A DLL exports what its .def file names, nothing else; DllMain records the module's handle.
    set(def_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
    list(JOIN D_EXPORTS "\n  " exported)
    file(CONFIGURE OUTPUT ${def_file} CONTENT "EXPORTS\n  ${exported}\n" @ONLY)
    target_sources(${target} PRIVATE ${def_file} ${PROJECT_SOURCE_DIR}/platform/iplug/win/DllMain.cpp)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${D_OUTPUT_NAME} PREFIX "" SUFFIX ${D_SUFFIX})
    return()
  endif()
  set(version_script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
  list(JOIN D_EXPORTS "; " exported)
  file(CONFIGURE OUTPUT ${version_script} CONTENT "{\n  global: ${exported};\n  local: *;\n};\n" @ONLY)
  target_link_options(${target} PRIVATE -Wl,--version-script=${version_script})
  # Never unloaded, once loaded: the editor leaves things in libraries that outlive the module
  # (GObject types librsvg registers, callbacks in cairo's font caches, the font library of the
  # text layer). A host that unloads the plug-in and loads it again gets the same copy back.
  target_link_options(${target} PRIVATE -Wl,-z,nodelete)
  if(NOT SHEERCUT_SANITIZE)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${D_OUTPUT_NAME} PREFIX "" SUFFIX ${D_SUFFIX}
    CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${version_script})
endfunction()
