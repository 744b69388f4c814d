// What the synthesizer's settings cost and how they sound: the delivered tune rendered offline
// (FluidSynth's own file player, as fast as it goes) for 30 s of music with each setting, as a
// share of one core at real time. With TW_SYNTH_WAV_DIR set, each rendering is also written
// there as a WAVE file to listen to and to compare with sox (stat, spectrogram).
//   bench_synth_settings --benchmark_filter=NAME   (one setting a run: FluidSynth 2.3 does not
//   survive a second synthesizer with dynamic sample loading in one process)
#include <benchmark/benchmark.h>
#include <fluidsynth.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 30;

struct Setting {
    const char* name;
    const char* soundfont;
    double gain;
    bool reverb, chorus;
    int interpolation;  // FLUID_INTERP_*
    int polyphony;      // voices at once; the oldest quiet ones give way beyond it
};

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void writeWave(const std::string& path, const std::vector<float>& stereo) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    const uint32_t bytes = uint32_t(stereo.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16), u16(1), u16(2), u32(kRate), u32(kRate * 4), u16(4), u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (float s : stereo) {
        float c = s > 1 ? 1 : s < -1 ? -1 : s;
        int16_t v = int16_t(c * 32767);
        std::fwrite(&v, 2, 1, f);
    }
    std::fclose(f);
}

void BM_Synth(benchmark::State& state, Setting setting) {
    FILE* probe = std::fopen(setting.soundfont, "rb");
    if (!probe) {
        state.SkipWithError("soundfont not installed");
        return;
    }
    std::fclose(probe);
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
    for (auto _ : state) {
        fluid_settings_t* settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", kRate);
        fluid_settings_setnum(settings, "synth.gain", setting.gain);
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(settings, "synth.reverb.active", setting.reverb);
        fluid_settings_setint(settings, "synth.chorus.active", setting.chorus);
        fluid_settings_setint(settings, "synth.polyphony", setting.polyphony);
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        fluid_synth_t* synth = new_fluid_synth(settings);
        fluid_synth_sfload(synth, setting.soundfont, 1);
        fluid_synth_set_interp_method(synth, -1, setting.interpolation);
        fluid_player_t* player = new_fluid_player(synth);
        fluid_player_set_loop(player, -1);
        fluid_player_add(player, (std::string(TW_SOURCE_DIR) + "/data/twell4.mid").c_str());
        fluid_player_play(player);
        std::vector<float> stereo(size_t(kRate) * kSeconds * 2);
        const double before = cpuSeconds();
        for (size_t at = 0; at < stereo.size(); at += 2 * 64)
            fluid_synth_write_float(synth, 64, stereo.data() + at, 0, 2, stereo.data() + at, 1, 2);
        state.counters["cpu_percent_of_realtime"] = 100.0 * (cpuSeconds() - before) / kSeconds;
        if (const char* dir = std::getenv("TW_SYNTH_WAV_DIR")) writeWave(std::string(dir) + "/" + setting.name + ".wav", stereo);
        fluid_player_stop(player);
        // Not deleted: FluidSynth 2.3 frees a sample twice when a synthesizer with dynamic
        // sample loading is deleted. A benchmark may keep them.
        (void)synth;
    }
}

const char* kFluidR3 = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
const char* kTimGM6mb = "/usr/share/sounds/sf2/TimGM6mb.sf2";
#define TW_SETTING(name, soundfont, gain, reverb, chorus, interpolation, polyphony)                           \
    BENCHMARK_CAPTURE(BM_Synth, name, Setting{#name, soundfont, gain, reverb, chorus, interpolation, polyphony}) \
        ->Iterations(1)                                                                                      \
        ->Unit(benchmark::kSecond)
// FluidSynth's defaults (fourth order, reverb and chorus, 256 voices), then one change at a time
// towards what the program uses (the last FluidR3 line).
TW_SETTING(fluidr3_effects_4th_order, kFluidR3, 1.2, true, true, FLUID_INTERP_4THORDER, 256);
TW_SETTING(fluidr3_effects_linear, kFluidR3, 1.2, true, true, FLUID_INTERP_LINEAR, 256);
TW_SETTING(fluidr3_dry_linear, kFluidR3, 1.2, false, false, FLUID_INTERP_LINEAR, 256);
TW_SETTING(fluidr3_reverb_linear, kFluidR3, 1.2, true, false, FLUID_INTERP_LINEAR, 256);
TW_SETTING(fluidr3_reverb_linear_48_voices, kFluidR3, 1.2, true, false, FLUID_INTERP_LINEAR, 48);
TW_SETTING(fluidr3_reverb_linear_32_voices, kFluidR3, 1.2, true, false, FLUID_INTERP_LINEAR, 32);
TW_SETTING(timgm6mb_effects_4th_order, kTimGM6mb, 1.45, true, true, FLUID_INTERP_4THORDER, 256);
TW_SETTING(timgm6mb_reverb_linear_32_voices, kTimGM6mb, 1.45, true, false, FLUID_INTERP_LINEAR, 32);

}  // namespace

BENCHMARK_MAIN();
