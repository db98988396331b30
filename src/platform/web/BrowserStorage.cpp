#include "platform/web/BrowserStorage.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// The page script (web/lumora-pre.js) owns the actual work; these only forward to it.
EM_JS(void, lumora_js_storage_changed, (), {
  if (Module.lumoraStorage) Module.lumoraStorage.changed();
});
EM_JS(void, lumora_js_storage_flush, (), {
  if (Module.lumoraStorage) Module.lumoraStorage.flush();
});
EM_JS(void, lumora_js_first_frame, (), {
  if (Module.lumoraFirstFrame) Module.lumoraFirstFrame();
});

namespace lumora::BrowserStorage {

void MarkChanged() {
  lumora_js_storage_changed();
}

void FlushNow() {
  lumora_js_storage_flush();
}

void ReportFirstFrame() {
  lumora_js_first_frame();
}

}  // namespace lumora::BrowserStorage
