# Install rules: the programs, their desktop entries, icons and AppStream metainfo, all under
# relative destinations so any prefix (/usr for the package, a folder for a test) works.
include(GNUInstallDirs)

set(quelvara_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(quelvara_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

install(TARGETS Quelvara quelvara-export RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${quelvara_packaging}/${QUELVARA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/quelvara.png
        DESTINATION ${quelvara_icons}/48x48/apps RENAME ${QUELVARA_APP_ID}.png)
install(FILES ${quelvara_packaging}/icons/${QUELVARA_APP_ID}.svg
        DESTINATION ${quelvara_icons}/scalable/apps)

# The help viewer is optional while it is being built.
set(QUELVARA_HELPVIEW_PROVIDES "")
if(TARGET helpview)
  install(TARGETS helpview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${quelvara_packaging}/${QUELVARA_HELP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${quelvara_packaging}/icons/${QUELVARA_HELP_ID}.png
          DESTINATION ${quelvara_icons}/48x48/apps)
  install(FILES ${quelvara_packaging}/icons/${QUELVARA_HELP_ID}.svg
          DESTINATION ${quelvara_icons}/scalable/apps)
  set(QUELVARA_HELPVIEW_PROVIDES "\n    <binary>helpview</binary>")
endif()

configure_file(${quelvara_packaging}/${QUELVARA_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${QUELVARA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${QUELVARA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The install tree checked in a temporary prefix (the package itself: scripts/check-package.sh).
set(quelvara_installed_programs Quelvara)
if(TARGET helpview)
  list(APPEND quelvara_installed_programs helpview)
endif()
add_test(NAME install_tree
         COMMAND ${CMAKE_SOURCE_DIR}/tests/check-install-tree.sh ${CMAKE_BINARY_DIR}
                 ${PROJECT_VERSION} ${quelvara_installed_programs})
set_tests_properties(install_tree PROPERTIES TIMEOUT 120)
