// Reading scene data: the files of level 20 (the level template and its track), the
// main menu and the bike prefab, parsed and built into detached objects as a scene
// load does. Files are read into memory once; each iteration parses and builds them
// all.
//
// Counters:
//   read_us       parse and build of all four, per iteration (thread CPU time)
//   parse_us      the parse alone (text to document, shape checked)
//   json_parse_us a plain nlohmann::json::parse of the same texts: the baseline
//   ratio         read_us / json_parse_us (the whole read against the parse alone)

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>


#include "thread_cpu_clock.h"
#include "app/game_session.h"
#include "app/run_options.h"
#include "engine/core/whole_file.h"
#include "engine/data/asset.h"
#include "engine/data/data_document.h"
#include "engine/data/prefab_asset.h"
#include "engine/data/scene_builder.h"
#include "engine/render/render_system.h"

namespace {

struct File {
  std::string name;
  std::string text;
  bool prefab = false;
};

void BM_SceneDataRead(benchmark::State& state) {
  RunOptions options;
  options.headless = true;
  std::string error;
  GameSession session(options, error);
  std::vector<File> files;
  for (const auto& [asset, prefab] : std::vector<std::pair<std::string, bool>>{
           {"scenes/Level", false}, {"tracks/20", false}, {"scenes/Main", false}, {"prefabs/BikeAndCharacter", true}}) {
    const auto path = AssetDatabase::resolve(asset, {".json"});
    auto text = readWholeFile(path);
    if (!text) {
      state.SkipWithError(("cannot read " + asset).c_str());
      for (auto _ : state) {
      }
      return;
    }
    files.push_back({asset + ".json", std::move(*text), prefab});
  }
  double read = 0.0;
  double parse = 0.0;
  double json = 0.0;
  std::size_t objects = 0;
  for (auto _ : state) {
    double t0 = threadCpuSeconds();
    for (const File& f : files) {
      nlohmann::json doc = nlohmann::json::parse(f.text);
      benchmark::DoNotOptimize(doc);
    }
    double t1 = threadCpuSeconds();
    json += t1 - t0;
    for (const File& f : files) {
      nlohmann::json doc;
      std::string e = parseObjectsDocument(f.name, f.text, doc);
      benchmark::DoNotOptimize(e);
    }
    t0 = threadCpuSeconds();
    parse += t0 - t1;
    {
      // The level: template then track, built as one scene; then the menu; then the prefab.
      nlohmann::json level;
      nlohmann::json track;
      nlohmann::json menu;
      parseObjectsDocument(files[0].name, files[0].text, level);
      parseObjectsDocument(files[1].name, files[1].text, track);
      parseObjectsDocument(files[2].name, files[2].text, menu);
      SceneBuild a = buildSceneObjects({{files[0].name, &level["objects"]}, {files[1].name, &track["objects"]}});
      SceneBuild b = buildSceneObjects({{files[2].name, &menu["objects"]}});
      std::string prefabError;
      const auto prefab = PrefabAsset::fromText(files[3].name, files[3].text, prefabError);
      SceneBuild c = prefab ? buildPrefabObjects(*prefab) : SceneBuild{};
      // The loader frees its documents this way.
      releaseDataJson(level);
      releaseDataJson(track);
      releaseDataJson(menu);
      objects = a.objects.size() + b.objects.size() + c.objects.size();
      if (!a.error.empty() || !b.error.empty() || !c.error.empty() || !prefab) {
        state.SkipWithError((a.error + b.error + c.error + prefabError).c_str());
        break;
      }
    }
    t1 = threadCpuSeconds();
    read += t1 - t0;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["read_us"] = read / n * 1e6;
  state.counters["parse_us"] = parse / n * 1e6;
  state.counters["json_parse_us"] = json / n * 1e6;
  state.counters["ratio"] = read / json;
  state.counters["root_objects"] = static_cast<double>(objects);
}

}  // namespace

BENCHMARK(BM_SceneDataRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
