# The same sources give the same bytes, whichever folder they are built in and whenever.
# File dates carried in the programs' resources and in the package are the date of the top
# entry of debian/changelog, as dpkg-buildpackage takes it; a build outside the package gets the
# same. That entry names the project's version.
set(quelvara_changelog ${CMAKE_SOURCE_DIR}/debian/changelog)
file(STRINGS ${quelvara_changelog} quelvara_changelog_top LIMIT_COUNT 1)
if(NOT quelvara_changelog_top MATCHES "^quelvara \\(${PROJECT_VERSION}-[0-9]+\\) ")
  message(FATAL_ERROR "debian/changelog does not start with version ${PROJECT_VERSION}-N: "
                      "${quelvara_changelog_top}")
endif()
file(STRINGS ${quelvara_changelog} quelvara_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT quelvara_trailer MATCHES ">  (.+)$")
  message(FATAL_ERROR "debian/changelog: no date in its top entry: ${quelvara_trailer}")
endif()
execute_process(COMMAND date -u -d "${CMAKE_MATCH_1}" +%s
                OUTPUT_VARIABLE QUELVARA_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed)
if(failed OR NOT QUELVARA_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "debian/changelog: cannot read the date ${CMAKE_MATCH_1}")
endif()
# rcc stamps every embedded file with its modification time unless this is set; the help images
# are drawn afresh in every build folder.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
             "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${QUELVARA_SOURCE_DATE_EPOCH}")

# Debug information and __FILE__ name the sources relative to the tree and the build folder,
# so the folder's path leaves no trace (the build id hashes the debug information). The build
# folder may lie inside the tree: the later map is tried first.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
