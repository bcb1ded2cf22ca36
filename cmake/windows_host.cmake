# Pieces of the Windows build of the headless host that the native build
# does not need.

# Header-only libraries of the build machine, each through a folder of its
# own, so that no other native header is on the cross compiler's path.
set(WINDOWS_HEADERS ${CMAKE_BINARY_DIR}/native-headers)
file(MAKE_DIRECTORY ${WINDOWS_HEADERS})
foreach(dir nlohmann CLI rapidjson)
    if(NOT EXISTS ${WINDOWS_HEADERS}/${dir})
        file(CREATE_LINK /usr/include/${dir} ${WINDOWS_HEADERS}/${dir} SYMBOLIC)
    endif()
endforeach()
# The patch reader finds rapidjson there too.
set(RAPIDJSON_INCLUDE_DIR ${WINDOWS_HEADERS} CACHE PATH "rapidjson for the Windows build")
add_library(nlohmann_json_headers INTERFACE)
target_include_directories(nlohmann_json_headers SYSTEM INTERFACE ${WINDOWS_HEADERS})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json_headers)
add_library(CLI11::CLI11 ALIAS nlohmann_json_headers)

# GoogleTest from Debian's sources, built by this compiler.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The compiler's runtime libraries beside the programs, so Wine finds them.
set(WINDOWS_BIN ${CMAKE_BINARY_DIR})
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE found
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(COPY ${found} DESTINATION ${WINDOWS_BIN})
endforeach()
