# The suite leaves the machine as it found it. Run as a script (cmake -P):
# with STEP=Before it notes what the tests could change, with STEP=After it
# compares. ctest runs Before ahead of every test and After when all have
# ended (a fixture that every test requires). What it looks at:
#   - the machine's CUPS: its printers, its configuration and spool folders
#     (/etc/cups, /var/spool/cups, /var/spool/cups-pdf);
#   - the home folder: its entries, those of ~/.config, ~/.local,
#     ~/.local/share, ~/.local/state and the program's folders there (its
#     drafts, versions and copies set aside), and ~/PDF, where cups-pdf
#     writes for a user;
#   - no scheduler that the print test started is still running.
# Other folders of the machine are left out: on a shared machine other
# programs change /etc meanwhile.

set(state ${STATE_DIR}/before.txt)

function(snapshot into)
    set(text "")
    foreach(folder /etc/cups /var/spool/cups /var/spool/cups-pdf)
        if(IS_DIRECTORY ${folder})
            # Entries only: the scheduler of the machine may touch its files.
            file(GLOB_RECURSE entries LIST_DIRECTORIES true ${folder}/*)
            list(SORT entries)
            string(JOIN "\n" entries ${entries})
            string(APPEND text "${folder}:\n${entries}\n")
        endif()
    endforeach()
    set(home $ENV{HOME})
    if(home AND IS_DIRECTORY ${home})
        set(kept ${home}/.local/state/anketer)
        foreach(folder ${home} ${home}/.config ${home}/.local ${home}/.local/share
                       ${home}/.local/state ${kept} ${kept}/drafts ${kept}/versions
                       ${kept}/inplace ${home}/PDF)
            if(IS_DIRECTORY ${folder})
                file(GLOB entries LIST_DIRECTORIES true ${folder}/* ${folder}/.*)
                list(SORT entries)
                string(JOIN "\n" entries ${entries})
                string(APPEND text "${folder}:\n${entries}\n")
            endif()
        endforeach()
    endif()
    find_program(lpstat lpstat)
    if(lpstat)
        # The machine's scheduler, whatever CUPS_SERVER says here.
        execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=CUPS_SERVER ${lpstat} -e
                        OUTPUT_VARIABLE printers ERROR_QUIET)
        string(APPEND text "printers:\n${printers}\n")
    endif()
    set(${into} "${text}" PARENT_SCOPE)
endfunction()

if(STEP STREQUAL "Before")
    snapshot(now)
    file(WRITE ${state} "${now}")
elseif(STEP STREQUAL "After")
    if(NOT EXISTS ${state})
        message(FATAL_ERROR "no note from before the tests in ${state}")
    endif()
    file(READ ${state} before)
    snapshot(now)
    if(NOT now STREQUAL before)
        file(WRITE ${STATE_DIR}/after.txt "${now}")
        execute_process(COMMAND diff -u ${state} ${STATE_DIR}/after.txt OUTPUT_VARIABLE changes)
        message(SEND_ERROR "the tests changed the machine:\n${changes}")
    endif()
    find_program(ps ps)
    if(ps)
        execute_process(COMMAND ${ps} -eo args OUTPUT_VARIABLE processes)
        if(processes MATCHES "(^|\n)[^\n]*cupsd[^\n]*anketer-cups-[^\n]*")
            message(SEND_ERROR "a scheduler of the tests still runs: ${CMAKE_MATCH_0}")
        endif()
    endif()
else()
    message(FATAL_ERROR "unknown step '${STEP}'")
endif()
