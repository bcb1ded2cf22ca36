# The WebAssembly build's own settings (the web preset, cmake/web.cmake).
#
# Modules: emscripten's side modules load with dlopen here, but the host
# calls every method through one pointer type, as the real host does
# (object_method passes eight pointer-sized arguments whatever the method
# takes), and WebAssembly checks the exact type of every indirect call.
# Emscripten's emulation of such casts covers the functions of one linked
# program; a function that dlsym hands out (each module's ext_main) keeps
# its own type, so the first call into a side module traps. So the object
# and each stock object are linked into the runner, each one's ext_main
# renamed by a compile definition, into a table that the host walks in
# place of the module folder (headless/src/modules.cpp).
add_compile_options(-fexceptions "SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web/atomic_ref.h")
# A 64-bit count into a 32-bit size is the narrowing the native builds
# never see; the page holds no such sizes, and the other builds' checks of
# what the host passes stay as they are.
list(APPEND ZELVANE_WARNINGS -Wno-shorten-64-to-32)
add_link_options(-fexceptions -sEMULATE_FUNCTION_POINTER_CASTS=1)

# The header-only libraries the runner reads, from the build machine's
# system folder, without the rest of that folder (whose C library is not
# emscripten's).
set(WEB_HEADERS ${CMAKE_BINARY_DIR}/web_headers)
file(MAKE_DIRECTORY ${WEB_HEADERS})
foreach(dir nlohmann CLI rapidjson)
    if(NOT EXISTS ${WEB_HEADERS}/${dir})
        if(NOT IS_DIRECTORY /usr/include/${dir})
            message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup")
        endif()
        file(CREATE_LINK /usr/include/${dir} ${WEB_HEADERS}/${dir} SYMBOLIC)
    endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${WEB_HEADERS})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${WEB_HEADERS})

set(WEB_MODULE_TABLE "")
# A module as objects, its entry point renamed after its file.
function(web_module name)
    add_library(${name} OBJECT ${ARGN})
    target_compile_options(${name} PRIVATE ${ZELVANE_WARNINGS})
    target_link_libraries(${name} PRIVATE host_contract)
    string(MAKE_C_IDENTIFIER ${name} id)
    target_compile_definitions(${name} PRIVATE ext_main=headless_module_${id})
    set_property(GLOBAL APPEND PROPERTY WEB_MODULES "${name}")
endfunction()

# Every module linked into the target, with the table that lists them.
function(web_link_modules target)
    get_property(modules GLOBAL PROPERTY WEB_MODULES)
    set(table ${CMAKE_BINARY_DIR}/web_module_table.cpp)
    get_property(made GLOBAL PROPERTY WEB_MODULE_TABLE_MADE)
    if(NOT made)
        set(decls "")
        set(rows "")
        foreach(m ${modules})
            string(MAKE_C_IDENTIFIER ${m} id)
            string(APPEND decls "void headless_module_${id}(void*);\n")
            string(APPEND rows "    {\"${m}${MODULE_SUFFIX}\", headless_module_${id}},\n")
        endforeach()
        file(GENERATE OUTPUT ${table} CONTENT "// The modules linked into the program, by file name (made by cmake/web_build.cmake).
#include <cstddef>
extern \"C\" {
${decls}
struct headless_static_module {
    const char* file;
    void (*entry)(void*);
};
extern const headless_static_module headless_static_modules[] = {
${rows}};
extern const size_t headless_static_module_count = sizeof headless_static_modules / sizeof headless_static_modules[0];
}
")
        set_property(GLOBAL PROPERTY WEB_MODULE_TABLE_MADE ON)
    endif()
    target_sources(${target} PRIVATE ${table})
    target_link_libraries(${target} PRIVATE ${modules})
endfunction()

# The runner, run by Node: Node's own file system is the program's.
function(web_runner target)
    web_link_modules(${target})
    target_link_options(${target} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endfunction()

# The page's program: the runner without its command line, played a line at
# a time through web/src/page_api.cpp, its files in memory. It loads in a
# page and in Node alike (the Node tests drive it as the page does).
function(web_page target)
    add_executable(${target} ${ARGN})
    target_compile_options(${target} PRIVATE ${ZELVANE_WARNINGS})
    target_compile_definitions(${target} PRIVATE MODULE_DIR="${MODULE_DIR}" ZELVANE_SNAPSHOT=0)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tools)
    target_include_directories(${target} SYSTEM PRIVATE ${WEB_HEADERS})
    target_link_libraries(${target} PRIVATE headless nlohmann_json::nlohmann_json)
    web_link_modules(${target})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
    target_link_options(${target} PRIVATE --no-entry -sMODULARIZE=1 -sEXPORT_NAME=createZelvane
        -sENVIRONMENT=web,node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
        "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
        "-sEXPORTED_FUNCTIONS=['_page_open','_page_play','_page_scene','_page_scene_times','_page_save','_page_close']")
    add_dependencies(${target} modules)
endfunction()
