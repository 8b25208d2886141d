# The browser build: em++ (Debian's emscripten), WebGL 2, Web Audio through OpenAL, fetch, and the
# save in the browser's storage. Included by the root CMakeLists.txt when EMSCRIPTEN is set.
set(DECANT_WITH_SDL OFF CACHE BOOL "" FORCE)
set(DECANT_BUILD_BENCH OFF CACHE BOOL "" FORCE)
# The label fonts, at the path the GL text looks them up at (fonts-dejavu-core).
set(WEB_FONTS /usr/share/fonts/truetype/dejavu)
set(WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web)

# The system's header-only libraries, each linked alone into one folder: all of /usr/include would
# put the host's C library before emscripten's.
set(WEB_INCLUDE ${CMAKE_BINARY_DIR}/web_include)
file(MAKE_DIRECTORY ${WEB_INCLUDE})
foreach(lib glm nlohmann tweeny)
  if(NOT EXISTS ${WEB_INCLUDE}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${WEB_INCLUDE}/${lib} SYMBOLIC)
  endif()
endforeach()
add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE ${WEB_INCLUDE} ${WEB_DIR}/include)
add_library(glm::glm ALIAS web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)
add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
add_library(CURL::libcurl INTERFACE IMPORTED)

# Threads are Web Workers on a shared memory: the page must be cross-origin isolated (the served
# headers, or the service worker in index.html).
set(WEB_THREADS -pthread)
# Bad input (a malformed level file, a garbage answer) is caught as an exception, as on the desktop.
add_compile_options(${WEB_THREADS} -fexceptions "SHELL:-include ${WEB_DIR}/include/web_charconv.h")
add_link_options(${WEB_THREADS} -fexceptions -sPTHREAD_POOL_SIZE=4 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sMAXIMUM_MEMORY=1GB -sMINIFY_HTML=0)

# The engine in the browser: the seams' web backends and the GL renderer shared with the desktop;
# no SQLite store and no curl client.
function(web_engine_sources out)
  set(list ${${out}})
  list(FILTER list EXCLUDE REGEX ".*/platform/(prefs_sqlite|frame_loop|curl/http_curl|curl/http_default|headless/no_window)\\.cpp$")
  file(GLOB web CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp)
  list(APPEND list ${web} ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl/gl_renderer.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl/gl_text.cpp ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl/gl_backdrop.cpp)
  set(${out} ${list} PARENT_SCOPE)
endfunction()

# The game page: index.html beside decant.js, decant.wasm and decant.data (levels and fonts).
function(web_link_game target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  # The frame loop waits for the page's next frame inside RunFrames (Asyncify); only the functions on
  # the stack there are rewritten for it (and the exception trampolines, invoke_*), which keeps
  # the .wasm half the size of rewriting them all.
  target_link_options(${target} PRIVATE -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2 -sASYNCIFY=1 -sASYNCIFY_IMPORTS=[decant_wait_frame,invoke_*]
    "-sASYNCIFY_ONLY=[main,decant::RunApp*,decant::Play*,engine::RunFrames*]"
    -sASYNCIFY_STACK_SIZE=65536 -lopenal -lidbfs.js -sEXIT_RUNTIME=0 -sENVIRONMENT=web,worker
    -sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString,stringToUTF8,lengthBytesUTF8] -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
    # The packaged levels at the same path as in the source tree, where the unit tests under node
    # find them too.
    "SHELL:--preload-file ${DECANT_RESOURCE_DIR}@${DECANT_RESOURCE_DIR}"
    "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans.ttf@${WEB_FONTS}/DejaVuSans.ttf"
    "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans-Bold.ttf@${WEB_FONTS}/DejaVuSans-Bold.ttf")
endfunction()

# Unit tests of the engine and puzzle layers under node: one file each, threads included.
function(web_tests)
  set(gtest /usr/src/googletest)
  add_library(web_gtest STATIC ${gtest}/googletest/src/gtest-all.cc ${gtest}/googlemock/src/gmock-all.cc
    ${gtest}/googletest/src/gtest_main.cc)
  target_include_directories(web_gtest SYSTEM PUBLIC ${gtest}/googletest/include ${gtest}/googlemock/include
    PRIVATE ${gtest}/googletest ${gtest}/googlemock)
  find_program(NODE node REQUIRED)
  # node's file system under emscripten reports a named pipe as a plain file; a page has no pipes.
  set(WEB_SKIP_puzzle
    --gtest_filter=-BrokenLevels.DeviceFilesThatCannotBeWonOrAreNoLevelFallBackToThePackagedOne)
  foreach(dir platform puzzle)
    file(GLOB SRCS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    # The store and HTTP tests are of the SQLite file and curl; the browser has its own. The routine
    # tests' lambda coroutines crash emscripten's clang 14 (the routines themselves build and run).
    list(FILTER SRCS EXCLUDE REGEX ".*/(test_prefs_store|test_http|test_routine)\\.cpp$")
    if(dir STREQUAL "platform")
      # The browser's own backend: its store on a stand-in for localStorage.
      file(GLOB WEB_SRCS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp)
      list(APPEND SRCS ${WEB_SRCS})
    endif()
    add_executable(web_test_${dir} ${SRCS})
    target_include_directories(web_test_${dir} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(web_test_${dir} PRIVATE decant_app web_gtest)
    target_link_options(web_test_${dir} PRIVATE -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
      -sNODERAWFS=1 -sPTHREAD_POOL_SIZE=12 --pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/local_storage.js)
    target_compile_definitions(web_test_${dir} PRIVATE
      DECANT_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
      DECANT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      DECANT_BINARY_DIR="${CMAKE_BINARY_DIR}")
    add_test(NAME web_test_${dir} COMMAND ${NODE} ${CMAKE_CURRENT_BINARY_DIR}/web_test_${dir}.js ${WEB_SKIP_${dir}})
  endforeach()
endfunction()
