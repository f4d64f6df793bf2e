# Fails when DOC differs from what `SIM --describe-types` prints now, and
# leaves the current output in OUT to compare.
execute_process(COMMAND ${SIM} --describe-types OUTPUT_VARIABLE now RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "plumeguard-sim --describe-types failed: ${status}")
endif()
file(WRITE ${OUT} "${now}")
if(EXISTS ${DOC})
    file(READ ${DOC} saved)
endif()
if(NOT now STREQUAL saved)
    message(FATAL_ERROR
        "docs/components.md is not what plumeguard-sim --describe-types prints now "
        "(see: diff ${DOC} ${OUT}). Regenerate it from the source folder with\n"
        "  build/plumeguard-sim --describe-types > docs/components.md\n"
        "and commit it with the change to the types.")
endif()
