# SPDX-License-Identifier: GPL-3.0-or-later
# Installing Kavo as a desktop application (`cmake --install build --prefix ~/.local` or
# /usr) and packaging it as a .deb (`cpack -G DEB` in the build folder).
include(GNUInstallDirs)
# Installing and packaging take what is built; they do not start a build of every test and
# benchmark first (CPack runs the install step from within a test).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(KAVO_HOMEPAGE "https://kavo.example" CACHE STRING "Project page; the AppStream screenshots are its docs/ pictures")

set(desktop ${PROJECT_SOURCE_DIR}/resources/desktop)
configure_file(${desktop}/kavo.metainfo.xml.in ${PROJECT_BINARY_DIR}/kavo.metainfo.xml @ONLY)

install(TARGETS kavo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${desktop}/kavo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/kavo.svg ${desktop}/kavo-symbolic.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_BINARY_DIR}/kavo.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_NAME kavo)
set(CPACK_PACKAGE_VENDOR "The Kavo developers")
set(CPACK_PACKAGE_CONTACT "The Kavo developers <kavo@kavo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gets disk space back safely")
set(CPACK_PACKAGE_DESCRIPTION "Kavo finds what takes space in your home folder and gets it back safely: caches that rebuild themselves, leftovers of removed applications, large downloads and the Trash.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${KAVO_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the binary really links decide the dependencies, not a list kept by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, but loaded at run time on a Wayland session: its platform plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_GENERATOR DEB)
include(CPack)
