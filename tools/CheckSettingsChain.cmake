# One save folder along a chain of simulator runs on the settings popup,
# whose switches save at once: emptied, written by a script, left alone by
# --fresh, read back by a plain run, recorded from, changed by a drag that is
# no click and a tap, and a replay that still starts from the entries its
# recording found. One test, so a repeated run starts the chain afresh.
#   cmake -DSIM=... -DSCRIPTS=tests/scripts -DDIR=... -P CheckSettingsChain.cmake
file(REMOVE_RECURSE ${DIR})
set(settings --assets ${SCRIPTS} --scene ScriptedSettings --seconds 1 --json)
set(replay ${DIR}/settings.replay)

function(step what expect)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${DIR} ${SIM} ${ARGN}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE log)
    if(NOT status EQUAL 0 OR NOT out MATCHES "${expect}")
        message(FATAL_ERROR "${what}: expected ${expect}\n--- output:\n${out}\n--- log:\n${log}")
    endif()
    message(STATUS "${what}: ok")
endfunction()

step("a script's click and tap save" "\"saved\":{\"Music\":1,\"Sound\":1}"
     ${settings} --script ${SCRIPTS}/settings_switches.script)
step("--fresh starts empty and writes nothing" "\"saved\":{\"Music\":1}"
     ${settings} --script ${SCRIPTS}/settings_music.script --fresh)
step("a plain run reads the folder's store" "\"saved\":{\"Music\":1,\"Sound\":1}" ${settings})
step("a scripted recording" "\"saved\":{\"Music\":0,\"Sound\":1}"
     ${settings} --script ${SCRIPTS}/settings_music.script --record ${replay})
step("a drag off a button is no click" "\"saved\":{\"Music\":0,\"Sound\":0}"
     ${settings} --script ${SCRIPTS}/settings_sound.script)
step("the replay starts from its recording's entries"
     "\"replay\":\"match\",\"saved\":{\"Music\":0,\"Sound\":1}"
     --replay ${replay} --assets ${SCRIPTS} --json)
