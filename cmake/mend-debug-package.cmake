# Run by cpack after packing (CPACK_POST_BUILD_SCRIPTS): CPack's debug-symbols package lists its
# files in md5sums under the absolute staging path and carries no copyright or changelog. It is
# unpacked, its md5sums given the paths dpkg installs, its documents folder pointed at the main
# package's (as Debian's own debug packages do, so the Source field joins) and packed again;
# every entry is dated from SOURCE_DATE_EPOCH, as cpack dates its own.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "-dbgsym_.*\\.ddeb$")
    continue()
  endif()
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/mended-dbgsym)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb -R ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)

  file(STRINGS ${tree}/DEBIAN/md5sums sums)
  set(mended "")
  foreach(line IN LISTS sums)
    if(NOT line MATCHES "^([0-9a-f]+)  .*/(usr/lib/debug/.*)$")
      message(FATAL_ERROR "unexpected md5sums line in ${package}: ${line}")
    endif()
    string(APPEND mended "${CMAKE_MATCH_1}  ${CMAKE_MATCH_2}\n")
    # Debug information is read, never run.
    file(CHMOD ${tree}/${CMAKE_MATCH_2} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
  file(WRITE ${tree}/DEBIAN/md5sums "${mended}")

  file(READ ${tree}/DEBIAN/control control)
  string(REGEX MATCH "\nPackage: ([^\n]+)" name "\n${control}")
  set(name ${CMAKE_MATCH_1})
  string(REGEX REPLACE "-dbgsym$" "" main ${name})
  file(WRITE ${tree}/DEBIAN/control "Source: ${main}\n${control}")
  file(MAKE_DIRECTORY ${tree}/usr/share/doc)
  file(CREATE_LINK ${main} ${tree}/usr/share/doc/${name} SYMBOLIC)

  # What the mending wrote carries today's date, and dpkg-deb keeps the dates it finds.
  if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set for ${package}")
  endif()
  execute_process(COMMAND find ${tree} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${tree} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
