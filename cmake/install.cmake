# Installing Anketer as a Linux desktop program; debian/ packs this install
# as a .deb (dpkg-buildpackage).
#
#   cmake --install build --prefix /usr        (DESTDIR is honoured)
#
# Installed: the two programs, the desktop entry, the icon in the hicolor
# theme (scalable and the usual PNG sizes), the MIME type of questionnaire
# files, the AppStream metainfo, the man pages of both programs and the bash
# completion of anketer-cli. The desktop's caches (MIME database, icon
# cache, desktop database) are refreshed by the Debian triggers of the
# packages that own them, so the package needs no scripts of its own.

include(GNUInstallDirs)

install(TARGETS anketer anketer-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/anketer.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/anketer-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME anketer.xml)

install(FILES ${ANKETER_ICON_SVG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME anketer.svg)
foreach(size IN LISTS ANKETER_ICON_SIZES)
    install(FILES ${ANKETER_ICON_DIR}/${size}x${size}/apps/anketer.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/org.example.anketer.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/app/anketer.1 ${CMAKE_SOURCE_DIR}/cli/anketer-cli.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/anketer-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME anketer-cli)
