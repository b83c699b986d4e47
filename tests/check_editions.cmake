# Checks that each edition carries only its own parts: VarnokLite loads no
# print support and contains nothing of the line printer, the code window,
# the about box, the full edition's document or its start-up, while Varnok
# contains all of them (so that the check looks at real symbols, not at a
# stripped or renamed binary).
# Run as: cmake -DFULL=<Varnok> -DLITE=<VarnokLite> -P check_editions.cmake

find_program(NM nm REQUIRED)
find_program(LDD ldd REQUIRED)
set(full_only "TLinePrinter::" "TCodeWindow::" "TAboutBox::" "ProgramDocument::" "app::runVarnok(" "QPrinter::")

function(symbols binary out)
  execute_process(COMMAND ${NM} -C ${binary} OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm ${binary} failed")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

symbols(${FULL} full_symbols)
symbols(${LITE} lite_symbols)
execute_process(COMMAND ${LDD} ${LITE} OUTPUT_VARIABLE lite_libraries)
execute_process(COMMAND ${LDD} ${FULL} OUTPUT_VARIABLE full_libraries)

set(problems "")
foreach(symbol IN LISTS full_only)
  string(FIND "${full_symbols}" "${symbol}" in_full)
  string(FIND "${lite_symbols}" "${symbol}" in_lite)
  if(in_full EQUAL -1)
    string(APPEND problems "  Varnok has no ${symbol}: the check looks for the wrong names\n")
  endif()
  if(NOT in_lite EQUAL -1)
    string(APPEND problems "  VarnokLite contains ${symbol}\n")
  endif()
endforeach()
if(NOT full_libraries MATCHES "libQt6PrintSupport")
  string(APPEND problems "  Varnok does not load libQt6PrintSupport: the check looks for the wrong name\n")
endif()
if(lite_libraries MATCHES "libQt6PrintSupport")
  string(APPEND problems "  VarnokLite loads libQt6PrintSupport\n")
endif()

if(problems)
  message(FATAL_ERROR "The reduced edition carries the full edition's parts:\n${problems}")
endif()
message(STATUS "VarnokLite links only its own parts.")
