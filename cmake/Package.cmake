# The Debian package (cpack -G DEB, see scripts/package.sh). Its dependencies
# come from the shared libraries the programs link (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME papyra)
set(CPACK_PACKAGE_VENDOR "Papyra developers")
set(CPACK_PACKAGE_CONTACT "Papyra developers <papyra@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop wallpaper changer and picture editor")
set(CPACK_PACKAGE_DESCRIPTION "Papyra keeps a library of wallpapers, changes the desktop
picture on a schedule or a hotkey from its tray agent, edits pictures with
Pixmend and works from the command line with papyra.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY papyra)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Package revision 1 of the upstream version: the newest entry of
# data/package/changelog names this version, which the package ships.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
file(STRINGS ${PROJECT_SOURCE_DIR}/data/package/changelog papyra_changelog_top LIMIT_COUNT 1)
if(NOT papyra_changelog_top MATCHES "^papyra \\(${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}\\) ")
  message(FATAL_ERROR "data/package/changelog does not start with version "
                      "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads the SVG icon engine, the X11 platform and the Wayland platform (the
# programs are native clients in a Wayland session) as plugins, which the
# linked libraries do not show (libqt6gui6 only recommends the platforms).
# The windows are laid out in Arial, whose metrics Liberation Sans has.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-qpa-plugins, qt6-wayland, fonts-liberation2")
set(CPACK_STRIP_FILES ON)
include(CPack)
