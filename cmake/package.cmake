# The Debian package of the player and its content (`cpack -G DEB` in a build folder). Its run-time
# dependencies come from the system's own package data: dpkg-shlibdeps names the packages of the shared
# libraries the player links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trackway)
set(CPACK_PACKAGE_VENDOR "trackway")
set(CPACK_PACKAGE_CONTACT "trackway developers <trackway@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "headless arcade game: a craft rides spline tracks, steered with two controls")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
