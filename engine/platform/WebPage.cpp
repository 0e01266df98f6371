/*
 * Passes the game's requests to the page's script in two steps. The eng::web functions reduce
 * strings and vectors to pointers and numbers, and the EM_JS bodies turn those into JavaScript
 * values and call Module.page, which must exist before the first call.
 */
#ifdef __EMSCRIPTEN__

#include "engine/platform/WebPage.h"

#include <emscripten.h>

namespace {
// The page's script defines Module.page (web/page.js); each call hands it plain values.
EM_JS(void, mm_place_canvas, (double x, double y, double w, double h, int pw, int ph),
      { Module.page.placeCanvas(x, y, w, h, pw, ph); });
// The subarray is a view of the program's memory, not a copy, and spans the whole picture even
// when the box is small: 640 x 960 takes 2457600 bytes.
EM_JS(void, mm_put_frame, (const void* rgba, int w, int h, int x, int y, int bw, int bh),
      { Module.page.putFrame(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h, x, y, bw, bh); });
EM_JS(void, mm_toggle_fullscreen, (), { Module.page.toggleFullscreen(); });
EM_JS(void, mm_show_message, (const char* text), { Module.page.showMessage(UTF8ToString(text)); });
// Any truthy or falsy answer from the page becomes 1 or 0, which openPage turns into a bool.
EM_JS(int, mm_open_page, (const char* url), { return Module.page.openPage(UTF8ToString(url)) ? 1 : 0; });
EM_JS(void, mm_keep_photo, (const char* path), { Module.page.keepPhoto(UTF8ToString(path)); });
EM_JS(void, mm_share_picture, (const char* subject, const char* body, const char* path),
      { Module.page.sharePicture(UTF8ToString(subject), UTF8ToString(body), UTF8ToString(path)); });
// HEAPF64 counts in doubles, so the byte address is divided by 8: 4096 becomes index 512.
// Array.from copies the values, so they outlast the caller's vector.
EM_JS(void, mm_frame_times, (const double* times, int n),
      { Module.page.frameTimes = Array.from(HEAPF64.subarray(times >> 3, (times >> 3) + n)); });
EM_JS(void, mm_ended, (int code), { Module.page.ended(code); });
} // namespace

namespace eng::web {

void placeCanvas(double x, double y, double w, double h, int pw, int ph) {
    mm_place_canvas(x, y, w, h, pw, ph);
}

void putFrame(const std::uint8_t* rgba, int w, int h, int x, int y, int bw, int bh) {
    mm_put_frame(rgba, w, h, x, y, bw, bh);
}

void toggleFullscreen() {
    mm_toggle_fullscreen();
}

void showMessage(const std::string& text) {
    mm_show_message(text.c_str());
}

bool openPage(const std::string& url) {
    return mm_open_page(url.c_str()) != 0;
}

void keepPhoto(const std::string& path) {
    mm_keep_photo(path.c_str());
}

void sharePicture(const std::string& subject, const std::string& body, const std::string& path) {
    mm_share_picture(subject.c_str(), body.c_str(), path.c_str());
}

void reportFrameTimes(const std::vector<double>& milliseconds) {
    mm_frame_times(milliseconds.data(), int(milliseconds.size()));
}

void ended(int code) {
    mm_ended(code);
}

} // namespace eng::web

#endif
