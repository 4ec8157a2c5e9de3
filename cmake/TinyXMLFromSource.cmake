# TinyXML compiled from Debian's source package with this build's flags, in place of the system
# library: a fuzzing build (-DSHEERCUT_FUZZ=ON) uses it so that the sanitizers and the fuzzer's
# coverage see inside the parser. tools/tinyxml-source.sh fetches the source into the build folder
# unless SHEERCUT_TINYXML_SOURCE_DIR names an unpacked one. Provides PkgConfig::TINYXML, the name
# under which every target links TinyXML.
set(SHEERCUT_TINYXML_SOURCE_DIR "" CACHE PATH "Unpacked TinyXML source to build instead of the system library")
if(NOT SHEERCUT_TINYXML_SOURCE_DIR)
  execute_process(
    COMMAND ${PROJECT_SOURCE_DIR}/tools/tinyxml-source.sh ${CMAKE_BINARY_DIR}/tinyxml-src
    OUTPUT_VARIABLE source_dir OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT EXISTS ${source_dir}/tinyxmlparser.cpp)
    message(FATAL_ERROR "The fuzzing build needs TinyXML's Debian source package (tools/tinyxml-source.sh)")
  endif()
  set(SHEERCUT_TINYXML_SOURCE_DIR ${source_dir} CACHE PATH "" FORCE)
endif()

add_library(sheercut_tinyxml STATIC
  ${SHEERCUT_TINYXML_SOURCE_DIR}/tinyxml.cpp ${SHEERCUT_TINYXML_SOURCE_DIR}/tinystr.cpp
  ${SHEERCUT_TINYXML_SOURCE_DIR}/tinyxmlerror.cpp ${SHEERCUT_TINYXML_SOURCE_DIR}/tinyxmlparser.cpp)
# As Debian builds it (its header forces TIXML_USE_STL too); its own warnings are not ours.
target_compile_definitions(sheercut_tinyxml PUBLIC TIXML_USE_STL)
target_compile_options(sheercut_tinyxml PRIVATE -w)
target_include_directories(sheercut_tinyxml SYSTEM BEFORE PUBLIC ${SHEERCUT_TINYXML_SOURCE_DIR})

add_library(PkgConfig::TINYXML INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::TINYXML PROPERTIES INTERFACE_LINK_LIBRARIES sheercut_tinyxml)
