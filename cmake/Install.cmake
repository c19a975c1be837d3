# What `cmake --install` puts where (GNUInstallDirs), and the Debian package cpack builds
# from it. Every name comes from the version and the app identifier set at the top.
set(TILEFALL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(TILEFALL_GENERATED_DIR ${PROJECT_BINARY_DIR}/packaging)
set(TILEFALL_ICON_SIZES 16 24 32 48 64 128 256 512)

install(TARGETS tilefall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tilefall/assets)

configure_file(${TILEFALL_PACKAGING_DIR}/tilefall.desktop.in
  ${TILEFALL_GENERATED_DIR}/${TILEFALL_APP_ID}.desktop @ONLY)
install(FILES ${TILEFALL_GENERATED_DIR}/${TILEFALL_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The day the version above was released; moves with it.
set(TILEFALL_RELEASE_DATE 2026-12-25)
set(TILEFALL_HOMEPAGE "https://tilefall.org")
set(TILEFALL_SCREENSHOT_URL "${TILEFALL_HOMEPAGE}/docs/screenshots/knock_over.png")
configure_file(${TILEFALL_PACKAGING_DIR}/tilefall.metainfo.xml.in
  ${TILEFALL_GENERATED_DIR}/${TILEFALL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${TILEFALL_GENERATED_DIR}/${TILEFALL_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Man pages go compressed, as Debian has them.
configure_file(${TILEFALL_PACKAGING_DIR}/tilefall.6.in ${TILEFALL_GENERATED_DIR}/tilefall.6 @ONLY)
add_custom_command(OUTPUT ${TILEFALL_GENERATED_DIR}/tilefall.6.gz
  COMMAND gzip -9 -n -f -k ${TILEFALL_GENERATED_DIR}/tilefall.6
  DEPENDS ${TILEFALL_GENERATED_DIR}/tilefall.6)
add_custom_target(tilefall_man_page ALL DEPENDS ${TILEFALL_GENERATED_DIR}/tilefall.6.gz)
install(FILES ${TILEFALL_GENERATED_DIR}/tilefall.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The icon, painted by tools/tilefall-icon at build time in every hicolor size.
set(icon_files)
foreach(size IN LISTS TILEFALL_ICON_SIZES)
  list(APPEND icon_files ${TILEFALL_GENERATED_DIR}/icons/${size}.png)
  install(FILES ${TILEFALL_GENERATED_DIR}/icons/${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${TILEFALL_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND tilefall-icon ${TILEFALL_GENERATED_DIR}/icons ${TILEFALL_ICON_SIZES}
  DEPENDS tilefall-icon
  COMMENT "Painting the application icon")
add_custom_target(tilefall_icons ALL DEPENDS ${icon_files})

set(CPACK_PACKAGE_NAME tilefall)
set(CPACK_PACKAGE_VENDOR "tilefall")
set(CPACK_PACKAGE_CONTACT "tilefall maintainers <maintainers@tilefall.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D last-one-standing party game")
set(CPACK_PACKAGE_DESCRIPTION "Each turn a billboard shows a picture: the floor tiles that \
show it stay and every other tile falls away, taking whoever stands on it. Steer with the \
mouse, the keyboard or a gamepad, knock the computer opponents over and be the last one \
standing.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${TILEFALL_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Added to what dpkg-shlibdeps finds: the font the game draws text with, and GL, which
# libepoxy and SDL load at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_GENERATOR DEB)
include(CPack)
