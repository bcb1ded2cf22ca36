# zelvane.mxe64: a PE DLL with the C and C++ runtimes linked in, exporting
# ext_main alone and importing the host's API from MaxAPI.dll.
find_program(DLLTOOL NAMES x86_64-w64-mingw32-dlltool REQUIRED)
set(MAXAPI_NAMES ${CMAKE_SOURCE_DIR}/source/host/exported_names.txt)
set(MAXAPI_DEF ${CMAKE_BINARY_DIR}/MaxAPI.def)
set(MAXAPI_IMPLIB ${CMAKE_BINARY_DIR}/libMaxAPI.a)
add_custom_command(OUTPUT ${MAXAPI_DEF}
    COMMAND ${CMAKE_COMMAND} -DNAMES=${MAXAPI_NAMES} -DOUTPUT=${MAXAPI_DEF} -P ${CMAKE_SOURCE_DIR}/cmake/maxapi_def.cmake
    DEPENDS ${MAXAPI_NAMES} ${CMAKE_SOURCE_DIR}/cmake/maxapi_def.cmake COMMENT "MaxAPI.def from the host's exported names")
add_custom_command(OUTPUT ${MAXAPI_IMPLIB}
    COMMAND ${DLLTOOL} --input-def ${MAXAPI_DEF} --dllname MaxAPI.dll --output-lib ${MAXAPI_IMPLIB}
    DEPENDS ${MAXAPI_DEF} COMMENT "Import library of MaxAPI.dll")
add_custom_target(maxapi_implib DEPENDS ${MAXAPI_IMPLIB})

file(GLOB_RECURSE ZELVANE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/source/*.cpp)
add_library(zelvane SHARED ${ZELVANE_SOURCES})
add_dependencies(zelvane maxapi_implib)
set_target_properties(zelvane PROPERTIES PREFIX "" SUFFIX ".mxe64" OUTPUT_NAME zelvane
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(zelvane PRIVATE ${CMAKE_SOURCE_DIR}/source)
target_compile_options(zelvane PRIVATE ${ZELVANE_WARNINGS} -fno-exceptions -fno-rtti)
target_link_options(zelvane PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--exclude-all-symbols)
target_link_libraries(zelvane PRIVATE ${MAXAPI_IMPLIB} user32)

# The same sources against the host's own spelling, on the host's platform.
include(${CMAKE_SOURCE_DIR}/cmake/strict_host.cmake)
add_strict_host_check("${ZELVANE_SOURCES}")
