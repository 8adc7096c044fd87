// The page keeps the other side (web/page.js): Module.page.events, the
// events it queued for the program, and Module.page.wake, which it calls
// when it queues one.
#include <emscripten.h>

#include "waiting.h"

// clang-format off
EM_ASYNC_JS(void, page_wait, (int timeout_ms), {
    const page = Module.page;
    if (timeout_ms !== 0 && page.events.length > 0)
        return;
    await new Promise((resolve) => {
        let timer = null;
        const done = () => {
            if (timer !== null)
                clearTimeout(timer);
            page.wake = null;
            resolve();
        };
        page.wake = done;
        if (timeout_ms === 0) {
            // A message comes back at once, unlike a timer, which the
            // browser holds back by some milliseconds once they nest.
            const channel = new MessageChannel();
            channel.port1.onmessage = done;
            channel.port2.postMessage(0);
        } else if (timeout_ms > 0) {
            timer = setTimeout(done, timeout_ms);
        }
    });
});
// clang-format on

static double last_turn_ms = 0;

void host_wait(const int*, int, int64_t timeout_us)
{
    if (timeout_us == 0)
        return;
    int64_t ms = timeout_us < 0 ? -1 : (timeout_us + 999) / 1000;
    page_wait(ms > 1000000 ? 1000000 : int(ms));
    last_turn_ms = emscripten_get_now();
}

// A turn each few milliseconds is enough for the browser to show every
// frame and take every key; more would only cost the drawing its time.
void host_give_turn()
{
    double now = emscripten_get_now();
    if (now - last_turn_ms < 8)
        return;
    page_wait(0);
    last_turn_ms = emscripten_get_now();
}
