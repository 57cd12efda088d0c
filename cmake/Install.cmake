# What `cmake --install` lays out: the two programs in bin/, the assets in
# share/lapout/, and what a desktop expects of an application (its desktop
# entry, icons, AppStream file and man page). The files of the last four are
# in dist/linux/.

# The web builds are served, not installed.
if(EMSCRIPTEN)
  return()
endif()

include(GNUInstallDirs)

# The application's id (reverse DNS of the game's own domain): the names of
# the desktop entry, the AppStream file and the icon.
set(LAPOUT_APP_ID example.lapout.Lapout)
set(LAPOUT_DIST_DIR ${CMAKE_SOURCE_DIR}/dist/linux)
set(LAPOUT_DIST_BUILD_DIR ${CMAKE_BINARY_DIR}/dist)

# An installed executable finds its assets relative to its own folder, so the
# tree plays wherever it is put (a package's /usr, a --prefix in $HOME).
file(RELATIVE_PATH lapout_installed_assets ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/lapout)
set_source_files_properties(${CMAKE_SOURCE_DIR}/app/AssetsLocation.cpp PROPERTIES
  COMPILE_DEFINITIONS LAPOUT_INSTALLED_ASSETS="${lapout_installed_assets}")

# `install` installs what is built and builds nothing: a package needs the
# game, not the tests and benchmarks that `all` holds (scripts/package.sh
# builds what it installs).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# lapout execs lapout-desktop from its own folder, so both go to bin/.
install(TARGETS lapout RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET lapout-desktop)
  install(TARGETS lapout-desktop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${LAPOUT_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lapout)

configure_file(${LAPOUT_DIST_DIR}/lapout.desktop.in ${LAPOUT_DIST_BUILD_DIR}/${LAPOUT_APP_ID}.desktop @ONLY)
configure_file(${LAPOUT_DIST_DIR}/lapout.metainfo.xml.in ${LAPOUT_DIST_BUILD_DIR}/${LAPOUT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${LAPOUT_DIST_BUILD_DIR}/${LAPOUT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LAPOUT_DIST_BUILD_DIR}/${LAPOUT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The PNG sizes are rendered from the SVG by dist/linux/make-icons.sh and
# committed, so installing needs no SVG renderer.
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${LAPOUT_DIST_DIR}/icons/lapout-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${LAPOUT_APP_ID}.png)
endforeach()
install(FILES ${LAPOUT_DIST_DIR}/icons/lapout.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${LAPOUT_APP_ID}.svg)

# The man page is written from `lapout --help` at build time, so it can never
# fall behind the options; help2man is small and scripts/install-deps.sh
# installs it for the tests and the package. Without it the build goes on
# without a man page. Sanitizer builds skip it: running their lapout at build
# time would only add their exit checks to the build.
find_program(LAPOUT_HELP2MAN help2man)
find_program(LAPOUT_GZIP gzip)
if(LAPOUT_HELP2MAN AND LAPOUT_GZIP AND NOT LAPOUT_SANITIZE)
  set(lapout_man ${LAPOUT_DIST_BUILD_DIR}/lapout.6)
  add_custom_command(OUTPUT ${lapout_man}.gz
    COMMAND ${LAPOUT_HELP2MAN} --no-info --section=6 --include=${LAPOUT_DIST_DIR}/lapout.h2m
            --output=${lapout_man} $<TARGET_FILE:lapout>
    # -n: no name or time stamp in the archive, so the same page is the same bytes.
    COMMAND ${LAPOUT_GZIP} -9nf ${lapout_man}
    DEPENDS lapout ${LAPOUT_DIST_DIR}/lapout.h2m
    COMMENT "Man page from lapout --help")
  add_custom_target(lapout_man ALL DEPENDS ${lapout_man}.gz)
  install(FILES ${lapout_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  set(LAPOUT_HAS_MAN_PAGE ON)
else()
  message(STATUS "help2man not found (or a sanitizer build): installing without the man page")
  set(LAPOUT_HAS_MAN_PAGE OFF)
endif()

# The installed tree plays: its lapout finds the assets beside it. Installs
# this build into a temporary prefix (seconds: it copies, builds nothing).
if(LAPOUT_BUILD_TESTS)
  add_test(NAME install.TreePlaysWithItsOwnAssets
    COMMAND ${CMAKE_SOURCE_DIR}/tests/install/install_tree_test.sh ${CMAKE_BINARY_DIR}
            ${LAPOUT_APP_ID} ${LAPOUT_HAS_MAN_PAGE} $<TARGET_EXISTS:lapout-desktop>)
  set_tests_properties(install.TreePlaysWithItsOwnAssets PROPERTIES LABELS install
    ENVIRONMENT CMAKE=${CMAKE_COMMAND})
endif()
