# Project-wide compile settings, applied per target (never forced on a parent project).
add_library(trackway_options INTERFACE)
target_compile_features(trackway_options INTERFACE cxx_std_20)
target_compile_options(trackway_options INTERFACE -Wall -Wextra -Werror)
# Debug information names the sources from the checkout's root, so that a compiler cache serves the debug
# builds of every checkout (it keys a debug object on the folder it was built in otherwise).
target_compile_options(trackway_options INTERFACE -fdebug-prefix-map=${TRACKWAY_ROOT}=.)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ 12 reports false positives on std containers in optimised builds.
  target_compile_options(trackway_options INTERFACE -Wno-maybe-uninitialized -Wno-restrict)
endif()
if(TRACKWAY_SANITIZE)
  target_compile_options(trackway_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                    -fno-sanitize-recover=undefined)
  target_link_options(trackway_options INTERFACE -fsanitize=address,undefined)
endif()
if(TRACKWAY_TSAN)
  target_compile_options(trackway_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(trackway_options INTERFACE -fsanitize=thread)
endif()
if(TRACKWAY_FUZZ)
  target_compile_options(trackway_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(trackway_options INTERFACE -fsanitize=address,undefined)
endif()

# Precompiled headers: the standard library, fmt, the JSON library and the engine's core, which nearly every
# source includes, parsed once per configuration (the tests add GoogleTest and the engine fixture). A compiler
# cache cannot serve sources built on a precompiled header without settings of its own, so a build that
# compiles through a launcher leaves them off unless asked.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(pch_default OFF)
else()
  set(pch_default ON)
endif()
option(TRACKWAY_PCH "Compile the heavy common headers once per configuration" ${pch_default})
if(TRACKWAY_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Through a precompiled header g++ 12 no longer sees that its std string copies lie in a system header
  # and reports their false stringop-overflow and array-bounds positives in optimised builds.
  target_compile_options(trackway_options INTERFACE -Wno-stringop-overflow -Wno-array-bounds)
endif()
set(TRACKWAY_PCH_HEADERS
    <algorithm> <array> <cmath> <cstdint> <cstring> <filesystem> <functional> <map> <memory> <optional>
    <string> <string_view> <unordered_map> <vector> <fmt/format.h> <nlohmann/json.hpp>
    ${TRACKWAY_ROOT}/src/platform/core/fields.h ${TRACKWAY_ROOT}/src/platform/core/game_object.h
    ${TRACKWAY_ROOT}/src/platform/core/mono_behaviour.h ${TRACKWAY_ROOT}/src/platform/core/engine.h)

# trackway_content_beside(FOLDER): the build tree's content for the programs built into FOLDER, a relative
# link to the source tree's content, so that a build tree moved together with its source tree still finds it.
function(trackway_content_beside folder)
  file(MAKE_DIRECTORY ${folder})
  file(RELATIVE_PATH content ${folder} ${TRACKWAY_CONTENT_DIR})
  file(CREATE_LINK ${content} ${folder}/content SYMBOLIC)
endfunction()

# trackway_batches(TARGET OUT ROOT SOURCES...): with TRACKWAY_UNITY, the sources of each folder compiled
# together in batches of up to TRACKWAY_UNITY_BATCH, so that the headers they share are parsed once per batch.
# A batch file includes its sources by their path below ROOT (a folder on the include path), so that it reads
# the same in every checkout (and a compiler cache serves them all); a batch never crosses a folder, so that a
# new file reshuffles only its own folder's batches. Two sources of one folder must not define the same
# file-local name. OUT is the list to compile: the batch files, with the sources kept as headers of the
# target.
function(trackway_batches target out root)
  set(sources ${ARGN})
  if(NOT TRACKWAY_UNITY)
    set(${out} ${sources} PARENT_SCOPE)
    return()
  endif()
  set(folders)
  foreach(src ${sources})
    get_filename_component(folder ${src} DIRECTORY)
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(compiled)
  foreach(folder ${folders})
    set(members)
    foreach(src ${sources})
      get_filename_component(src_folder ${src} DIRECTORY)
      if(src_folder STREQUAL folder)
        list(APPEND members ${src})
      endif()
    endforeach()
    # Even batches: 9 files make batches of 5 and 4, not 8 and 1.
    list(LENGTH members count)
    math(EXPR batches "(${count} + ${TRACKWAY_UNITY_BATCH} - 1) / ${TRACKWAY_UNITY_BATCH}")
    math(EXPR size "(${count} + ${batches} - 1) / ${batches}")
    file(RELATIVE_PATH batch_name ${root} ${folder})
    string(REPLACE "/" "_" batch_name "${batch_name}")
    set(index 0)
    set(content "")
    set(in_batch 0)
    foreach(src ${members})
      file(RELATIVE_PATH rel ${root} ${src})
      string(APPEND content "#include \"${rel}\"\n")
      math(EXPR in_batch "${in_batch} + 1")
      if(in_batch EQUAL size)
        set(batch ${CMAKE_CURRENT_BINARY_DIR}/batches/${target}/${batch_name}_${index}.cpp)
        file(CONFIGURE OUTPUT ${batch} CONTENT "${content}" @ONLY)
        list(APPEND compiled ${batch})
        math(EXPR index "${index} + 1")
        set(content "")
        set(in_batch 0)
      endif()
    endforeach()
    if(in_batch GREATER 0)
      set(batch ${CMAKE_CURRENT_BINARY_DIR}/batches/${target}/${batch_name}_${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${content}" @ONLY)
      list(APPEND compiled ${batch})
    endif()
  endforeach()
  set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ flags a coroutine frame's locals of an anonymous-namespace type once the file is included rather
    # than compiled as the main file; inside one batch that type cannot meet another definition.
    set_source_files_properties(${compiled} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
  set(${out} ${sources} ${compiled} PARENT_SCOPE)
endfunction()

# trackway_library(NAME DIRS... DEPS ... ALONE ...): one library from every .cpp below the given folders of
# src/; the ALONE sources (paths below src/) are compiled on their own, outside the batches, for the per-file
# settings they carry.
function(trackway_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;ALONE" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(alone)
  foreach(src ${ARG_ALONE})
    list(APPEND alone ${TRACKWAY_ROOT}/src/${src})
  endforeach()
  if(alone)
    list(REMOVE_ITEM sources ${alone})
  endif()
  trackway_batches(trackway_${name} compiled ${TRACKWAY_ROOT}/src ${sources})
  add_library(trackway_${name} STATIC ${compiled} ${alone})
  if(TRACKWAY_PCH)
    # One precompiled header, the engine layer's, serves every library; the sources compiled alone keep
    # their own settings and skip it.
    if(name STREQUAL "platform")
      target_precompile_headers(trackway_${name} PRIVATE ${TRACKWAY_PCH_HEADERS})
    else()
      target_precompile_headers(trackway_${name} REUSE_FROM trackway_platform)
    endif()
    if(alone)
      set_source_files_properties(${alone} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endif()
  add_library(trackway::${name} ALIAS trackway_${name})
  target_include_directories(trackway_${name} PUBLIC ${TRACKWAY_ROOT}/src)
  target_link_libraries(trackway_${name} PUBLIC trackway_options ${ARG_DEPS})
endfunction()
