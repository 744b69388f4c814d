/* How long after it is written a sample of a short playback stream is played: a stream like the
 * program's sound-effect stream (tlength, minreq, the latency adjusted) is filled with silence
 * as the server asks, and its latency (what is buffered plus the sink's own) is read from the
 * server's timing reports, several times, some milliseconds apart.
 * usage: stream_latency TLENGTH-MS MINREQ-FRAMES [readings]   (PULSE_SERVER names the server) */
#include <pulse/pulseaudio.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static pa_threaded_mainloop* loop;

static void signal_loop(void* userdata) {
    (void)userdata;
    pa_threaded_mainloop_signal(loop, 0);
}
static void on_context(pa_context* c, void* u) { (void)c; signal_loop(u); }
static void on_stream(pa_stream* s, void* u) { (void)s; signal_loop(u); }
static void on_done(pa_stream* s, int ok, void* u) { (void)s; (void)ok; signal_loop(u); }

static void on_write(pa_stream* s, size_t n, void* u) {
    void* data;
    (void)u;
    if (pa_stream_begin_write(s, &data, &n) < 0 || !data) return;
    memset(data, 0, n);
    pa_stream_write(s, data, n, NULL, 0, PA_SEEK_RELATIVE);
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: stream_latency TLENGTH-MS MINREQ-FRAMES [readings]\n");
        return 2;
    }
    const int tlength_ms = atoi(argv[1]), minreq = atoi(argv[2]), readings = argc > 3 ? atoi(argv[3]) : 20;
    loop = pa_threaded_mainloop_new();
    pa_context* c = pa_context_new(pa_threaded_mainloop_get_api(loop), "stream latency");
    pa_context_set_state_callback(c, on_context, NULL);
    if (pa_context_connect(c, NULL, PA_CONTEXT_NOAUTOSPAWN, NULL) < 0) return 1;
    pa_threaded_mainloop_lock(loop);
    pa_threaded_mainloop_start(loop);
    while (pa_context_get_state(c) != PA_CONTEXT_READY) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(c))) return 1;
        pa_threaded_mainloop_wait(loop);
    }
    const pa_sample_spec spec = {PA_SAMPLE_S16NE, 44100, 2};
    pa_stream* s = pa_stream_new(c, "latency", &spec, NULL);
    pa_stream_set_state_callback(s, on_stream, NULL);
    pa_stream_set_write_callback(s, on_write, NULL);
    pa_buffer_attr attr = {(uint32_t)-1, (uint32_t)pa_usec_to_bytes((pa_usec_t)tlength_ms * 1000, &spec), 0,
                           (uint32_t)(minreq * 4), (uint32_t)-1};
    pa_stream_connect_playback(s, NULL, &attr, PA_STREAM_ADJUST_LATENCY | PA_STREAM_NOT_MONOTONIC | PA_STREAM_INTERPOLATE_TIMING,
                               NULL, NULL);
    while (pa_stream_get_state(s) != PA_STREAM_READY) {
        if (!PA_STREAM_IS_GOOD(pa_stream_get_state(s))) return 1;
        pa_threaded_mainloop_wait(loop);
    }
    pa_threaded_mainloop_unlock(loop);
    sleep(3); /* an idle null sink follows the stream's latency only after its first long period */
    for (int i = 0; i < readings; i++) {
        pa_threaded_mainloop_lock(loop);
        pa_operation* op = pa_stream_update_timing_info(s, on_done, NULL);
        while (op && pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(loop);
        if (op) pa_operation_unref(op);
        pa_usec_t latency = 0;
        int negative = 0;
        if (pa_stream_get_latency(s, &latency, &negative) == 0 && !negative) printf("%.2f\n", latency / 1000.0);
        pa_threaded_mainloop_unlock(loop);
        usleep(37000 + 1000 * (i % 7)); /* readings at different points of the request cycle */
    }
    return 0;
}
