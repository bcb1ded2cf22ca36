# The headless host: one object library per module, each owning a part of
# the host's state behind the headers it lists, and the API library
# `headless` that composes them. A module calls only the modules it names
# under CALLS: it links their interface target (host_<name>_api), and the
# build's check (cmake/check_host_modules.py) holds the compiled objects and
# the headers they included against these, and the calls to no cycle.
set(HL headless/src)

# What every module is built with.
add_library(host_module_base INTERFACE)
target_include_directories(host_module_base INTERFACE headless/include ${HL} source/host)
target_link_libraries(host_module_base INTERFACE host_contract stock_report_hook)
target_compile_definitions(host_module_base INTERFACE HOST_API_BUILD HEADLESS_MODULE_SUFFIX="${MODULE_SUFFIX}")
target_compile_options(host_module_base INTERFACE ${ZELVANE_WARNINGS})

set(HOST_MODULE_NAMES "")
set(HOST_MODULE_TABLE "")
function(host_module name)
    cmake_parse_arguments(PARSE_ARGV 1 M "" "" "SOURCES;HEADERS;CALLS")
    list(TRANSFORM M_SOURCES PREPEND ${HL}/)
    add_library(host_${name} OBJECT ${M_SOURCES})
    set_target_properties(host_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    add_library(host_${name}_api INTERFACE)
    target_link_libraries(host_${name} PRIVATE host_module_base)
    foreach(callee ${M_CALLS})
        target_link_libraries(host_${name} PRIVATE host_${callee}_api)
    endforeach()
    set(HOST_MODULE_NAMES ${HOST_MODULE_NAMES} host_${name} PARENT_SCOPE)
    string(JOIN "," calls ${M_CALLS})
    string(JOIN "," headers ${M_HEADERS})
    set(HOST_MODULE_TABLE "${HOST_MODULE_TABLE}${name}\t${calls}\t${headers}\t$<JOIN:$<TARGET_OBJECTS:host_${name}>,\t>\n" PARENT_SCOPE)
endfunction()

# The modules stand in layers: none calls one that calls it back, however
# far round (the check fails on a cycle); what a module must tell one above
# it goes through a hook the life module sets.
# The base every module stands on: the current host and its main thread,
# the composition's references, the records all modules share.
host_module(base SOURCES current.cpp HEADERS host_impl.h common.h)
host_module(symbols SOURCES symbols.cpp atoms.cpp HEADERS symbols.h CALLS base)
host_module(console SOURCES console.cpp report.cpp unheard.cpp strictness.cpp HEADERS console.h logs.h
    CALLS base)
host_module(files SOURCES files.cpp HEADERS files.h CALLS base)
host_module(objects SOURCES objects.cpp memory.cpp senders.cpp HEADERS objects.h poison.h
    CALLS base symbols console)
host_module(classes SOURCES classes.cpp dispatch.cpp attributes.cpp inlets.cpp outlets.cpp value.cpp modules.cpp names.cpp keyboard.cpp
    HEADERS classes.h CALLS base symbols console files objects)
host_module(queues SOURCES deferral.cpp scheduler.cpp queue_listing.cpp HEADERS queues.h scheduler.h
    CALLS base console objects classes cursors)
host_module(cursors SOURCES cursor.cpp surfaces.cpp png_decode.cpp HEADERS cursors.h surfaces.h png_decode.h
    CALLS base symbols console files objects patchers)
host_module(patchers SOURCES patchers.cpp boxes.cpp scripting.cpp spatial.cpp dictionaries.cpp HEADERS patchers.h
    CALLS base symbols console objects classes)
host_module(views SOURCES views.cpp pointer.cpp paint.cpp HEADERS views.h CALLS base symbols console objects classes cursors patchers)

# The host's life, on top: the composition, its start and its close.
host_module(life SOURCES host.cpp
    CALLS base symbols console files objects classes queues cursors patchers views)

find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
target_include_directories(host_cursors SYSTEM PRIVATE ${STB_INCLUDE_DIR})
find_package(Threads REQUIRED)

# The API library: nothing of its own but the modules. The web build links
# it into the runner, with the object and the stock objects
# (cmake/web_build.cmake).
if(ZELVANE_WEB)
    add_library(headless STATIC)
    target_compile_definitions(host_module_base INTERFACE HEADLESS_STATIC_MODULES="${MODULE_DIR}")
else()
    add_library(headless SHARED)
endif()
set_target_properties(headless PROPERTIES OUTPUT_NAME maxapi)
target_compile_definitions(headless PUBLIC HEADLESS_MODULE_SUFFIX="${MODULE_SUFFIX}")
if(ZELVANE_WINDOWS_HOST)
    # MaxAPI.dll, exporting the host's C API by name and the C++ API with it.
    set_target_properties(headless PROPERTIES OUTPUT_NAME MaxAPI PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    target_link_options(headless PRIVATE -Wl,--export-all-symbols)
endif()
target_include_directories(headless PUBLIC headless/include)
target_link_libraries(headless PUBLIC host_contract stock_report_hook)
target_link_libraries(headless PRIVATE ${HOST_MODULE_NAMES} ${CMAKE_DL_LIBS} Threads::Threads)

# Module, the modules it may call, its objects: for the check.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/host_modules.tsv CONTENT "${HOST_MODULE_TABLE}")
