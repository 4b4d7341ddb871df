# Ninja runs as many jobs as there are cores plus two, whatever the memory; with several builds
# sharing one machine that runs it out of memory. Compiles and links get pools sized from both:
# one compile per 2.5 GB of memory (a Qt translation unit with debug information peaks near
# 600 MB, so four such builds side by side still fit), at most one per core, and one link per
# 8 GB. QUELVARA_COMPILE_JOBS and QUELVARA_LINK_JOBS override them.
cmake_host_system_information(RESULT quelvara_cores QUERY NUMBER_OF_LOGICAL_CORES)
cmake_host_system_information(RESULT quelvara_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)

math(EXPR quelvara_compile_default "${quelvara_memory_mb} / 2560")
if(quelvara_compile_default GREATER quelvara_cores)
  set(quelvara_compile_default ${quelvara_cores})
endif()
if(quelvara_compile_default LESS 1)
  set(quelvara_compile_default 1)
endif()
math(EXPR quelvara_link_default "${quelvara_memory_mb} / 8192")
if(quelvara_link_default GREATER quelvara_compile_default)
  set(quelvara_link_default ${quelvara_compile_default})
endif()
if(quelvara_link_default LESS 1)
  set(quelvara_link_default 1)
endif()

set(QUELVARA_COMPILE_JOBS ${quelvara_compile_default} CACHE STRING "Compiles run at once (Ninja)")
set(QUELVARA_LINK_JOBS ${quelvara_link_default} CACHE STRING "Links run at once (Ninja)")
set_property(GLOBAL APPEND PROPERTY JOB_POOLS quelvara_compile=${QUELVARA_COMPILE_JOBS}
                                              quelvara_link=${QUELVARA_LINK_JOBS})
set(CMAKE_JOB_POOL_COMPILE quelvara_compile)
set(CMAKE_JOB_POOL_LINK quelvara_link)
message(STATUS "Job pools: ${QUELVARA_COMPILE_JOBS} compiles, ${QUELVARA_LINK_JOBS} links "
               "(${quelvara_cores} cores, ${quelvara_memory_mb} MB)")
