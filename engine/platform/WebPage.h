// What the game asks of the page around it in the browser edition: the canvas, full screen,
// messages, pages, photos and sharing in the browser's own terms. Each call goes to the page's
// script (web/page.js); only the WebAssembly build has them.
#pragma once

#ifdef __EMSCRIPTEN__

#include <cstdint>
#include <string>
#include <vector>

namespace eng::web {

// The canvas at (x, y) with w × h CSS pixels, holding a picture of pw × ph pixels.
void placeCanvas(double x, double y, double w, double h, int pw, int ph);
// Puts the box (x, y, bw × bh) of w × h RGBA pixels on the canvas: what changed since the last
// frame put (all of them when the canvas is new).
void putFrame(const std::uint8_t* rgba, int w, int h, int x, int y, int bw, int bh);
void toggleFullscreen();
// A line on the page, over the game, for what the player or a grown-up must know.
void showMessage(const std::string& text);
// A page in a new tab: an address, or a file:/// one of the game's own files.
bool openPage(const std::string& url);
// A photo written to the album: kept in the browser's storage and offered as a download.
void keepPhoto(const std::string& path);
// The browser's share sheet with the picture where there is one, else a mail with the subject
// and body and the picture offered as a download.
void sharePicture(const std::string& subject, const std::string& body, const std::string& path);
// How long each frame of a timed run took to draw and put on the page, in milliseconds.
void reportFrameTimes(const std::vector<double>& milliseconds);
// A run that ends by itself (an autoplay script, the monkey) has ended with this exit code.
void ended(int code);

} // namespace eng::web

#endif
