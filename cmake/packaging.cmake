# `cpack` in a build folder makes a Debian package of what cmake/install.cmake installs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelvara)
set(CPACK_PACKAGE_VENDOR "Quelvara")
set(CPACK_PACKAGE_CONTACT "Quelvara developers <quelvara@quelvara.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "timetable editor with a help viewer")
# Lines of the long description stay within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Quelvara designs school, work or household timetables: up to 53 columns\n\
and 21 rows, each cell with its own text, font, styles, colours and\n\
alignment. Tables are saved as work files, and the grid is exported for\n\
printing as BMP, PNG or PDF, also without a window by quelvara-export.\n\
A companion program, helpview, shows the help pages.\n\
The user interface is in Spanish.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://quelvara.example/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs are stripped into the main package and their debug information kept in a
# second one, quelvara-dbgsym, which CPack makes only from unstripped files.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/mend-debug-package.cmake)
# File dates in the packages: the top changelog entry's (cmake/reproducible.cmake).
configure_file(${CMAKE_SOURCE_DIR}/cmake/cpack-project.cmake.in
               ${CMAKE_BINARY_DIR}/packaging/cpack-project.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/cpack-project.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# The package's version is the project's; its Debian changelog must start with the same.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog quelvara_changelog_top LIMIT_COUNT 1)
set(quelvara_package_version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
if(NOT quelvara_changelog_top MATCHES "^quelvara \\(${quelvara_package_version}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog does not start with version "
                      "${quelvara_package_version}: ${quelvara_changelog_top}")
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Shared libraries are found by dpkg-shlibdeps (dpkg-dev). What the programs load without
# linking it, the packaging tools cannot see: the platform plugins (only recommended by Qt's
# libraries, and the Wayland one), the fonts the cell fonts are drawn with, and the print
# system's library, opened only when printing. Qt's Spanish catalogue is built into the programs
# (startup/).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-wayland, fonts-liberation, fonts-dejavu-core, fonts-dejavu-extra, libcups2")

include(CPack)
