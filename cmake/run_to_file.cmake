# Runs TOOL with ARGS (a ;-list) and writes its standard output to OUT, whole
# or not at all; a failing run fails the build.
execute_process(COMMAND ${TOOL} ${ARGS} OUTPUT_FILE ${OUT}.part RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT}.part)
  message(FATAL_ERROR "${TOOL} ${ARGS} failed: ${status}")
endif()
file(RENAME ${OUT}.part ${OUT})
