# Installation and the Debian package (`make package`): the program, its menu entry, its icons,
# its manual page and its AppStream metadata, with the copyright file and the changelog that a
# distribution asks for. The changelog, the metainfo releases and the copyright file are made from
# CHANGELOG.md and LICENSE by packaging/release-notes.sh.
include(GNUInstallDirs)

set(VORTANA_MAINTAINER "Equipe Vortana <vortana@example.org>")
set(VORTANA_APPSTREAM_ID org.example.vortana)
set(VORTANA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
set(VORTANA_RELEASE_NOTES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/release-notes.sh)
set(VORTANA_PACKAGE_FILES_DIR ${CMAKE_CURRENT_BINARY_DIR}/package-files)

# Installs a program into DESTINATION. A stripped install (`cmake --install --strip`, and every
# package) also drops the compiler's version notes, which a plain strip keeps.
function(vortana_install_program target destination)
  install(TARGETS ${target} RUNTIME DESTINATION ${destination})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endfunction()

vortana_install_program(vortana ${CMAKE_INSTALL_BINDIR})
if(VORTANA_WINDOW)
  # The window program, which `vortana` finds relative to itself.
  vortana_install_program(vortana-window ${VORTANA_WINDOW_DIR})
endif()

install(FILES packaging/vortana.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# packaging/icons/vortana-N.png is the N x N menu icon (VORTANA_ICONS, found beside the icon tool).
foreach(icon ${VORTANA_ICONS})
  string(REGEX REPLACE ".*/vortana-([0-9]+)\\.png$" "\\1" size ${icon})
  install(FILES ${icon} RENAME vortana.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual page, dated with the newest release of the changelog.
add_custom_command(OUTPUT ${VORTANA_PACKAGE_FILES_DIR}/vortana.1 ${VORTANA_PACKAGE_FILES_DIR}/vortana.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORTANA_PACKAGE_FILES_DIR}
  COMMAND bash ${VORTANA_RELEASE_NOTES} manpage ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_VERSION}
    ${CMAKE_CURRENT_SOURCE_DIR}/packaging/vortana.1 > ${VORTANA_PACKAGE_FILES_DIR}/vortana.1
  COMMAND gzip -9 -n -c ${VORTANA_PACKAGE_FILES_DIR}/vortana.1 > ${VORTANA_PACKAGE_FILES_DIR}/vortana.1.gz
  DEPENDS packaging/vortana.1 CHANGELOG.md ${VORTANA_RELEASE_NOTES} VERBATIM)
add_custom_command(OUTPUT ${VORTANA_PACKAGE_FILES_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORTANA_PACKAGE_FILES_DIR}
  COMMAND bash ${VORTANA_RELEASE_NOTES} debian-changelog ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md
    ${PROJECT_VERSION} "${VORTANA_MAINTAINER}" > ${VORTANA_PACKAGE_FILES_DIR}/changelog
  COMMAND gzip -9 -n -f ${VORTANA_PACKAGE_FILES_DIR}/changelog
  DEPENDS CHANGELOG.md ${VORTANA_RELEASE_NOTES} VERBATIM)
add_custom_command(OUTPUT ${VORTANA_PACKAGE_FILES_DIR}/copyright
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORTANA_PACKAGE_FILES_DIR}
  COMMAND bash ${VORTANA_RELEASE_NOTES} copyright ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE
    ${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright.in > ${VORTANA_PACKAGE_FILES_DIR}/copyright
  DEPENDS LICENSE packaging/copyright.in ${VORTANA_RELEASE_NOTES} VERBATIM)
set(VORTANA_METAINFO ${VORTANA_PACKAGE_FILES_DIR}/${VORTANA_APPSTREAM_ID}.metainfo.xml)
add_custom_command(OUTPUT ${VORTANA_METAINFO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORTANA_PACKAGE_FILES_DIR}
  COMMAND bash ${VORTANA_RELEASE_NOTES} metainfo ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_VERSION}
    ${CMAKE_CURRENT_SOURCE_DIR}/packaging/vortana.metainfo.xml.in > ${VORTANA_METAINFO}
  DEPENDS CHANGELOG.md packaging/vortana.metainfo.xml.in ${VORTANA_RELEASE_NOTES} VERBATIM)
add_custom_target(vortana_package_files ALL DEPENDS
  ${VORTANA_PACKAGE_FILES_DIR}/vortana.1.gz ${VORTANA_PACKAGE_FILES_DIR}/changelog.gz
  ${VORTANA_PACKAGE_FILES_DIR}/copyright ${VORTANA_METAINFO})

install(FILES ${VORTANA_PACKAGE_FILES_DIR}/vortana.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VORTANA_PACKAGE_FILES_DIR}/changelog.gz ${VORTANA_PACKAGE_FILES_DIR}/copyright
  DESTINATION ${VORTANA_DOC_DIR})
install(FILES ${VORTANA_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_CONTACT "${VORTANA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cartesian product of two intervals of whole numbers, on the plane")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vortana is a classroom activity in Brazilian Portuguese. The pupil sets two
open intervals of whole numbers and a colour with the arrow keys; random
points of the product AxB then rain into the open rectangle of the plane,
each one projected onto both axes. A crossed interval is rejected on the
screen. Keyboard only, full screen or in a window.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded when a PNG is written, so no binary names it for the dependency scan.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpng16-16")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
