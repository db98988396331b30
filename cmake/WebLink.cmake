# How the browser client is linked: WebGL 2 only, OpenAL, the IndexedDB-backed file system, the font's
# baked atlas as a preloaded file, and our own page glue. Emits lumora-web.js + .wasm + .data (no generated
# page).
set(LUMORA_PRE_JS ${CMAKE_SOURCE_DIR}/web/lumora-pre.js)
target_link_options(lumora-web PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXPORTED_FUNCTIONS=_main,_lumora_driver,_lumora_pause,_lumora_resume
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,IDBFS,addRunDependency,removeRunDependency
  -lopenal -lidbfs.js
  --pre-js ${LUMORA_PRE_JS}
  --preload-file ${LUMORA_FONT_ATLAS}@/lumora-font.atlas)
set_property(TARGET lumora-web APPEND PROPERTY LINK_DEPENDS ${LUMORA_PRE_JS} ${LUMORA_FONT_ATLAS})
