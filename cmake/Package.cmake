# `cpack -G DEB` in a build folder makes lapout_<version>_<arch>.deb of what
# cmake/Install.cmake lays out, under /usr (scripts/package.sh runs it).
if(EMSCRIPTEN)
  return()
endif()

set(CPACK_PACKAGE_NAME lapout)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lapout developers")
set(CPACK_PACKAGE_CONTACT "Lapout developers <lapout@lapout.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view 3D runner race in laps")
set(CPACK_PACKAGE_DESCRIPTION "Runners auto-run along platforms, double jump, slide down walls and
wall-jump, and get thrown up by launch pads; computer runners race along.
Every lap the runners who did not make it are out, until one is left.
Replays, ghosts of your best wins, and online races with friends.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps. Two more are
# opened at run time, where dpkg-shlibdeps cannot see them: the font the
# window draws its text with (read from its file), and libGL.so.1, which SDL
# opens for the window's GL context (the program links only GLVND's
# libOpenGL); libgl1 brings Mesa's drivers with it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
# The privacy policy link opens in the browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
