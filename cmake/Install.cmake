# Installing the game (cmake --install build [--prefix P]) and its Debian package (cpack -G DEB,
# or the "package" target). Under the prefix:
#   bin/toyrace                                    the game; it finds its data as ../share/toyrace
#   share/toyrace/                                 content/data: the tracks and the language files
#   share/applications/<id>.desktop                the menu entry
#   share/metainfo/<id>.metainfo.xml               the software centres' description
#   share/icons/hicolor/<N>x<N>/apps/<id>.png      the icon at each size, and scalable/apps/<id>.svg
#   share/man/man6/toyrace.6                       the manual page
# The icon is drawn once, as an SVG (packaging/), and rasterised at build time by rsvg-convert
# (librsvg2-bin), so every size is the same picture.
include(GNUInstallDirs)

set(TOYRACE_APP_ID io.github.toyrace.ToyRace)
set(TOYRACE_HOMEPAGE "https://toyrace.github.io/")
# The day this version was released: the metainfo's release entry and the manual page's date.
set(TOYRACE_RELEASE_DATE 2026-12-26)
set(TOYRACE_MAINTAINER "The Toy Race developers <toyrace@users.noreply.github.com>" CACHE STRING
    "Maintainer of the Debian package")

set(PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")
set(PACKAGING_OUT "${PROJECT_BINARY_DIR}/packaging")

install(TARGETS toyrace RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The whole data folder, so that whatever content/data gains (language files, tracks) comes along.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/content/data/" DESTINATION "${CMAKE_INSTALL_DATADIR}/toyrace")

install(FILES "${PACKAGING_DIR}/${TOYRACE_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
configure_file("${PACKAGING_DIR}/${TOYRACE_APP_ID}.metainfo.xml.in" "${PACKAGING_OUT}/${TOYRACE_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${PACKAGING_OUT}/${TOYRACE_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
configure_file("${PACKAGING_DIR}/toyrace.6.in" "${PACKAGING_OUT}/toyrace.6" @ONLY)
install(FILES "${PACKAGING_OUT}/toyrace.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is missing: it draws the game's icons (Debian package librsvg2-bin; "
                      "bash tools/setup.sh installs it)")
endif()
set(ICON_SVG "${PACKAGING_DIR}/${TOYRACE_APP_ID}.svg")
set(ICON_PNGS)
foreach(size 16 32 48 64 128 256 512)
  set(png "${PACKAGING_OUT}/icons/${size}x${size}/${TOYRACE_APP_ID}.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${PACKAGING_OUT}/icons/${size}x${size}"
    COMMAND "${RSVG_CONVERT}" --width ${size} --height ${size} --keep-aspect-ratio --output "${png}" "${ICON_SVG}"
    DEPENDS "${ICON_SVG}"
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  list(APPEND ICON_PNGS "${png}")
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
add_custom_target(toyrace_icons ALL DEPENDS ${ICON_PNGS})
install(FILES "${ICON_SVG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

# The Debian package: installed under /usr, its dependencies those dpkg-shlibdeps reads from the
# executable plus what the game opens with dlopen, which shlibdeps cannot see: SDL (the window,
# input and sound), ALSA (SdlLibrary.cpp), libcurl (the world-time requests), the GL library
# SDL draws through, and the Noto fonts the text is set in (platform/text/FontSet.cpp).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME toyrace)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Toy Race developers")
set(CPACK_PACKAGE_CONTACT "${TOYRACE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "toy cars racing laps around a house")
set(CPACK_PACKAGE_DESCRIPTION "Small toy cars race laps on tracks built inside a house against computer\n\
drivers, pick up and fire powers, and between races a hub offers a level map,\n\
a garage of cars, chests, upgrades and daily rewards.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TOYRACE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TOYRACE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libasound2, libcurl4, libgl1, fonts-noto-core, fonts-noto-cjk")
include(CPack)

if(TOYRACE_TESTS)
  # This build installed into a temporary prefix, moved, validated and raced (tools/install_check.sh;
  # CI runs the whole check, the Debian package included).
  add_test(NAME install_prefix
    COMMAND bash ${PROJECT_SOURCE_DIR}/tools/install_check.sh --prefix-only ${PROJECT_BINARY_DIR})
  set_tests_properties(install_prefix PROPERTIES ENVIRONMENT "TOYRACE_TEST_TMP=${PROJECT_BINARY_DIR}/tests/tmp"
    LABELS "install")
endif()
