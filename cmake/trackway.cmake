# Project-wide compile settings, applied per target (never forced on a parent project).
add_library(trackway_options INTERFACE)
target_compile_features(trackway_options INTERFACE cxx_std_20)
target_compile_options(trackway_options INTERFACE -Wall -Wextra -Werror)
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

# trackway_content_beside(FOLDER): the build tree's content for the programs built into FOLDER, a relative
# link to the source tree's content, so that a build tree moved together with its source tree still finds it.
function(trackway_content_beside folder)
  file(MAKE_DIRECTORY ${folder})
  file(RELATIVE_PATH content ${folder} ${TRACKWAY_CONTENT_DIR})
  file(CREATE_LINK ${content} ${folder}/content SYMBOLIC)
endfunction()

# trackway_library(NAME DIRS... DEPS ...): one library from every .cpp below the given folders of src/.
function(trackway_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(trackway_${name} STATIC ${sources})
  add_library(trackway::${name} ALIAS trackway_${name})
  target_include_directories(trackway_${name} PUBLIC ${TRACKWAY_ROOT}/src)
  target_link_libraries(trackway_${name} PUBLIC trackway_options ${ARG_DEPS})
endfunction()
