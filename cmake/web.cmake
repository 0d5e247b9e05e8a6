# The browser build: vortana.js and vortana.wasm from the core, the web backend and the web entry
# point, with the hand-written page beside them in <build>/site, a folder of static files.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "VORTANA_WEB needs the Emscripten toolchain: configure with emcmake cmake")
endif()

set(VORTANA_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(VORTANA_WEB_RUNTIME ${CMAKE_CURRENT_SOURCE_DIR}/gfx/web/web_runtime.js)

add_executable(vortana_web app/web_main.cpp gfx/web/web_platform.cpp)
target_link_libraries(vortana_web PRIVATE vortana_core vortana_host)
set_target_properties(vortana_web PROPERTIES
  OUTPUT_NAME vortana SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${VORTANA_SITE_DIR}
  LINK_DEPENDS ${VORTANA_WEB_RUNTIME})
target_link_options(vortana_web PRIVATE
  # The program's polling loops block; asyncify lets them yield to the browser where they wait.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sENVIRONMENT=web -sFILESYSTEM=0 -sMALLOC=emmalloc -sSUPPORT_ERRNO=0
  -sINITIAL_MEMORY=16MB
  "--pre-js=${VORTANA_WEB_RUNTIME}")

set(VORTANA_PAGE_FILES index.html)
set(VORTANA_PAGE_OUTPUTS)
foreach(f ${VORTANA_PAGE_FILES})
  add_custom_command(OUTPUT ${VORTANA_SITE_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/${f} ${VORTANA_SITE_DIR}/${f}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/${f})
  list(APPEND VORTANA_PAGE_OUTPUTS ${VORTANA_SITE_DIR}/${f})
endforeach()
add_custom_target(vortana_page ALL DEPENDS ${VORTANA_PAGE_OUTPUTS})
