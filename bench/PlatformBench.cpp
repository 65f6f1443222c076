// Preference store speed: a read of a stored key, and a durable write (on disk when it returns),
// with the median and 99th percentile of single writes reported beside the mean.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace {

// A store in a fresh folder under the system's temporary directory, removed afterwards.
struct BenchStore {
    BenchStore() {
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("quiverfall-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        qf::PlatformLog::SetEcho(false);
        store = std::make_unique<qf::PreferenceStore>(dir);
        qf::PlatformLog::SetEcho(true);
        // A store of the game's size: a few dozen keys of every type.
        for (int i = 0; i < 40; ++i) {
            store->SetInt("Stage" + std::to_string(i) + "CurrentLevel", i);
            store->SetFloat("Stat" + std::to_string(i), static_cast<float>(i) * 0.5f);
            store->SetString("Text" + std::to_string(i), "value " + std::to_string(i));
        }
    }
    ~BenchStore() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::unique_ptr<qf::PreferenceStore> store;
};

void BM_Prefs_Read(benchmark::State& state) {
    BenchStore b;
    const std::string key = "Stage17CurrentLevel";
    for (auto _ : state) benchmark::DoNotOptimize(b.store->GetInt(key));
}
BENCHMARK(BM_Prefs_Read)->MinTime(0.2);

void BM_Prefs_DurableWrite(benchmark::State& state) {
    BenchStore b;
    const std::string key = "TotalCoins";
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int value = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        b.store->SetInt(key, ++value);
        std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        if (micros.size() < micros.capacity()) micros.push_back(took.count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    }
}
BENCHMARK(BM_Prefs_DurableWrite)->MinTime(0.5)->Unit(benchmark::kMicrosecond);

}  // namespace
