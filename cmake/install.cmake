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

# Manual pages (English and Spanish) and the Debian changelog, compressed the way Debian wants
# them: -9 and no name or timestamp in the header, so the package is reproducible.
set(quelvara_compressed_dir ${CMAKE_BINARY_DIR}/compressed)
function(quelvara_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${quelvara_compressed_dir}/es
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${source} ${output}
    DEPENDS ${source} VERBATIM)
  set_property(GLOBAL APPEND PROPERTY quelvara_compressed ${output})
endfunction()

set(quelvara_man_pages Quelvara quelvara-export)
if(TARGET helpview)
  list(APPEND quelvara_man_pages helpview)
endif()
foreach(page IN LISTS quelvara_man_pages)
  foreach(language IN ITEMS "" es)
    set(folder ${CMAKE_SOURCE_DIR}/docs/man)
    set(output ${quelvara_compressed_dir}/${page}.1.gz)
    set(destination ${CMAKE_INSTALL_MANDIR}/man1)
    if(language)
      set(folder ${folder}/${language})
      set(output ${quelvara_compressed_dir}/${language}/${page}.1.gz)
      set(destination ${CMAKE_INSTALL_MANDIR}/${language}/man1)
    endif()
    quelvara_gzip(${folder}/${page}.1 ${output})
    install(FILES ${output} DESTINATION ${destination})
  endforeach()
endforeach()

# What a Debian package must carry: the machine-readable copyright, its changelog and the one
# lintian overrides (packaging/debian/lintian-overrides says why).
set(quelvara_debian ${quelvara_packaging}/debian)
set(quelvara_docdir ${CMAKE_INSTALL_DATADIR}/doc/quelvara)
# Beside them the README and the upstream changelog, compressed the same way.
quelvara_gzip(${quelvara_debian}/changelog ${quelvara_compressed_dir}/changelog.Debian.gz)
quelvara_gzip(${CMAKE_SOURCE_DIR}/CHANGELOG.md ${quelvara_compressed_dir}/changelog.gz)
install(FILES ${quelvara_debian}/copyright ${quelvara_compressed_dir}/changelog.Debian.gz
        ${quelvara_compressed_dir}/changelog.gz ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${quelvara_docdir})
install(FILES ${quelvara_debian}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quelvara)

get_property(quelvara_compressed_files GLOBAL PROPERTY quelvara_compressed)
add_custom_target(quelvara-compressed ALL DEPENDS ${quelvara_compressed_files})
