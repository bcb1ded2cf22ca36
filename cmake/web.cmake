# Compiles the headless host, the object, the stock objects and the runner to
# WebAssembly with Debian's emscripten (32-bit): the web preset. What it
# builds and why is in cmake/web_build.cmake.
find_program(ZELVANE_EMCC emcc REQUIRED)
get_filename_component(ZELVANE_EMCC_REAL ${ZELVANE_EMCC} REALPATH)
get_filename_component(ZELVANE_EMSCRIPTEN_ROOT ${ZELVANE_EMCC_REAL} DIRECTORY)
include(${ZELVANE_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
set(ZELVANE_WEB ON CACHE BOOL "Build for WebAssembly" FORCE)
