# The Debian package, made by "cpack -G DEB" in a Release build folder
# (scripts/make-deb.sh does it all). It installs into /usr; its Depends come
# from the shared libraries the installed programs and plug-ins actually link
# (dpkg-shlibdeps) plus the fonts the data links to.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tinmarch)
set(CPACK_PACKAGE_VENDOR "NRV Games")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "NRV Games <tinmarch@nrvgames.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game: lead marching tin soldiers to their exits")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TINMARCH_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The long description; CPack puts the summary before it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A toy kingdom is under attack. Red and blue tin soldiers leave their start
posts and march on their own across the level; the player leads every soldier
to the exit of its own colour by placing blocks in its way: single and long
blocks, ramps, stairs, bridges and rolls.

The game has a campaign of levels and a level editor, and runs in a window or
full screen.")

# What Debian asks of every package's documentation folder.
set(doc share/doc/tinmarch)
install(FILES ${PROJECT_SOURCE_DIR}/dist/copyright DESTINATION ${doc})
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT changelog.gz
    COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/dist/changelog > changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/dist/changelog)
add_custom_target(tinmarch_changelog ALL DEPENDS changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${doc})

include(CPack)
