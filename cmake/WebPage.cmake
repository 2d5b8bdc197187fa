# The browser game: korvandel.js, its .wasm and its content in korvandel.data, beside the page of
# web/ in build/web/page, which is the folder a web server serves.
set(KORVANDEL_PAGE_DIR "${CMAKE_BINARY_DIR}/page")
set_target_properties(korvandel PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${KORVANDEL_PAGE_DIR}")
target_link_options(korvandel PRIVATE
  # WebGL 2 is OpenGL ES 3.0, the renderer's ES path.
  "SHELL:-sMIN_WEBGL_VERSION=2" "SHELL:-sMAX_WEBGL_VERSION=2"
  "SHELL:-sALLOW_MEMORY_GROWTH=1" "SHELL:-sINITIAL_MEMORY=64MB" "SHELL:-sTOTAL_STACK=1MB"
  "SHELL:-sENVIRONMENT=web,worker"
  # Each analytics service delivers from a worker of its own, which the browser's fetch may block.
  "SHELL:-sFETCH=1" "SHELL:-sPTHREAD_POOL_SIZE=4"
  # The saves live in the browser's IndexedDB, which page.js mounts at /data before the game starts.
  "SHELL:-lidbfs.js" "SHELL:-sFORCE_FILESYSTEM=1"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']"
  "SHELL:--preload-file ${KORVANDEL_CONTENT_DIR}@/content")
set_property(TARGET korvandel APPEND PROPERTY LINK_DEPENDS "${KORVANDEL_CONTENT_DIR}/build.json")

foreach(page_file index.html page.js page.css)
  configure_file("${PROJECT_SOURCE_DIR}/web/${page_file}" "${KORVANDEL_PAGE_DIR}/${page_file}" COPYONLY)
endforeach()
