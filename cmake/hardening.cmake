# Hardened package and release builds: the compiler and linker flags Debian builds its packages
# with (DEB_BUILD_MAINT_OPTIONS=hardening=+all, which adds bindnow), asked of dpkg-buildflags at
# every configure rather than taken from CXXFLAGS, which CMake reads only at the first. CMake has
# no CPPFLAGS, so -D_FORTIFY_SOURCE joins the compile options. Optimisation and debug flags stay
# the build type's; the sanitizer build and unoptimised builds (fortify needs -O) are left alone.
option(QUELVARA_HARDEN "Build with the distribution's hardening flags" ON)

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(quelvara_hardened OFF)
if(QUELVARA_HARDEN AND NOT QUELVARA_SANITIZE AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  find_program(QUELVARA_DPKG_BUILDFLAGS dpkg-buildflags)
  if(QUELVARA_DPKG_BUILDFLAGS)
    set(quelvara_flag_sets CPPFLAGS CXXFLAGS LDFLAGS)
    foreach(set IN LISTS quelvara_flag_sets)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${QUELVARA_DPKG_BUILDFLAGS} --get ${set}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "dpkg-buildflags --get ${set} failed")
      endif()
      separate_arguments(flags UNIX_COMMAND "${flags}")
      # -g, -O2 and the build-path map are not hardening; the build type has its own.
      list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9s]?|-ffile-prefix-map=.*)$")
      if(set STREQUAL "LDFLAGS")
        add_link_options(${flags})
      else()
        add_compile_options(${flags})
      endif()
      list(APPEND quelvara_hardening_flags ${flags})
    endforeach()
    set(quelvara_hardened ON)
    list(JOIN quelvara_hardening_flags " " quelvara_hardening_flags)
    message(STATUS "Hardening: ${quelvara_hardening_flags}")
  else()
    message(WARNING "dpkg-buildflags (dpkg-dev) is missing: building without hardening flags")
  endif()
endif()
