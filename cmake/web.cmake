# The browser build: vortana.js and vortana.wasm from the core, the web backend and the web entry
# point, with the hand-written page beside them in <build>/site, a folder of static files.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "VORTANA_WEB needs the Emscripten toolchain: configure with emcmake cmake")
endif()

set(VORTANA_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(VORTANA_WEB_RUNTIME ${CMAKE_CURRENT_SOURCE_DIR}/gfx/web/web_runtime.js)

# The pupil's page's own scripts and style sheet, the QR code library and the program's script
# go without their comments and layout (web/minify.mjs).
find_program(VORTANA_NODE node REQUIRED)
set(VORTANA_MINIFY ${VORTANA_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/minify.mjs)

# The web entry point's own objects, linked twice: once plainly, to find the functions that can
# wait, and once as the page's program, instrumented for its waits.
add_library(vortana_web_objects OBJECT app/web_main.cpp gfx/web/web_platform.cpp gfx/web/qr_encoder.cpp
  gfx/web/pupil_name.cpp)
target_link_libraries(vortana_web_objects PUBLIC vortana_core vortana_host vortana_report)
# The pupil's program is built for size (the sizes each choice gave are in docs/web.md): the
# whole program optimised at its link (-flto), at -Oz, without run-time type information, which
# it never asks for. In this build these libraries serve it alone: the teacher's page's program
# compiles the same sources for itself.
foreach(library ${VORTANA_CORE_LIBRARIES} vortana_host vortana_report vortana_web_objects)
  target_compile_options(${library} PRIVATE -Oz -flto -fno-rtti)
endforeach()
# The waits of web_platform.cpp that unwind the program (they call Asyncify.handleSleep).
set(VORTANA_WAITS vt_wait_key vt_wait_frame vt_sleep vt_wait_qr_library)
# TEXTDECODER=2: every browser that runs WebAssembly decodes UTF-8 itself. INCOMING_MODULE_JS_API:
# the only settings of the page's Module (page.js) that Emscripten's own code reads; the
# runtime's are read by web_runtime.js itself.
set(VORTANA_WEB_LINK_OPTIONS -Oz -flto -sENVIRONMENT=web -sFILESYSTEM=0 -sMALLOC=emmalloc -sSUPPORT_ERRNO=0
  -sINITIAL_MEMORY=16MB -sTEXTDECODER=2
  "-sINCOMING_MODULE_JS_API=['print','printErr','onRuntimeInitialized','onAbort','instantiateWasm']"
  "--pre-js=${VORTANA_WEB_RUNTIME}")

# The program without asyncify, its function names kept: wait_scope.py reads from it which
# functions can be on the stack at a wait (web/wait_scope.py says how), into wait_scope.txt.
set(VORTANA_WAIT_SCOPE ${CMAKE_BINARY_DIR}/wait_scope.txt)
add_executable(vortana_wait_scan $<TARGET_OBJECTS:vortana_web_objects>)
target_link_libraries(vortana_wait_scan PRIVATE vortana_web_objects)
set_target_properties(vortana_wait_scan PROPERTIES
  OUTPUT_NAME wait-scan SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/wait-scan
  LINK_DEPENDS ${VORTANA_WEB_RUNTIME})
target_link_options(vortana_wait_scan PRIVATE ${VORTANA_WEB_LINK_OPTIONS} --profiling-funcs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(VORTANA_WASM_DIS wasm-dis REQUIRED)
add_custom_command(OUTPUT ${VORTANA_WAIT_SCOPE}
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/web/wait_scope.py
    ${CMAKE_BINARY_DIR}/wait-scan/wait-scan.wasm ${VORTANA_WAIT_SCOPE} --wasm-dis ${VORTANA_WASM_DIS}
    --imports ${VORTANA_WAITS}
  DEPENDS vortana_wait_scan $<TARGET_FILE:vortana_wait_scan> ${CMAKE_CURRENT_SOURCE_DIR}/web/wait_scope.py)
add_custom_target(vortana_wait_scope DEPENDS ${VORTANA_WAIT_SCOPE})

add_executable(vortana_web $<TARGET_OBJECTS:vortana_web_objects>)
target_link_libraries(vortana_web PRIVATE vortana_web_objects)
add_dependencies(vortana_web vortana_wait_scope)
set_target_properties(vortana_web PROPERTIES
  OUTPUT_NAME vortana SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${VORTANA_SITE_DIR}
  LINK_DEPENDS "${VORTANA_WEB_RUNTIME};${VORTANA_WAIT_SCOPE};${CMAKE_CURRENT_SOURCE_DIR}/web/minify.mjs"
  CXX_LINKER_LAUNCHER "${Python3_EXECUTABLE};${CMAKE_CURRENT_SOURCE_DIR}/web/wait_scope.py;check-link")
list(JOIN VORTANA_WAITS "','" VORTANA_WAIT_LIST)
target_link_options(vortana_web PRIVATE
  # The program's polling loops block; asyncify lets them yield to the browser where they wait,
  # and instruments only the functions that can be on the stack then.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_IMPORTS=['${VORTANA_WAIT_LIST}']"
  "-sASYNCIFY_ONLY=@${VORTANA_WAIT_SCOPE}" ${VORTANA_WEB_LINK_OPTIONS})
# The link optimises the program before asyncify instruments it; binaryen's -Oz once more after
# (what asyncify added is optimised too) takes some 0.8 KB off the WebAssembly. It knows what the
# link knows (nothing lives in the first 1 KB of memory, which starts zeroed), and inlines every
# function of up to 5 expressions where its callers call it (libc++'s accessors, which LLVM's -Oz
# leaves as calls): 1 KB less gzipped.
find_program(VORTANA_WASM_OPT wasm-opt REQUIRED)
add_custom_command(TARGET vortana_web POST_BUILD
  COMMAND ${VORTANA_WASM_OPT} -Oz --low-memory-unused --zero-filled-memory --always-inline-max-function-size=5
    ${VORTANA_SITE_DIR}/vortana.wasm -o ${VORTANA_SITE_DIR}/vortana.wasm
  COMMAND ${VORTANA_MINIFY} ${VORTANA_SITE_DIR}/vortana.js ${VORTANA_SITE_DIR}/vortana.js --own Module --names-of ${VORTANA_WEB_RUNTIME})

# The teacher's page's program (turma.html): it reads result codes. A module of its own, called
# by the page, with no main loop.
# Its replays run the program headless until the key script is used up, which ends the run by
# an exception: this program is built with exceptions caught (the pupil's page, which never
# stops that way, without), from the same sources.
set(VORTANA_TURMA_SOURCES)
foreach(library ${VORTANA_CORE_LIBRARIES} vortana_headless vortana_turma vortana_report vortana_paper)
  get_target_property(sources ${library} SOURCES)
  list(APPEND VORTANA_TURMA_SOURCES ${sources})
endforeach()
add_executable(vortana_turma_page app/turma_main.cpp gfx/web/qr_encoder.cpp ${VORTANA_TURMA_SOURCES})
target_include_directories(vortana_turma_page PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_options(vortana_turma_page PRIVATE -fexceptions)
set_target_properties(vortana_turma_page PROPERTIES
  OUTPUT_NAME vortana-turma SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${VORTANA_SITE_DIR})
target_link_options(vortana_turma_page PRIVATE
  -fexceptions --no-entry -sMODULARIZE -sEXPORT_NAME=VortanaTurma
  "-sEXPORTED_FUNCTIONS=['_vt_read_code','_vt_replay','_vt_longest_code','_vt_sheets','_vt_paper_code','_vt_check_set','_vt_written_line','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','HEAPU8']" -sALLOW_MEMORY_GROWTH
  # On the page, and in its worker that draws the replays off the page's thread.
  -sENVIRONMENT=web,worker -sFILESYSTEM=0 -sMALLOC=emmalloc -sSUPPORT_ERRNO=0)

# The libraries of the registry the page uses (web/package.json; `make web` installs them): the
# QR encoder, the JavaScript form of the native program's (a classic script here, as the page's
# other scripts), the teacher's page's QR reader with its WebAssembly, and the zip writer of its
# packages.
set(VORTANA_NODE_MODULES ${CMAKE_CURRENT_SOURCE_DIR}/web/node_modules)
if(NOT EXISTS ${VORTANA_NODE_MODULES}/nayuki-qr-code-generator/index.js OR
   NOT EXISTS ${VORTANA_NODE_MODULES}/zxing-wasm/dist/iife/reader/index.js OR
   NOT EXISTS ${VORTANA_NODE_MODULES}/fflate/umd/index.js)
  message(FATAL_ERROR "the page's libraries are missing: run 'npm ci' in web/ (make web does)")
endif()
set(VORTANA_SITE_TOOL ${CMAKE_CURRENT_SOURCE_DIR}/web/site_tool.py)
add_custom_command(OUTPUT ${VORTANA_SITE_DIR}/qrcodegen.js
  COMMAND Python3::Interpreter ${VORTANA_SITE_TOOL} classic-script
    ${VORTANA_NODE_MODULES}/nayuki-qr-code-generator/index.js ${VORTANA_SITE_DIR}/qrcodegen.js
  COMMAND ${VORTANA_MINIFY} ${VORTANA_SITE_DIR}/qrcodegen.js ${VORTANA_SITE_DIR}/qrcodegen.js
  DEPENDS ${VORTANA_SITE_TOOL} ${VORTANA_NODE_MODULES}/nayuki-qr-code-generator/index.js
    ${CMAKE_CURRENT_SOURCE_DIR}/web/minify.mjs)
set(VORTANA_LIBRARY_OUTPUTS ${VORTANA_SITE_DIR}/qrcodegen.js)
foreach(pair "zxing-wasm/dist/iife/reader/index.js=zxing-reader.js" "zxing-wasm/dist/reader/zxing_reader.wasm=zxing_reader.wasm"
    "fflate/umd/index.js=fflate.js")
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${VORTANA_SITE_DIR}/${to}
    COMMAND ${CMAKE_COMMAND} -E copy ${VORTANA_NODE_MODULES}/${from} ${VORTANA_SITE_DIR}/${to}
    DEPENDS ${VORTANA_NODE_MODULES}/${from})
  list(APPEND VORTANA_LIBRARY_OUTPUTS ${VORTANA_SITE_DIR}/${to})
endforeach()

# The facts the pages read (the kinds of exercise, the limits of a set and of a name), written
# from the program's tables by a small program of the same sources, run under node.
add_executable(vortana_facts app/facts_main.cpp)
target_link_libraries(vortana_facts PRIVATE vortana_desafios)
target_link_options(vortana_facts PRIVATE -sENVIRONMENT=node -sFILESYSTEM=0 -sSINGLE_FILE=1)
set(VORTANA_FACTS ${CMAKE_BINARY_DIR}/facts.json)
# (Node is named here, not through the toolchain's emulator, whose node flags newer nodes refuse.)
find_program(VORTANA_NODE node REQUIRED)
add_custom_command(OUTPUT ${VORTANA_FACTS}
  COMMAND Python3::Interpreter ${VORTANA_SITE_TOOL} facts ${VORTANA_FACTS} ${VORTANA_NODE} $<TARGET_FILE:vortana_facts>
  DEPENDS vortana_facts ${VORTANA_SITE_TOOL})

# The hand-written page files, copied beside the program; the HTML pages get the site's content
# security policy (written in site_tool.py) and the facts on the way.
set(VORTANA_PUPIL_FILES index.html page.css page.js keypad.js lms.js manifest.webmanifest icons/vortana-192.png
  icons/vortana-512.png)
# The teacher's page's scripts are classic scripts, one a concern, put together by turma.js.
set(VORTANA_TEACHER_FILES turma.html turma.css turma-program.js turma-store.js turma-class.js turma-table.js
  turma-mosaic.js turma-handout.js editor.js turma-camera.js turma-sound.js turma-csv.js turma-sheets.js turma-paper.js
  turma.js turma-replay-worker.js)
set(VORTANA_PAGE_FILES ${VORTANA_PUPIL_FILES} ${VORTANA_TEACHER_FILES})
set(VORTANA_PAGE_OUTPUTS)
foreach(f ${VORTANA_PAGE_FILES})
  if(f MATCHES "\\.html$")
    set(command Python3::Interpreter ${VORTANA_SITE_TOOL} page --facts ${VORTANA_FACTS})
  elseif(f MATCHES "\\.(js|css)$" AND f IN_LIST VORTANA_PUPIL_FILES)
    set(command ${VORTANA_MINIFY})
  else()
    set(command ${CMAKE_COMMAND} -E copy)
  endif()
  add_custom_command(OUTPUT ${VORTANA_SITE_DIR}/${f}
    COMMAND ${command} ${CMAKE_CURRENT_SOURCE_DIR}/web/${f} ${VORTANA_SITE_DIR}/${f}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/${f} ${VORTANA_SITE_TOOL} ${VORTANA_FACTS}
      ${CMAKE_CURRENT_SOURCE_DIR}/web/minify.mjs)
  list(APPEND VORTANA_PAGE_OUTPUTS ${VORTANA_SITE_DIR}/${f})
endforeach()

# The service worker keeps every file of the pupil's page under a cache named after their
# contents, and the teacher's page's files (its QR reader is big) once the teacher's page is
# opened; vortana.html is the whole page in one file, for a USB stick or an e-mail.
set(VORTANA_CACHED_FILES ${VORTANA_PUPIL_FILES} vortana.js vortana.wasm qrcodegen.js)
set(VORTANA_TEACHER_CACHED_FILES ${VORTANA_TEACHER_FILES} vortana-turma.js vortana-turma.wasm zxing-reader.js zxing_reader.wasm
  fflate.js)
set(VORTANA_ONE_FILE ${CMAKE_BINARY_DIR}/vortana.html)
# The service worker's template goes minified too, but for the line of its build's files, which
# site_tool.py writes.
set(VORTANA_SW_TEMPLATE ${CMAKE_BINARY_DIR}/sw-template.js)
add_custom_command(OUTPUT ${VORTANA_SW_TEMPLATE}
  COMMAND ${VORTANA_MINIFY} ${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js ${VORTANA_SW_TEMPLATE} --keep "const kBuild = "
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js ${CMAKE_CURRENT_SOURCE_DIR}/web/minify.mjs VERBATIM)
add_custom_command(OUTPUT ${VORTANA_SITE_DIR}/sw.js
  COMMAND Python3::Interpreter ${VORTANA_SITE_TOOL} service-worker ${VORTANA_SITE_DIR}
    ${VORTANA_SW_TEMPLATE} ${VORTANA_CACHED_FILES} --teacher ${VORTANA_TEACHER_CACHED_FILES}
  DEPENDS ${VORTANA_SITE_TOOL} ${VORTANA_SW_TEMPLATE} ${VORTANA_PAGE_OUTPUTS} ${VORTANA_LIBRARY_OUTPUTS}
    vortana_web $<TARGET_FILE:vortana_web> vortana_turma_page $<TARGET_FILE:vortana_turma_page>)
add_custom_command(OUTPUT ${VORTANA_ONE_FILE}
  COMMAND Python3::Interpreter ${VORTANA_SITE_TOOL} one-file ${VORTANA_SITE_DIR} ${VORTANA_ONE_FILE}
  DEPENDS ${VORTANA_SITE_TOOL} ${VORTANA_PAGE_OUTPUTS} ${VORTANA_LIBRARY_OUTPUTS} vortana_web $<TARGET_FILE:vortana_web>)
add_custom_target(vortana_page ALL
  DEPENDS ${VORTANA_PAGE_OUTPUTS} ${VORTANA_LIBRARY_OUTPUTS} ${VORTANA_SITE_DIR}/sw.js ${VORTANA_ONE_FILE})
