/*
 * Passes pictures and vibration requests to functions the page may have put on Module; where one
 * is absent, the request is dropped silently.
 */
#include "platform/web/PageServices.h"

#include <string>

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

EM_JS(void, lumora_js_share_picture,
      (const char* path, const char* name, const char* subject, const char* text, const char* link), {
        if (Module.lumoraSharePicture)
          Module.lumoraSharePicture(UTF8ToString(path), UTF8ToString(name), UTF8ToString(subject),
                                    UTF8ToString(text), UTF8ToString(link));
      });
EM_JS(void, lumora_js_vibrate, (int milliseconds), {
  if (Module.lumoraVibrate) Module.lumoraVibrate(milliseconds);
});

namespace lumora::PageServices {

void SharePicture(const std::filesystem::path& file, std::string_view name, std::string_view subject,
                  std::string_view text, std::string_view link) {
  // A string_view need not end in a zero byte, so each is copied into a std::string first. These
  // temporaries last until the whole call is over, and UTF8ToString has made script strings of
  // them by then.
  lumora_js_share_picture(file.string().c_str(), std::string(name).c_str(), std::string(subject).c_str(),
                          std::string(text).c_str(), std::string(link).c_str());
}

void Vibrate(int milliseconds) {
  lumora_js_vibrate(milliseconds);
}

}  // namespace lumora::PageServices
