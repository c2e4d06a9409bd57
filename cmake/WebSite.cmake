# The page's files in build/web/site: brisal.js and brisal.wasm (the game), brisal.data (the assets,
# packed into the module's file system under /assets) and the page that loads them.
set(BRISAL_SITE_DIR "${CMAKE_BINARY_DIR}/site")
file(GLOB_RECURSE BRISAL_PACKED_ASSETS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_target_properties(brisal PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${BRISAL_SITE_DIR}"
  LINK_DEPENDS "${BRISAL_PACKED_ASSETS};${CMAKE_SOURCE_DIR}/web/pre.js;${CMAKE_SOURCE_DIR}/web/library.js")
target_link_options(brisal PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576 -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js")
set(BRISAL_PAGE_FILES index.html page.js page.css)
foreach(file ${BRISAL_PAGE_FILES})
  list(APPEND BRISAL_PAGE_OUTPUTS "${BRISAL_SITE_DIR}/${file}")
  add_custom_command(OUTPUT "${BRISAL_SITE_DIR}/${file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/${file}" "${BRISAL_SITE_DIR}/${file}"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/${file}")
endforeach()
add_custom_target(brisal_page ALL DEPENDS ${BRISAL_PAGE_OUTPUTS})
add_dependencies(brisal brisal_page)
