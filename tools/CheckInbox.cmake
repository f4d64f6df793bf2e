# Plays the app's start (`SIM --scene Boot --seconds 10`) on a fresh save
# folder under DIR with a push message and a damaged file dropped in its
# inbox/ beforehand, then checks what a tester would: the message logged
# with its lines and moved to done/, the damaged file moved to bad/, and
# every line of analytics.jsonl valid JSON, the message's data among them.
file(REMOVE_RECURSE ${DIR})
set(save ${DIR}/plumeguard)
file(MAKE_DIRECTORY ${save}/inbox)
file(WRITE ${save}/inbox/welcome.json [=[
{ "from": "/topics/Quillon",
  "notification": { "title": "Welcome back", "body": "A gift waits",
                    "android": { "channel_id": "gifts" } },
  "data": { "reward": "100", "screen": "store" } }
]=])
file(WRITE ${save}/inbox/torn.json "{ \"from\": ")

execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${DIR}
                        ${SIM} --scene Boot --seconds 10
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE log)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the run failed (${status}):\n${out}\n${log}")
endif()

function(expect what)
    if(NOT (${ARGN}))
        message(FATAL_ERROR "${what}\n--- log:\n${log}")
    endif()
endfunction()

# The handler's lines, in the order it writes them.
string(FIND "${log}" "Received a new message" at_received)
string(FIND "${log}" "title: Welcome back" at_title)
string(FIND "${log}" "body: A gift waits" at_body)
string(FIND "${log}" "android channel_id: gifts" at_channel)
string(FIND "${log}" "from: /topics/Quillon" at_from)
string(FIND "${log}" "data:" at_data)
string(FIND "${log}" "  reward: 100" at_reward)
string(FIND "${log}" "  screen: store" at_screen)
foreach(at at_received at_title at_body at_channel at_from at_data at_reward at_screen)
    expect("the log lacks a line of the message (${at})" ${at} GREATER -1)
endforeach()
expect("the message's lines are out of order"
       at_received LESS at_title AND at_title LESS at_body AND at_body LESS at_channel
       AND at_channel LESS at_from AND at_from LESS at_data AND at_data LESS at_reward
       AND at_reward LESS at_screen)
string(REGEX MATCHALL "Received a new message" received "${log}")
list(LENGTH received n)
expect("the message was delivered ${n} times, not once" n EQUAL 1)

expect("the message was not moved to inbox/done/" EXISTS ${save}/inbox/done/welcome.json)
expect("the message is still in inbox/" NOT EXISTS ${save}/inbox/welcome.json)
expect("the damaged file was not moved to inbox/bad/" EXISTS ${save}/inbox/bad/torn.json)
string(REGEX MATCHALL "moved to inbox/bad/" bad_lines "${log}")
list(LENGTH bad_lines n)
expect("the damaged file was logged ${n} times, not once" n EQUAL 1)
string(FIND "${log}" "push: inbox/torn.json: " at_torn)
expect("the damaged file's line does not name it" at_torn GREATER -1)

expect("no analytics.jsonl in the save folder" EXISTS ${save}/analytics.jsonl)
file(STRINGS ${save}/analytics.jsonl lines)
list(LENGTH lines count)
expect("analytics.jsonl is empty" count GREATER 0)
set(launch none)
foreach(line IN LISTS lines)
    string(JSON event ERROR_VARIABLE error GET "${line}" event)
    expect("not a JSON event line: ${line} (${error})" NOT error)
    foreach(key seq utc params user)
        string(JSON value ERROR_VARIABLE error GET "${line}" ${key})
        expect("no ${key} in ${line}" NOT error)
    endforeach()
    if(event STREQUAL "NotificationLaunch")
        string(JSON launch GET "${line}" params)
    endif()
endforeach()
expect("no NotificationLaunch event in analytics.jsonl" NOT launch STREQUAL none)
set(pairs "")
string(JSON n LENGTH "${launch}")
math(EXPR last "${n} - 1")
foreach(i RANGE ${last})
    string(JSON key GET "${launch}" ${i} 0)
    string(JSON value GET "${launch}" ${i} 1)
    string(APPEND pairs "${key}=${value} ")
endforeach()
expect("NotificationLaunch carries ${pairs}, not the message's data in order"
       pairs STREQUAL "reward=100 screen=store ")
