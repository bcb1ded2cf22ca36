# Lays out the package folder from scratch and zips it.
if(NOT EXISTS "${MODULE}")
    message(FATAL_ERROR "${MODULE}: no Windows module to package; build it first: "
        "cmake --preset mingw && cmake --build --preset mingw")
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/externals" "${OUT}/help" "${OUT}/docs/refpages" "${OUT}/examples")
file(COPY_FILE "${MODULE}" "${OUT}/externals/zelvane.mxe64")
file(COPY_FILE "${INFO}" "${OUT}/package-info.json")
file(COPY_FILE "${HELP}" "${OUT}/help/zelvane.maxhelp")
file(COPY_FILE "${README}" "${OUT}/README.md")
file(COPY_FILE "${ICON}" "${OUT}/icon.png")
# The example patches and the files they use; their scripts and expected
# traces are the project's tests, not the patch author's.
file(GLOB examples "${EXAMPLES}/*.maxpat" "${EXAMPLES}/*.png")
foreach(example ${examples})
    get_filename_component(name "${example}" NAME)
    file(COPY_FILE "${example}" "${OUT}/examples/${name}")
endforeach()
file(COPY_FILE "${LICENSE}" "${OUT}/LICENSE")
execute_process(COMMAND "${REFERENCE}" --maxref "${OUT}/docs/refpages/zelvane.maxref.xml"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the reference page could not be made")
endif()
get_filename_component(parent "${OUT}" DIRECTORY)
get_filename_component(folder "${OUT}" NAME)
file(REMOVE "${ZIP}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip "${folder}"
    WORKING_DIRECTORY "${parent}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ZIP}: cannot make the zip")
endif()
