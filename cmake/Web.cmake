# The browser build (emcmake, from scripts/web): the libraries come from build-web/deps, built
# static from source; the game is linked into game.html with the content preloaded.
set(GAME_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH "Prefix of the web libraries")
list(PREPEND CMAKE_FIND_ROOT_PATH "${GAME_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${GAME_WEB_DEPS}")

find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(box2d REQUIRED)

# The static builds export "-static" targets: the engine links the plain names.
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# The mixer's static export names libvorbisfile alone; its own dependencies follow it.
target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE "${GAME_WEB_DEPS}/lib/libvorbis.a" "${GAME_WEB_DEPS}/lib/libogg.a")

# The JSON reader is header-only: scripts/web copies its headers into the prefix.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${GAME_WEB_DEPS}/include")

set(GAME_WEB_DIR ${CMAKE_SOURCE_DIR}/engine/platform/web)

function(game_web_link target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sTOTAL_STACK=1MB -sFORCE_FILESYSTEM=1
    -lidbfs.js -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString -sEXIT_RUNTIME=0
    # SDL's audio driver calls back into the program through dynCall.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${GAME_WEB_DIR}/library_funcs.json" -sDYNCALLS=1
    "--pre-js=${GAME_WEB_DIR}/pre.js"
    # The content keeps its build-time path, the one the engine looks under by default.
    "--preload-file=${GAME_CONTENT_DIR}@${GAME_CONTENT_DIR}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${GAME_WEB_DIR}/pre.js")
  # The content is packed at link time: a changed map or template links again.
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS "${GAME_CONTENT_DIR}/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content_files})
endfunction()

# wasm-ld takes the GNU flags for linking every member of an archive; CMake does not know it.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Standard headers the web toolchain lacks (see engine/platform/web/include).
include_directories(BEFORE SYSTEM ${GAME_WEB_DIR}/include)
add_compile_options(-Wno-unknown-warning-option -Wno-deprecated-experimental-coroutine)
