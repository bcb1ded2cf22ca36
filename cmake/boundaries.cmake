# Interface targets for the parties of the host contract.
#   host_contract      source/host, reachable only as "host/..."
#   stock_report_hook  what stock objects call beyond the contract: the report
#                      hook, and the host's clocks and inlet proxies
set(CONTRACT_ROOT ${CMAKE_BINARY_DIR}/contract)
file(MAKE_DIRECTORY ${CONTRACT_ROOT})
if(NOT EXISTS ${CONTRACT_ROOT}/host)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/source/host ${CONTRACT_ROOT}/host SYMBOLIC)
endif()
add_library(host_contract INTERFACE)
target_include_directories(host_contract INTERFACE ${CONTRACT_ROOT})

add_library(stock_report_hook INTERFACE)
target_include_directories(stock_report_hook INTERFACE ${CMAKE_SOURCE_DIR}/headless/report)
target_link_libraries(stock_report_hook INTERFACE host_contract)
