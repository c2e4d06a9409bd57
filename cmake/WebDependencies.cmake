# The web build's libraries: built for wasm from Debian's source packages by scripts/web_deps.sh
# into BRISAL_WEB_DEPS, and offered under the same target names the desktop build finds, so the
# targets below link them the same way. OpenGL ES and EGL come with Emscripten (WebGL 2).
set(BRISAL_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web/deps/prefix" CACHE PATH
    "Where scripts/web_deps.sh installed the web build's libraries")
if(NOT EXISTS "${BRISAL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${BRISAL_WEB_DEPS}: run scripts/web_deps.sh (scripts/web.sh does)")
endif()

function(brisal_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM ARG_LIBS PREPEND "${BRISAL_WEB_DEPS}/lib/lib")
  list(TRANSFORM ARG_LIBS APPEND ".a")
  list(TRANSFORM ARG_INCLUDES PREPEND "${BRISAL_WEB_DEPS}/include/")
  list(APPEND ARG_INCLUDES "${BRISAL_WEB_DEPS}/include")
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LIBS}"
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}" INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
  if(ARG_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
  endif()
endfunction()

brisal_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES SDL2)
brisal_web_library(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath INCLUDES bullet)
brisal_web_library(SQLite::SQLite3 LIBS sqlite3)
brisal_web_library(fmt::fmt LIBS fmt)
brisal_web_library(nlohmann_json::nlohmann_json)
brisal_web_library(glm::glm)
brisal_web_library(PkgConfig::GLES OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1)
brisal_web_library(PkgConfig::EGL LIBS "")
# No sockets in a page: the browser's HTTP client (HttpClientBrowser.cpp) links nothing.
brisal_web_library(PkgConfig::HTTPLIB)
set_target_properties(PkgConfig::EGL PROPERTIES INTERFACE_LINK_LIBRARIES "")
# No threads in the page: background work runs on the frame (see src/platform/README.md).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
set(SDL2_MIXER_INCLUDE_DIRS "")
set(BRISAL_STB_INCLUDE "${BRISAL_WEB_DEPS}/include/stb")
# What the browser build's C++ library lacks (coroutines outside std::experimental, floating-point
# from_chars), given from what it has.
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web-compat")
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web-compat/LibcxxCompat.h"
                    -Wno-deprecated-experimental-coroutine)
# Clang 14 lowers a routine's hand-over to the next (symmetric transfer) to a tail call, which
# WebAssembly has as a feature of its own (every current browser engine carries it).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
