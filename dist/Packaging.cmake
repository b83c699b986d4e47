# `cpack` (or the `package` target) makes a Debian package of what
# `cmake --install` installs. Its dependencies are worked out from the
# binaries by dpkg-shlibdeps; the ones listed here are loaded at run time and
# never linked: the X11 platform plugin, the Turkish texts of Qt's own dialogs
# and buttons, the metric twins of the fonts the windows name, and the font
# varnok-graph draws its pictures in.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnok)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Varnok developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-tape Turing machine simulator with a Turkish interface")
set(CPACK_PACKAGE_DESCRIPTION "Varnok simulates a single-tape Turing machine for students. A program is
written as lines of text, one rule per line, and run on a timer, to
completion or step by step, while 21 tape cells around the head are shown.
The package holds the full edition Varnok, the reduced edition VarnokLite,
the headless runner varnok-run, the grading command varnok-grade and
varnok-graph, which draws a program's state graph and the history of a run,
with sample programs and case tables.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/COPYING)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install step strips the programs (dist/CMakeLists.txt).
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package and cpack's working folder go into the build folder, wherever
# cpack is started from.
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Varnok maintainers <maintainers@varnok.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation, fonts-dejavu-core")
include(CPack)
