# Ninja runs as many jobs as there are cores plus two, whatever the memory; with several builds
# sharing one machine that runs it out of memory. Compiles and links get pools sized from both:
# one compile per 2.5 GB of memory (a Qt translation unit with debug information peaks near
# 600 MB, so four such builds side by side still fit), at most one per core, and one link per
# 8 GB. QUELVARA_COMPILE_JOBS and QUELVARA_LINK_JOBS override them.
cmake_host_system_information(RESULT quelvara_cores QUERY NUMBER_OF_LOGICAL_CORES)
cmake_host_system_information(RESULT quelvara_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)

# out = memory / mb_per_job, between 1 and ceiling.
function(quelvara_pool_size out mb_per_job ceiling)
  math(EXPR size "${quelvara_memory_mb} / ${mb_per_job}")
  if(size GREATER ceiling)
    set(size ${ceiling})
  endif()
  if(size LESS 1)
    set(size 1)
  endif()
  set(${out} ${size} PARENT_SCOPE)
endfunction()

quelvara_pool_size(quelvara_compile_default 2560 ${quelvara_cores})
quelvara_pool_size(quelvara_link_default 8192 ${quelvara_compile_default})

set(QUELVARA_COMPILE_JOBS ${quelvara_compile_default} CACHE STRING "Compiles run at once (Ninja)")
set(QUELVARA_LINK_JOBS ${quelvara_link_default} CACHE STRING "Links run at once (Ninja)")
set_property(GLOBAL APPEND PROPERTY JOB_POOLS quelvara_compile=${QUELVARA_COMPILE_JOBS}
                                              quelvara_link=${QUELVARA_LINK_JOBS})
set(CMAKE_JOB_POOL_COMPILE quelvara_compile)
set(CMAKE_JOB_POOL_LINK quelvara_link)
message(STATUS "Job pools: ${QUELVARA_COMPILE_JOBS} compiles, ${QUELVARA_LINK_JOBS} links "
               "(${quelvara_cores} cores, ${quelvara_memory_mb} MB)")
