# What `cmake --install` puts where (GNUInstallDirs); scripts/package builds the Debian
# package from it. Every name comes from the version and the app identifier set at the top.
set(TILEFALL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(TILEFALL_GENERATED_DIR ${PROJECT_BINARY_DIR}/packaging)
set(TILEFALL_ICON_SIZES 16 24 32 48 64 128 256 512)

install(TARGETS tilefall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${TILEFALL_INSTALL_DATADIR}/assets)

configure_file(${TILEFALL_PACKAGING_DIR}/tilefall.desktop.in
  ${TILEFALL_GENERATED_DIR}/${TILEFALL_APP_ID}.desktop @ONLY)
install(FILES ${TILEFALL_GENERATED_DIR}/${TILEFALL_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The day the version above was released; moves with it.
set(TILEFALL_RELEASE_DATE 2026-12-25)
configure_file(${TILEFALL_PACKAGING_DIR}/tilefall.metainfo.xml.in
  ${TILEFALL_GENERATED_DIR}/${TILEFALL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${TILEFALL_GENERATED_DIR}/${TILEFALL_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The man page and the release notes go compressed, as Debian has them (no name or time
# in the gzip header: the same bytes on every build).
function(tilefall_gzip target source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source})
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
configure_file(${TILEFALL_PACKAGING_DIR}/tilefall.6.in ${TILEFALL_GENERATED_DIR}/tilefall.6 @ONLY)
tilefall_gzip(tilefall_man_page ${TILEFALL_GENERATED_DIR}/tilefall.6
  ${TILEFALL_GENERATED_DIR}/tilefall.6.gz)
install(FILES ${TILEFALL_GENERATED_DIR}/tilefall.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The licenses and the release notes, in Debian's forms (packaging/copyright,
# packaging/changelog); the metainfo's releases list the same versions.
tilefall_gzip(tilefall_changelog ${TILEFALL_PACKAGING_DIR}/changelog
  ${TILEFALL_GENERATED_DIR}/changelog.gz)
install(FILES ${TILEFALL_PACKAGING_DIR}/copyright ${TILEFALL_GENERATED_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
