# What `cmake --install` puts under the prefix, and the Debian package CPack
# makes of the same tree:
#   bin/shizi                                   the program
#   share/shizi/                                the sample program folder:
#     data0, data/ (movies, intro, banner, data/LICENSES/), help.chm
#   share/applications/org.example.shizi.desktop
#   share/metainfo/org.example.shizi.metainfo.xml
#   share/icons/hicolor/<size>/apps/org.example.shizi.{png,svg}
#   share/doc/shizi/copyright
# Installed, the program gives each user a program folder of their own made
# from share/shizi (UserProgramFolder).
set(SHIZI_APP_ID org.example.shizi)

install(TARGETS shizi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(SHIZI_SAMPLE_FOLDER)
  install(DIRECTORY ${SHIZI_PROGRAM_FOLDER}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/shizi
    PATTERN shizi EXCLUDE
    PATTERN .programfolder-manifest EXCLUDE)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${SHIZI_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${SHIZI_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${SHIZI_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${SHIZI_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/shizi)

# The icon is the character 识 drawn from the stroke data the movies use.
set(icon_folder ${CMAKE_BINARY_DIR}/packaging/icons)
set(icon_stroke_record ${SHIZI_STROKE_DATA}/识.json)
add_custom_command(OUTPUT ${icon_folder}/scalable/apps/${SHIZI_APP_ID}.svg
  COMMAND build_icons ${icon_stroke_record} ${icon_folder} ${SHIZI_APP_ID}
  DEPENDS build_icons ${icon_stroke_record}
  COMMENT "Drawing the program's icon")
add_custom_target(icons ALL DEPENDS ${icon_folder}/scalable/apps/${SHIZI_APP_ID}.svg)
install(DIRECTORY ${icon_folder}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shizi)
set(CPACK_PACKAGE_VENDOR "The Shizi developers")
set(CPACK_PACKAGE_CONTACT "The Shizi developers <shizi@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trainer for children learning to read Chinese characters")
set(CPACK_PACKAGE_DESCRIPTION "For each character it plays a short animated stroke-order movie
on a large stage; the child studies one school grade or a selection of their own.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${SHIZI_WEBSITE_ADDRESS})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The libraries the program links, found from the binary when cpack runs.
set(CPACK_SHIZI_PROGRAM ${SHIZI_PROGRAM_FOLDER}/shizi)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/ShiziPackageDepends.cmake)
# Found at run time, so the binaries' own links do not name them: the Song
# face the windows ask for, and the opener of help files and web addresses.
# (Qt's X11 platform and picture plugins come with libqt6gui6, its sound
# plugins with libqt6multimedia6, both linked.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-arphic-uming")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
