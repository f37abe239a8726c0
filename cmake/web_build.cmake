# The web build (emscripten): the libraries the desktop build finds as Debian packages
# come from BIKEGAME_WEB_DEPS, where scripts/web.sh builds each of them from Debian's
# source into a folder named after it. They get the target names the desktop build uses.

set(BIKEGAME_WEB_DEPS "" CACHE PATH "Folder of the libraries built for the web (scripts/web.sh)")
set(BIKEGAME_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder the web page is put together in")
if(NOT IS_DIRECTORY "${BIKEGAME_WEB_DEPS}")
  message(FATAL_ERROR "BIKEGAME_WEB_DEPS must name the web libraries' folder; build with scripts/web.sh")
endif()

function(bikegame_web_library target dep library)
  set(file "${BIKEGAME_WEB_DEPS}/${dep}/lib/${library}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "web library missing: ${file}")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${BIKEGAME_WEB_DEPS}/${dep}/include;${ARGN}")
endfunction()

bikegame_web_library(web_zlib zlib libz.a)
bikegame_web_library(PNG::PNG libpng libpng16.a)
target_link_libraries(PNG::PNG INTERFACE web_zlib)
bikegame_web_library(box2d::box2d box2d libbox2d.a)
bikegame_web_library(SQLite::SQLite3 sqlite3 libsqlite3.a)
bikegame_web_library(web_freetype freetype libfreetype.a)
bikegame_web_library(web_sdl2 sdl2 libSDL2.a "${BIKEGAME_WEB_DEPS}/sdl2/include/SDL2")
bikegame_web_library(web_sdl2_ttf sdl2_ttf libSDL2_ttf.a "${BIKEGAME_WEB_DEPS}/sdl2_ttf/include/SDL2")
bikegame_web_library(web_sdl2_mixer sdl2_mixer libSDL2_mixer.a "${BIKEGAME_WEB_DEPS}/sdl2_mixer/include/SDL2")
add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::SDL2 INTERFACE web_sdl2_ttf web_sdl2_mixer web_freetype web_sdl2)
# nlohmann-json is headers only: the system's copy serves the web build as it is.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
find_path(BIKEGAME_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/nlohmann_include")
file(CREATE_LINK "${BIKEGAME_NLOHMANN_INCLUDE}/nlohmann" "${CMAKE_BINARY_DIR}/nlohmann_include/nlohmann" SYMBOLIC)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${CMAKE_BINARY_DIR}/nlohmann_include")

# Requests go through the browser's fetch, the SDK's ciphers are portable C++: the web
# build links neither libcurl nor OpenSSL, and no threads.
set(bikegame_engine_libraries PNG::PNG box2d::box2d nlohmann_json::nlohmann_json SQLite::SQLite3 PkgConfig::SDL2)

# libc++ 13 reads coroutines through std::experimental, which clang 14 calls deprecated.
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/libcxx13_compat.h" -Wno-deprecated-experimental-coroutine)
add_link_options("SHELL:--js-library ${CMAKE_SOURCE_DIR}/engine/platform/web/browser_platform.js")
# The fetch side keeps the members of the desktop's libcurl transfer unused.
set_source_files_properties("${CMAKE_SOURCE_DIR}/engine/platform/web/web_request_fetch.cpp" PROPERTIES
  COMPILE_OPTIONS -Wno-unused-private-field)
