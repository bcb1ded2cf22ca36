# The object compiled, never linked, against a second header set in place of
# source/host: tests/strict_host, written from the host's binary interface
# sheet as the host's own headers spell it, with the two names of the
# project's own that an adapter gives. A declaration of source/host that
# drifts from the host's spelling, or a name of the object's that the host's
# headers take, fails the build here.
function(add_strict_host_check sources)
    add_library(zelvane_strict_host OBJECT ${sources})
    target_include_directories(zelvane_strict_host BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/tests/strict_host)
    target_include_directories(zelvane_strict_host PRIVATE ${CMAKE_SOURCE_DIR}/source)
    target_compile_options(zelvane_strict_host PRIVATE ${ZELVANE_WARNINGS} -fno-exceptions -fno-rtti)
endfunction()
