// The page's side of each call lives in velkarion.html's script, as the
// object velkarionPage; these are the thin bridges to it.
#include "page_calls.h"

#include <emscripten.h>

namespace platform::web {

namespace {

using MixFunction = void (*)(std::int16_t*, int);

// The page packs each event with its kind in the high 16 bits and its value in the low 16, and
// returns -1 once the queue is empty.
EM_JS(int, JsTakePageEvent, (), { return velkarionPage.takeEvent(); });
EM_JS(void, JsShowCanvas, (), { velkarionPage.showCanvas(); });
EM_JS(void, JsSetCursorVisible, (int visible), { velkarionPage.setCursorVisible(visible != 0); });
// EM_ASYNC_JS suspends the wasm stack through Asyncify until the page's promise settles; both C
// strings are turned into JS strings before the await.
EM_ASYNC_JS(void, JsShowMessage, (const char* caption, const char* text), {
  await velkarionPage.showMessage(UTF8ToString(caption), UTF8ToString(text));
});
EM_JS(void, JsShowEnd, (), { velkarionPage.showEnd(); });
// The Uint8ClampedArray views the wasm heap directly, width*height*4 bytes from rgba, so no copy
// is made on this side.
EM_JS(void, JsPutPicture, (const std::uint8_t* rgba, int width, int height), {
  velkarionPage.putPicture(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
});
EM_ASYNC_JS(void, JsWaitForAnimationFrame, (), { await velkarionPage.nextFrame(); });
EM_JS(int, JsOpenAudio, (int rate), { return velkarionPage.openAudio(rate) ? 1 : 0; });
EM_ASYNC_JS(void, JsStartAudio, (), { await velkarionPage.startAudio(); });
// The mix pointer is a wasm table index, which getWasmTableEntry turns into a callable; for each
// pull, mixer fills buffer and the page gets a view of frames*2 samples over that same memory.
EM_JS(void, JsPullAudio, (MixFunction mix, std::int16_t* buffer, int maxFrames), {
  const mixer = getWasmTableEntry(mix);
  velkarionPage.pullAudio(frames => {
    mixer(buffer, frames);
    return new Int16Array(HEAP16.buffer, buffer, frames * 2);
  }, maxFrames);
});
EM_JS(void, JsCloseAudio, (), { velkarionPage.closeAudio(); });

}  // namespace

int TakePageEvent() { return JsTakePageEvent(); }
void ShowCanvas() { JsShowCanvas(); }
void SetPageCursorVisible(bool visible) { JsSetCursorVisible(visible ? 1 : 0); }
void ShowPageMessage(const char* caption, const char* text) { JsShowMessage(caption, text); }
void ShowPageEnd() { JsShowEnd(); }
void PutCanvasPicture(const std::uint8_t* rgba, int width, int height) { JsPutPicture(rgba, width, height); }
void WaitForAnimationFrame() { JsWaitForAnimationFrame(); }
bool OpenPageAudio(int rate) { return JsOpenAudio(rate) != 0; }
void StartPageAudio() { JsStartAudio(); }
void PullPageAudio(void (*mix)(std::int16_t*, int), std::int16_t* buffer, int maxFrames) {
  JsPullAudio(mix, buffer, maxFrames);
}
void ClosePageAudio() { JsCloseAudio(); }

}  // namespace platform::web
