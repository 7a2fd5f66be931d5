# Tests of the installed program as a desktop sees it: the installed files,
# the desktop entry, the MIME type of questionnaire files, the AppStream
# metainfo, the bash completion, and the .deb that dpkg-buildpackage makes
# from debian/, checked by lintian.
#
# Included from tests/CMakeLists.txt, this file registers the tests; each test
# runs this same file again as a script (cmake -P) with ANKETER_STEP naming
# the check to make.

if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(install_test_dir ${CMAKE_CURRENT_BINARY_DIR}/install-test)
    # A list cannot cross the command line as it is: commas stand for its semicolons.
    string(REPLACE ";" "," icon_sizes "${ANKETER_ICON_SIZES}")
    set(install_test_args
        -DBUILD_DIR=${CMAKE_BINARY_DIR}
        -DWORK_DIR=${install_test_dir}
        -DSTAGE=${install_test_dir}/stage
        -DVERSION=${PROJECT_VERSION}
        -DICON_SIZES=${icon_sizes}
        -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
        -DLAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})

    # Installs into a temporary DESTDIR and checks what landed there; the
    # other checks look at that same installed tree.
    add_test(NAME Install.Files
             COMMAND ${CMAKE_COMMAND} ${install_test_args} -DANKETER_STEP=Files
                     -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(Install.Files PROPERTIES FIXTURES_SETUP anketer_installed
                                                  FIXTURES_REQUIRED system_watch)

    foreach(step DesktopEntry MimeType AppStream BashCompletion)
        add_test(NAME Install.${step}
                 COMMAND ${CMAKE_COMMAND} ${install_test_args} -DANKETER_STEP=${step}
                         -P ${CMAKE_CURRENT_LIST_FILE})
        set_tests_properties(Install.${step} PROPERTIES
            FIXTURES_REQUIRED "anketer_installed;system_watch"
            SKIP_REGULAR_EXPRESSION "SKIPPED:")
    endforeach()

    add_test(NAME Install.DebianPackage
             COMMAND ${CMAKE_COMMAND} ${install_test_args} -DANKETER_STEP=DebianPackage
                     -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(Install.DebianPackage PROPERTIES
        SKIP_REGULAR_EXPRESSION "SKIPPED:"
        FIXTURES_SETUP anketer_deb
        FIXTURES_REQUIRED system_watch)
    add_test(NAME Install.Lintian
             COMMAND ${CMAKE_COMMAND} ${install_test_args} -DANKETER_STEP=Lintian
                     -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(Install.Lintian PROPERTIES
        FIXTURES_REQUIRED "anketer_deb;system_watch"
        SKIP_REGULAR_EXPRESSION "SKIPPED:")
    return()
endif()

# ---------------------------------------------------------------------------
# Script mode: one check.

set(mime_type application/x-anketer-questionnaire)
string(REPLACE "," ";" ICON_SIZES "${ICON_SIZES}")

macro(skip_without program)
    find_program(found_${program} ${program})
    if(NOT found_${program})
        # ctest reads this word and counts the test as skipped.
        message("SKIPPED: ${program} is not installed")
        set(skip_now TRUE)
    endif()
endmacro()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}${err}")
    endif()
    string(STRIP "${out}" out)
    set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(expect_equal actual expected what)
    if(NOT "${actual}" STREQUAL "${expected}")
        message(SEND_ERROR "${what}: got \"${actual}\", expected \"${expected}\"")
    endif()
endfunction()

function(expect_match text pattern what)
    if(NOT "${text}" MATCHES "${pattern}")
        message(SEND_ERROR "${what}: \"${pattern}\" not found in:\n${text}")
    endif()
endfunction()

# The files an install must give, relative to the prefix.
set(expected_files
    share/applications/anketer.desktop
    share/mime/packages/anketer.xml
    share/icons/hicolor/scalable/apps/anketer.svg
    share/metainfo/org.example.anketer.metainfo.xml
    share/bash-completion/completions/anketer-cli
    share/man/man1/anketer.1
    share/man/man1/anketer-cli.1)
foreach(size IN LISTS ICON_SIZES)
    list(APPEND expected_files share/icons/hicolor/${size}x${size}/apps/anketer.png)
endforeach()
list(APPEND expected_files bin/anketer bin/anketer-cli)
list(SORT expected_files)

set(prefix ${STAGE}/usr)

if(ANKETER_STEP STREQUAL "Files")
    file(REMOVE_RECURSE ${STAGE})
    set(ENV{DESTDIR} ${STAGE})
    run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr)

    # Exactly the expected files, nothing more (no libraries, headers or tests).
    file(GLOB_RECURSE installed RELATIVE ${prefix} ${STAGE}/*)
    list(SORT installed)
    expect_equal("${installed}" "${expected_files}" "installed files")

    # Each PNG is a PNG of its size: the IHDR chunk holds width and height.
    foreach(size IN LISTS ICON_SIZES)
        set(png ${prefix}/share/icons/hicolor/${size}x${size}/apps/anketer.png)
        file(READ ${png} head LIMIT 24 HEX)
        string(SUBSTRING "${head}" 0 16 signature)
        string(SUBSTRING "${head}" 32 16 dimensions)
        math(EXPR side_hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
        string(REPLACE "0x" "" side_hex ${side_hex})
        string(LENGTH "${side_hex}" length)
        while(length LESS 8)
            string(PREPEND side_hex 0)
            math(EXPR length "${length} + 1")
        endwhile()
        expect_equal("${signature}" "89504e470d0a1a0a" "PNG signature of ${size}x${size}")
        expect_equal("${dimensions}" "${side_hex}${side_hex}" "PNG size of ${size}x${size}")
    endforeach()

    file(READ ${prefix}/share/icons/hicolor/scalable/apps/anketer.svg svg)
    expect_match("${svg}" "<svg[ \n]" "scalable icon")
    foreach(page anketer anketer-cli)
        file(READ ${prefix}/share/man/man1/${page}.1 man)
        expect_match("${man}" "^\\.TH ANKETER" "man page ${page}")
    endforeach()

    # The installed programs run from where they were put; the window's
    # program answers --version without a display.
    # The version line, then the licence.
    run(${prefix}/bin/anketer-cli --version)
    expect_match("${run_output}" "^anketer-cli \\(Anketer\\) ${VERSION}\n.*GPLv3\\+"
                 "anketer-cli --version")
    run(${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb
        ${prefix}/bin/anketer --version)
    expect_match("${run_output}" "^anketer \\(Anketer\\) ${VERSION}\n.*GPLv3\\+"
                 "anketer --version")

elseif(ANKETER_STEP STREQUAL "DesktopEntry")
    skip_without(desktop-file-validate)
    if(skip_now)
        return()
    endif()
    set(entry ${prefix}/share/applications/anketer.desktop)
    run(${found_desktop-file-validate} ${entry})
    expect_equal("${run_output}" "" "desktop-file-validate remarks")

    file(STRINGS ${entry} lines ENCODING UTF-8)
    foreach(key Type Name Name[ru] Comment Comment[ru] Exec Icon Categories MimeType)
        set(value_${key} "")
        foreach(line IN LISTS lines)
            string(FIND "${line}" "${key}=" at)
            if(at EQUAL 0)
                string(LENGTH "${key}=" skip)
                string(SUBSTRING "${line}" ${skip} -1 value_${key})
            endif()
        endforeach()
    endforeach()
    expect_equal("${value_Type}" "Application" "Type")
    expect_equal("${value_Name}" "Anketer" "Name")
    expect_equal("${value_Exec}" "anketer %f" "Exec")
    expect_equal("${value_Icon}" "anketer" "Icon")
    expect_match("${value_Categories}" "(^|;)Office;" "Categories")
    expect_match("${value_MimeType}" "(^|;)${mime_type};" "MimeType")
    # The Russian texts are Cyrillic: UTF-8 lead bytes 0xD0 or 0xD1.
    string(ASCII 208 cyrillic_lead_a)
    string(ASCII 209 cyrillic_lead_b)
    foreach(key Name[ru] Comment[ru])
        string(FIND "${value_${key}}" "${cyrillic_lead_a}" at_a)
        string(FIND "${value_${key}}" "${cyrillic_lead_b}" at_b)
        if(at_a LESS 0 AND at_b LESS 0)
            message(SEND_ERROR "${key} is not in Russian: \"${value_${key}}\"")
        endif()
    endforeach()
    if(value_Comment STREQUAL "")
        message(SEND_ERROR "Comment is missing")
    endif()

    # The type the entry opens is the one the MIME package declares.
    file(READ ${prefix}/share/mime/packages/anketer.xml mime_xml)
    expect_match("${mime_xml}" "<mime-type type=\"${mime_type}\"" "MIME package")

elseif(ANKETER_STEP STREQUAL "MimeType")
    foreach(tool xdg-mime update-mime-database printf)
        skip_without(${tool})
    endforeach()
    # Without a desktop session xdg-mime asks `mimetype`; without that it
    # falls back to a tool that knows nothing of the desktop's MIME types.
    skip_without(mimetype)
    if(skip_now)
        return()
    endif()

    set(work ${WORK_DIR}/mime)
    file(REMOVE_RECURSE ${work})
    set(data_home ${work}/xdg-data)
    file(MAKE_DIRECTORY ${data_home}/mime/packages ${work}/files)
    file(COPY ${prefix}/share/mime/packages/anketer.xml DESTINATION ${data_home}/mime/packages)
    set(clean_env ${CMAKE_COMMAND} -E env --unset=XDG_CURRENT_DESKTOP --unset=DESKTOP_SESSION
                  --unset=KDE_FULL_SESSION --unset=GNOME_DESKTOP_SESSION_ID
                  XDG_DATA_HOME=${data_home} XDG_DATA_DIRS=/usr/local/share:/usr/share)
    run(${clean_env} ${found_update-mime-database} ${data_home}/mime)

    # A small questionnaire: the header and one record (lbedSurname, "Ivanov").
    set(header "DCDSv1.0_<N:C=D>")
    set(record "<\\013lbedSurname:\\014TLabeledEdit=\\007\\000\\000\\000\\000\\000\\000\\000\\006Ivanov>\\r\\n")
    execute_process(COMMAND ${found_printf} "${header}\\r\\n${record}"
                    OUTPUT_FILE ${work}/files/sample.sha)
    # Near misses that must not pass for questionnaires ("not" below).
    execute_process(COMMAND ${found_printf} "${header}\\n${record}"
                    OUTPUT_FILE ${work}/files/wrong-line-end.bin)
    execute_process(COMMAND ${found_printf} " ${header}\\r\\n${record}"
                    OUTPUT_FILE ${work}/files/shifted-header.bin)
    file(SIZE ${work}/files/sample.sha sample_size)
    expect_equal("${sample_size}" "64" "sample file size")
    file(COPY_FILE ${work}/files/sample.sha ${work}/files/sample.bin)
    # A damaged questionnaire still goes by its name, so Open can report it.
    file(WRITE ${work}/files/damaged.sha "not a questionnaire\n")

    set(cases
        "sample.sha=${mime_type}"
        "sample.bin=${mime_type}"
        "damaged.sha=${mime_type}"
        "wrong-line-end.bin=not"
        "shifted-header.bin=not")
    # A questionnaire as the program saves it, under both names.
    run(${prefix}/bin/anketer-cli new ${work}/files/fresh.sha)
    file(COPY_FILE ${work}/files/fresh.sha ${work}/files/fresh.bin)
    list(APPEND cases "fresh.sha=${mime_type}" "fresh.bin=${mime_type}")

    # The generic way, and the GNOME way where its tool is at hand.
    set(ways generic)
    find_program(gio gio)
    if(gio)
        list(APPEND ways gnome)
    endif()
    foreach(way IN LISTS ways)
        set(desktop_env ${clean_env})
        if(way STREQUAL "gnome")
            list(APPEND desktop_env XDG_CURRENT_DESKTOP=GNOME)
        endif()
        foreach(case IN LISTS cases)
            string(REPLACE "=" ";" case "${case}")
            list(GET case 0 name)
            list(GET case 1 expected)
            run(${desktop_env} ${found_xdg-mime} query filetype ${work}/files/${name})
            if(expected STREQUAL "not")
                if(run_output STREQUAL mime_type OR run_output STREQUAL "")
                    message(SEND_ERROR "${way}: ${name} taken for \"${run_output}\"")
                endif()
            else()
                expect_equal("${run_output}" "${expected}" "${way}: type of ${name}")
            endif()
        endforeach()
    endforeach()

elseif(ANKETER_STEP STREQUAL "AppStream")
    skip_without(appstreamcli)
    if(skip_now)
        return()
    endif()
    set(metainfo ${prefix}/share/metainfo/org.example.anketer.metainfo.xml)
    # No network in a test: the URLs are not fetched.
    run(${found_appstreamcli} validate --no-net ${metainfo})
    file(READ ${metainfo} xml)
    expect_match("${xml}" "<launchable type=\"desktop-id\">anketer.desktop</launchable>"
                 "the desktop entry it launches")
    expect_match("${xml}" "<mediatype>${mime_type}</mediatype>" "the MIME type it opens")
    expect_match("${xml}" "<project_license>GPL-3.0-or-later</project_license>" "licence")
    expect_match("${xml}" "<summary xml:lang=\"ru\">" "Russian summary")
    expect_match("${xml}" "<content_rating type=\"oars-1.1\"" "content rating")
    # The newest release, the package's changelog and the project are one version.
    expect_match("${xml}" "<release version=\"${VERSION}\"" "release in the metainfo")
    file(STRINGS ${SOURCE_DIR}/debian/changelog top LIMIT_COUNT 1)
    expect_match("${top}" "^anketer \\(${VERSION}\\) " "version in debian/changelog")

elseif(ANKETER_STEP STREQUAL "BashCompletion")
    skip_without(bash)
    set(library /usr/share/bash-completion/bash_completion)
    if(NOT EXISTS ${library})
        message("SKIPPED: bash-completion is not installed")
        return()
    endif()
    if(skip_now)
        return()
    endif()
    set(work ${WORK_DIR}/completion)
    file(REMOVE_RECURSE ${work})
    file(MAKE_DIRECTORY ${work}/folder)
    foreach(name q.sha notes.txt fields.json copy.pdf copy.html)
        file(WRITE ${work}/${name} "")
    endforeach()
    # What completing the last word gives, sorted, blank-separated; the words
    # come as one argument, split at "|" (a "|" at the end: an empty word).
    set(complete [=[
source "$1"; source "$2"
IFS='|' read -ra COMP_WORDS <<<"$3"
[[ $3 == *'|' ]] && COMP_WORDS+=('')
COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
_anketer_cli anketer-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
]=])
    set(cases
        "ex=export "
        "l=latin lint "
        "lint|--=-- --help --json --names "
        "lint|--json|=folder q.sha "
        "--=--help --version "
        "export|--no=--no-latin "
        "export|--p=--pdf "
        "export|--pdf|=copy.html copy.pdf folder "
        "export|--html|copy.html|q.sha|=folder q.sha "
        "lint|q.sha|=folder q.sha "
        "show|-=-- --help "
        "check|=folder q.sha "
        "new|=folder q.sha "
        "build|=fields.json folder "
        "build|fields.json|=folder q.sha "
        "export|q.sha|=copy.html copy.pdf folder "
        "export|--no-latin|q.sha|=copy.html copy.pdf folder "
        "check|q.sha|= "
        "latin|= ")
    foreach(case IN LISTS cases)
        string(REGEX REPLACE "=.*" "" words "${case}")
        string(REGEX REPLACE "^[^=]*=" "" expected "${case}")
        execute_process(COMMAND ${found_bash} -c "${complete}" completion ${library}
                                ${prefix}/share/bash-completion/completions/anketer-cli
                                "anketer-cli|${words}"
                        WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_VARIABLE got
                        ERROR_VARIABLE err)
        expect_equal("${rc}${err}" "0" "completion of '${case}'")
        expect_equal("${got}" "${expected}" "completion of anketer-cli ${words}")
    endforeach()

elseif(ANKETER_STEP STREQUAL "DebianPackage")
    foreach(tool dpkg-buildpackage dpkg-deb dh)
        skip_without(${tool})
    endforeach()
    if(skip_now)
        return()
    endif()
    # dpkg-buildpackage works in the source tree and writes the package
    # beside it: a copy of the sources here keeps both in the build folder.
    set(work ${WORK_DIR}/deb)
    file(REMOVE_RECURSE ${work})
    file(MAKE_DIRECTORY ${work}/anketer)
    file(GLOB entries RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/* ${SOURCE_DIR}/.clang-format)
    foreach(entry IN LISTS entries)
        # Build folders (any folder with a CMake cache) and version control stay out.
        if(entry STREQUAL ".git" OR entry MATCHES "^obj-" OR EXISTS ${SOURCE_DIR}/${entry}/CMakeCache.txt)
            continue()
        endif()
        file(COPY ${SOURCE_DIR}/${entry} DESTINATION ${work}/anketer)
    endforeach()
    # The compiler launcher of this build (ccache) is passed on, as CMake
    # reads it from the environment.
    set(environment DEB_BUILD_OPTIONS=parallel=4)
    if(LAUNCHER)
        list(APPEND environment CMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment}
                            ${found_dpkg-buildpackage} -us -uc -b
                    WORKING_DIRECTORY ${work}/anketer RESULT_VARIABLE rc
                    OUTPUT_FILE ${work}/build.log ERROR_FILE ${work}/build.log)
    if(NOT rc EQUAL 0)
        file(READ ${work}/build.log log)
        string(LENGTH "${log}" length)
        if(length GREATER 8000)
            math(EXPR from "${length} - 8000")
            string(SUBSTRING "${log}" ${from} -1 log)
        endif()
        message(FATAL_ERROR "dpkg-buildpackage failed (${rc}):\n${log}")
    endif()
    file(GLOB debs ${work}/anketer_*.deb)
    list(LENGTH debs count)
    expect_equal("${count}" "1" "packages built")
    if(NOT count EQUAL 1)
        return()
    endif()
    expect_match("${debs}" "/anketer_${VERSION}_[a-z0-9]+\\.deb$" "package file name")

    run(${found_dpkg-deb} --info ${debs})
    set(info "${run_output}")
    run(${found_dpkg-deb} --field ${debs} Package)
    expect_equal("${run_output}" "anketer" "Package")
    run(${found_dpkg-deb} --field ${debs} Version)
    expect_equal("${run_output}" "${VERSION}" "Version")
    run(${found_dpkg-deb} --field ${debs} Maintainer)
    expect_equal("${run_output}" "Anketer developers <anketer@example.org>" "Maintainer")
    run(${found_dpkg-deb} --field ${debs} Depends)
    set(depends "${run_output}")
    # Read off the binaries: the C++ runtime and Qt.
    expect_match("${depends}" "(^|, )libc6 " "Depends")
    expect_match("${depends}" "(^|, )libstdc\\+\\+6 " "Depends")
    expect_match("${depends}" "(^|, )libqt6core6" "Depends")
    expect_match("${depends}" "(^|, )libqt6widgets6" "Depends")
    expect_match("${depends}" "(^|, )libqt6svg6" "Depends")
    # The narrow face the window's labels are measured for.
    expect_match("${depends}" "(^|, )fonts-dejavu-extra(,|$)" "Depends")
    expect_match("${depends}" "(^|, )qt6-translations-l10n(,|$)" "Depends")
    expect_match("${info}" "Description: [^\n]+\n [^\n]+" "Description")

    # The package holds exactly the installed files, under /usr, owned by root,
    # the programs executable by all.
    run(${found_dpkg-deb} --contents ${debs})
    string(REPLACE "\n" ";" listing "${run_output}")
    set(packed)
    foreach(line IN LISTS listing)
        if(NOT line MATCHES "^([-dlrwxs]+) ([^ ]+) +[0-9]+ [0-9-]+ [0-9:]+ \\./(.*)$")
            message(SEND_ERROR "unexpected listing line: ${line}")
            continue()
        endif()
        set(mode ${CMAKE_MATCH_1})
        set(owner ${CMAKE_MATCH_2})
        set(path ${CMAKE_MATCH_3})
        expect_equal("${owner}" "root/root" "owner of ${path}")
        if(mode MATCHES "^-")
            string(REGEX REPLACE "^usr/" "" relative "${path}")
            list(APPEND packed ${relative})
            if(path MATCHES "^usr/bin/")
                expect_equal("${mode}" "-rwxr-xr-x" "mode of ${path}")
            else()
                expect_equal("${mode}" "-rw-r--r--" "mode of ${path}")
            endif()
        endif()
    endforeach()
    # The installed files, the man pages compressed, and the package's
    # copyright and changelog.
    set(expected_packed ${expected_files} share/doc/anketer/copyright
                        share/doc/anketer/changelog.gz)
    list(TRANSFORM expected_packed REPLACE "^(share/man/.*\\.1)$" "\\1.gz")
    list(SORT expected_packed)
    list(SORT packed)
    expect_equal("${packed}" "${expected_packed}" "packed files")

elseif(ANKETER_STEP STREQUAL "Lintian")
    skip_without(lintian)
    if(skip_now)
        return()
    endif()
    file(GLOB debs ${WORK_DIR}/deb/anketer_*.deb)
    # Every tag is listed; an error or a warning fails the test. What remains
    # is informational: hardening-no-fortify-functions, as the programs call
    # no libc function that fortifying would check (they are built with
    # _FORTIFY_SOURCE).
    execute_process(COMMAND ${found_lintian} --display-info --pedantic --tag-display-limit 0 ${debs}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message("${out}")
    string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" faults "${out}")
    if(faults OR NOT rc EQUAL 0)
        message(SEND_ERROR "lintian reports (${rc}):\n${out}${err}")
    endif()


else()
    message(FATAL_ERROR "unknown step '${ANKETER_STEP}'")
endif()
