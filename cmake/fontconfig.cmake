# A fontconfig configuration of the build's own (FONTCONFIG_FILE), for the help generator and the
# tests: it lists only the font folders of the font packages the build depends on and the rules
# those packages and fontconfig enable by default, never /etc/fonts or the user's folders, so a
# font installed anywhere else changes no drawn pixel and no byte of the package.
set(QUELVARA_FONT_PACKAGES fonts-liberation fonts-dejavu-core fonts-dejavu-extra)

execute_process(COMMAND dpkg-query -L ${QUELVARA_FONT_PACKAGES}
                OUTPUT_VARIABLE quelvara_font_files RESULT_VARIABLE failed ERROR_QUIET)
if(failed)
  message(FATAL_ERROR "The fonts the tests and the help pages are drawn with are missing: "
                      "install ${QUELVARA_FONT_PACKAGES}")
endif()
string(REPLACE "\n" ";" quelvara_font_files "${quelvara_font_files}")
list(FILTER quelvara_font_files INCLUDE REGEX "\\.(ttf|otf)$")
set(quelvara_font_dirs "")
foreach(font IN LISTS quelvara_font_files)
  get_filename_component(folder ${font} DIRECTORY)
  list(APPEND quelvara_font_dirs ${folder})
endforeach()
list(REMOVE_DUPLICATES quelvara_font_dirs)
list(SORT quelvara_font_dirs)

set(QUELVARA_FONT_DIRS "")
foreach(folder IN LISTS quelvara_font_dirs)
  string(APPEND QUELVARA_FONT_DIRS "  <dir>${folder}</dir>\n")
endforeach()

# What bookworm's fontconfig-config and fonts-dejavu-core link into /etc/fonts/conf.d, in their
# order, without 50-user and 51-local (the home folders and the machine's own rules). Named here
# rather than read from conf.d, where other font packages add theirs.
set(quelvara_fontconfig_avail /usr/share/fontconfig/conf.avail)
set(quelvara_dejavu_avail /etc/fonts/conf.avail)
set(quelvara_font_rules
  ${quelvara_fontconfig_avail}/10-hinting-slight.conf
  ${quelvara_fontconfig_avail}/10-scale-bitmap-fonts.conf
  ${quelvara_fontconfig_avail}/10-yes-antialias.conf
  ${quelvara_fontconfig_avail}/11-lcdfilter-default.conf
  ${quelvara_dejavu_avail}/20-unhint-small-dejavu-lgc-sans-mono.conf
  ${quelvara_dejavu_avail}/20-unhint-small-dejavu-lgc-sans.conf
  ${quelvara_dejavu_avail}/20-unhint-small-dejavu-lgc-serif.conf
  ${quelvara_dejavu_avail}/20-unhint-small-dejavu-sans-mono.conf
  ${quelvara_dejavu_avail}/20-unhint-small-dejavu-sans.conf
  ${quelvara_dejavu_avail}/20-unhint-small-dejavu-serif.conf
  ${quelvara_fontconfig_avail}/20-unhint-small-vera.conf
  ${quelvara_fontconfig_avail}/30-metric-aliases.conf
  ${quelvara_fontconfig_avail}/40-nonlatin.conf
  ${quelvara_fontconfig_avail}/45-generic.conf
  ${quelvara_fontconfig_avail}/45-latin.conf
  ${quelvara_fontconfig_avail}/48-spacing.conf
  ${quelvara_fontconfig_avail}/49-sansserif.conf
  ${quelvara_dejavu_avail}/57-dejavu-sans-mono.conf
  ${quelvara_dejavu_avail}/57-dejavu-sans.conf
  ${quelvara_dejavu_avail}/57-dejavu-serif.conf
  ${quelvara_dejavu_avail}/58-dejavu-lgc-sans-mono.conf
  ${quelvara_dejavu_avail}/58-dejavu-lgc-sans.conf
  ${quelvara_dejavu_avail}/58-dejavu-lgc-serif.conf
  ${quelvara_fontconfig_avail}/60-generic.conf
  ${quelvara_fontconfig_avail}/60-latin.conf
  ${quelvara_fontconfig_avail}/65-fonts-persian.conf
  ${quelvara_fontconfig_avail}/65-nonlatin.conf
  ${quelvara_fontconfig_avail}/69-unifont.conf
  ${quelvara_fontconfig_avail}/70-no-bitmaps.conf
  ${quelvara_fontconfig_avail}/80-delicious.conf
  ${quelvara_fontconfig_avail}/90-synthetic.conf)
set(QUELVARA_FONT_RULES "")
foreach(rule IN LISTS quelvara_font_rules)
  string(APPEND QUELVARA_FONT_RULES "  <include ignore_missing=\"yes\">${rule}</include>\n")
endforeach()

# A private cache: never the user's. Whoever reads it runs without SOURCE_DATE_EPOCH, which
# package builds export: fontconfig dates its caches no later than that, so with a font folder
# newer than the changelog every process would write the cache again, and one under a file size
# limit (the exporter's tests) would say so on its error output.
set(QUELVARA_FONT_CACHE ${CMAKE_BINARY_DIR}/fontconfig/cache)
set(QUELVARA_FONTCONFIG_FILE ${CMAKE_BINARY_DIR}/fontconfig/fonts.conf)
configure_file(${CMAKE_SOURCE_DIR}/cmake/fonts.conf.in ${QUELVARA_FONTCONFIG_FILE} @ONLY)
