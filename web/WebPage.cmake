# The browser build of `quiverfall`: quiverfall.js, .wasm and .data (the assets and the fonts)
# beside the page from this folder, all in build/web/site, which any static server can serve:
# no threads, so no special headers; nothing is fetched from anywhere but that folder.
set(site ${CMAKE_BINARY_DIR}/site)
set_target_properties(quiverfall PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})
set(font_dir /usr/share/fonts/truetype/dejavu)
target_link_options(quiverfall PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[addRunDependency,removeRunDependency,ccall]
  # SDL's audio resumes the browser's sound on the first touch, click or key with the script
  # functions named there (a file, since their names start with "$").
  "@${CMAKE_CURRENT_LIST_DIR}/link-flags.rsp"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  # The renderer's default fonts, at the path they have on Debian.
  "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf"
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/storage.js")
set_property(TARGET quiverfall APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/storage.js
                                                           ${CMAKE_CURRENT_LIST_DIR}/link-flags.rsp)
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET quiverfall APPEND PROPERTY LINK_DEPENDS ${web_assets})

# The page itself, copied as it is.
set(page_files index.html page.js page.css manifest.webmanifest icon.svg)
set(page_outputs)
foreach(f ${page_files})
  add_custom_command(OUTPUT ${site}/${f} COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/${f} ${site}/${f}
                     DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${f})
  list(APPEND page_outputs ${site}/${f})
endforeach()

# The packaged content checked by the packaged build itself, under Node: a broken asset fails the
# build, not the player. (This Emscripten's loader would fetch() a path under Node 18 and later.)
find_program(NODE node REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/content-validated.txt
                   COMMAND ${NODE} --no-experimental-fetch ${site}/quiverfall.js --validate-content > ${CMAKE_BINARY_DIR}/content-validated.txt
                   DEPENDS quiverfall WORKING_DIRECTORY ${site}
                   COMMENT "Checking the packaged content")
add_custom_target(web_site ALL DEPENDS ${page_outputs} ${CMAKE_BINARY_DIR}/content-validated.txt)
