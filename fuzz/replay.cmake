# Included by the main build: every harness also builds with the project's compiler against a
# small main that replays its seeds (and any inputs kept in fuzz/corpus/<name>/), as a ctest.
file(GLOB quelvara_fuzz_harnesses CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fuzz_*.cpp)
foreach(source ${quelvara_fuzz_harnesses})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name}_replay ${source} ${CMAKE_CURRENT_LIST_DIR}/replaymain.cpp)
  # Harnesses that draw (fuzz_render*) need the drawing layer and the toolkit.
  if(name MATCHES "^fuzz_render")
    target_link_libraries(${name}_replay PRIVATE quelvara-draw)
  elseif(name MATCHES "^fuzz_(workbook|csv)$")
    target_link_libraries(${name}_replay PRIVATE quelvara-sheetreader)
  else()
    target_link_libraries(${name}_replay PRIVATE quelvara-document)
  endif()
  target_compile_definitions(${name}_replay PRIVATE
    QUELVARA_SHEET_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/../tests/sheets")
  set(inputs)
  if(IS_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/corpus/${name})
    set(inputs ${CMAKE_CURRENT_LIST_DIR}/corpus/${name})
  endif()
  add_test(NAME ${name}_replay COMMAND ${name}_replay ${inputs})
endforeach()
