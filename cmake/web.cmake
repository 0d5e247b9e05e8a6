# The browser build: vortana.js and vortana.wasm from the core, the web backend and the web entry
# point, with the hand-written page beside them in <build>/site, a folder of static files.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "VORTANA_WEB needs the Emscripten toolchain: configure with emcmake cmake")
endif()

set(VORTANA_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(VORTANA_WEB_RUNTIME ${CMAKE_CURRENT_SOURCE_DIR}/gfx/web/web_runtime.js)

add_executable(vortana_web app/web_main.cpp gfx/web/web_platform.cpp)
target_link_libraries(vortana_web PRIVATE vortana_core vortana_host vortana_spoken)
set_target_properties(vortana_web PROPERTIES
  OUTPUT_NAME vortana SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${VORTANA_SITE_DIR}
  LINK_DEPENDS ${VORTANA_WEB_RUNTIME})
target_link_options(vortana_web PRIVATE
  # The program's polling loops block; asyncify lets them yield to the browser where they wait.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  # The waits of web_platform.cpp that unwind the program (they call Asyncify.handleSleep).
  "-sASYNCIFY_IMPORTS=['vt_wait_key','vt_wait_frame','vt_sleep']"
  -sENVIRONMENT=web -sFILESYSTEM=0 -sMALLOC=emmalloc -sSUPPORT_ERRNO=0
  -sINITIAL_MEMORY=16MB
  "--pre-js=${VORTANA_WEB_RUNTIME}")

# The hand-written page files, copied beside the program; the HTML pages get the site's content
# security policy (written in site_tool.py) on the way.
set(VORTANA_PAGE_FILES index.html page.css page.js keypad.js lms.js manifest.webmanifest icons/vortana-192.png
  icons/vortana-512.png)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VORTANA_SITE_TOOL ${CMAKE_CURRENT_SOURCE_DIR}/web/site_tool.py)
set(VORTANA_PAGE_OUTPUTS)
foreach(f ${VORTANA_PAGE_FILES})
  if(f MATCHES "\\.html$")
    set(command Python3::Interpreter ${VORTANA_SITE_TOOL} page)
  else()
    set(command ${CMAKE_COMMAND} -E copy)
  endif()
  add_custom_command(OUTPUT ${VORTANA_SITE_DIR}/${f}
    COMMAND ${command} ${CMAKE_CURRENT_SOURCE_DIR}/web/${f} ${VORTANA_SITE_DIR}/${f}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/${f} ${VORTANA_SITE_TOOL})
  list(APPEND VORTANA_PAGE_OUTPUTS ${VORTANA_SITE_DIR}/${f})
endforeach()

# The service worker keeps every file of the page under a cache named after their contents, and
# vortana.html is the whole page in one file, for a USB stick or an e-mail.
set(VORTANA_CACHED_FILES ${VORTANA_PAGE_FILES} vortana.js vortana.wasm)
set(VORTANA_ONE_FILE ${CMAKE_BINARY_DIR}/vortana.html)
add_custom_command(OUTPUT ${VORTANA_SITE_DIR}/sw.js
  COMMAND Python3::Interpreter ${VORTANA_SITE_TOOL} service-worker ${VORTANA_SITE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js ${VORTANA_CACHED_FILES}
  DEPENDS ${VORTANA_SITE_TOOL} ${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js ${VORTANA_PAGE_OUTPUTS} vortana_web
    $<TARGET_FILE:vortana_web>)
add_custom_command(OUTPUT ${VORTANA_ONE_FILE}
  COMMAND Python3::Interpreter ${VORTANA_SITE_TOOL} one-file ${VORTANA_SITE_DIR} ${VORTANA_ONE_FILE}
  DEPENDS ${VORTANA_SITE_TOOL} ${VORTANA_PAGE_OUTPUTS} vortana_web $<TARGET_FILE:vortana_web>)
add_custom_target(vortana_page ALL DEPENDS ${VORTANA_PAGE_OUTPUTS} ${VORTANA_SITE_DIR}/sw.js ${VORTANA_ONE_FILE})
