# Install rules: the programs, their desktop entries, icons and AppStream metainfo, manual pages
# and the licence, all under relative destinations so any prefix (/usr for the package, a folder
# for a test) works. What only a Debian package carries comes from debian/.
include(GNUInstallDirs)

set(quelvara_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(quelvara_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# Every size icon themes look for, drawn from the SVG at build time.
set(QUELVARA_ICON_SIZES 16 22 24 32 48 64 128 256)
find_program(QUELVARA_RSVG_CONVERT rsvg-convert REQUIRED)
function(quelvara_install_icon id)
  set(svg ${quelvara_packaging}/icons/${id}.svg)
  install(FILES ${svg} DESTINATION ${quelvara_icons}/scalable/apps)
  foreach(size IN LISTS QUELVARA_ICON_SIZES)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${id}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${QUELVARA_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
      DEPENDS ${svg} VERBATIM)
    set_property(GLOBAL APPEND PROPERTY quelvara_icon_files ${png})
    install(FILES ${png} DESTINATION ${quelvara_icons}/${size}x${size}/apps)
  endforeach()
endfunction()

install(TARGETS Quelvara quelvara-export RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${quelvara_packaging}/${QUELVARA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
quelvara_install_icon(${QUELVARA_APP_ID})

# The help viewer is optional while it is being built.
set(QUELVARA_HELPVIEW_PROVIDES "")
if(TARGET helpview)
  install(TARGETS helpview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${quelvara_packaging}/${QUELVARA_HELP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  quelvara_install_icon(${QUELVARA_HELP_ID})
  set(QUELVARA_HELPVIEW_PROVIDES "\n    <binary>helpview</binary>")
endif()
get_property(quelvara_icon_files GLOBAL PROPERTY quelvara_icon_files)
add_custom_target(quelvara-icons ALL DEPENDS ${quelvara_icon_files})

configure_file(${quelvara_packaging}/${QUELVARA_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${QUELVARA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${QUELVARA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quelvara)

# The install tree checked in a temporary prefix (the package itself: scripts/check-package.sh).
if(BUILD_TESTING)
  set(quelvara_installed_programs Quelvara)
  if(TARGET helpview)
    list(APPEND quelvara_installed_programs helpview)
  endif()
  add_test(NAME install_tree
           COMMAND ${CMAKE_SOURCE_DIR}/tests/check-install-tree.sh ${CMAKE_BINARY_DIR}
                   ${PROJECT_VERSION} ${quelvara_installed_programs})
  set_tests_properties(install_tree PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
endif()

# Manual pages (English and Spanish), compressed the way Debian wants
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

get_property(quelvara_compressed_files GLOBAL PROPERTY quelvara_compressed)
add_custom_target(quelvara-compressed ALL DEPENDS ${quelvara_compressed_files})
