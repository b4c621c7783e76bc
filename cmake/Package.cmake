# The Debian package (cpack -G DEB, see scripts/package.sh). Its dependencies
# come from the shared libraries the programs link (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME papyra)
set(CPACK_PACKAGE_VENDOR "Papyra developers")
set(CPACK_PACKAGE_CONTACT "Papyra developers <papyra@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop wallpaper changer and picture editor")
set(CPACK_PACKAGE_DESCRIPTION "Papyra keeps a library of wallpapers, changes the desktop
picture on a schedule or a hotkey from its tray agent, edits pictures with
Pixmend and works from the command line with papyra.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY papyra)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
