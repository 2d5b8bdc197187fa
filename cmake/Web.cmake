# The browser build's libraries, under the same target names the native build finds on the
# system, so the modules link the same way in both. scripts/build-web compiles SDL2, Bullet,
# SQLite and zlib for wasm into KORVANDEL_WEB_PREFIX; the header-only libraries are Debian's own
# headers, seen through a folder that holds only them (the rest of /usr/include is the host's).
set(KORVANDEL_WEB_PREFIX "" CACHE PATH "Where scripts/build-web installed the wasm libraries")
if(NOT EXISTS "${KORVANDEL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "KORVANDEL_WEB_PREFIX='${KORVANDEL_WEB_PREFIX}' holds no wasm SDL2: "
                      "build the web version with scripts/build-web")
endif()

# The game throws and catches C++ exceptions (content errors, JSON); emscripten leaves catching
# out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The analytics deliveries run on threads of their own: web workers over shared memory.
add_compile_options(-pthread)
add_link_options(-pthread)
# This compiler still takes coroutines from std::experimental (see engine/core/Coroutine.h), and
# the browser's HTTP client has no use for the fields the desktop's keeps libcurl's handles in.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unused-private-field)

# Components register themselves from static objects, so the engine is linked whole; CMake knows
# how for the desktop linkers, and wasm-ld takes the same words.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

set(web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(header nlohmann glm stb tiny_gltf.h)
  if(NOT EXISTS "${web_headers}/${header}")
    file(CREATE_LINK "/usr/include/${header}" "${web_headers}/${header}" SYMBOLIC)
  endif()
endforeach()

function(korvandel_web_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBS;INCLUDES")
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM arg_LIBS PREPEND "${KORVANDEL_WEB_PREFIX}/lib/")
  target_link_libraries(${target} INTERFACE ${arg_LIBS})
  target_include_directories(${target} SYSTEM INTERFACE ${arg_INCLUDES})
endfunction()

korvandel_web_library(SQLite::SQLite3 LIBS libsqlite3.a INCLUDES "${KORVANDEL_WEB_PREFIX}/include")
korvandel_web_library(ZLIB::ZLIB LIBS libz.a INCLUDES "${KORVANDEL_WEB_PREFIX}/include")
# SDL's audio resumes its WebAudio context on a touch and calls back through dynCall; the
# linker keeps those library functions only when asked.
korvandel_web_library(SDL2::SDL2 LIBS libSDL2.a INCLUDES "${KORVANDEL_WEB_PREFIX}/include/SDL2")
file(WRITE "${CMAKE_BINARY_DIR}/sdl-library-functions.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]")
target_link_options(SDL2::SDL2 INTERFACE
  "SHELL:-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-library-functions.json")
korvandel_web_library(PkgConfig::BULLET
  LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
  INCLUDES "${KORVANDEL_WEB_PREFIX}/include/bullet")
korvandel_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_headers}")
korvandel_web_library(glm::glm INCLUDES "${web_headers}")

# Debian ships stb's and tinygltf's implementations as shared libraries; here they are one
# translation unit of our own.
add_library(korvandel_web_implementations STATIC "${CMAKE_CURRENT_LIST_DIR}/web/HeaderImplementations.cpp")
target_include_directories(korvandel_web_implementations SYSTEM PUBLIC "${web_headers}" "${web_headers}/stb")
target_compile_options(korvandel_web_implementations PRIVATE -w)
add_library(PkgConfig::STB ALIAS korvandel_web_implementations)
add_library(PkgConfig::TINYGLTF ALIAS korvandel_web_implementations)
