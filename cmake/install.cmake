# Installing Anketer as a Linux desktop program, and packing it as a .deb.
#
#   cmake --install build --prefix /usr        (DESTDIR is honoured)
#   cd build && cpack -G DEB
#
# Installed: the two programs, the desktop entry, the icon in the hicolor
# theme (scalable and the usual PNG sizes), the MIME type of questionnaire
# files and the man page of anketer-cli. The desktop's caches (MIME database,
# icon cache, desktop database) are refreshed by the Debian triggers of the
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

install(FILES ${CMAKE_SOURCE_DIR}/cli/anketer-cli.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME anketer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Anketer developers")
set(CPACK_PACKAGE_CONTACT "Anketer developers <anketer@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[
Anketer collects, page by page, the personal data that a visa application
questionnaire for the countries of the Schengen agreement asks for, and saves
it to .sha questionnaire files. The interface is in Russian.

anketer-cli shows, checks, builds and exports questionnaire files without a
window.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME anketer)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://anketer.example.org/")
# The libraries the programs link (Qt Core, Gui, Widgets and Svg, the C++
# runtime) are read off the binaries by dpkg-shlibdeps and added to the
# dependencies named here. The window's labels are measured for a narrow
# face: DejaVu Sans Condensed (fonts-dejavu-extra) fits them, while plain
# DejaVu Sans, all a fresh machine may have, is too wide for some. Qt's own
# Russian texts (dialog buttons, file dialogs) come with qt6-translations-l10n. The
# recommended packages are what the desktop side wants.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-extra, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme, shared-mime-info, xdg-utils")
include(CPack)
