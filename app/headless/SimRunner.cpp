#include "app/headless/SimRunner.h"

#include <cmath>
#include <ostream>

#include "app/headless/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/DataFolder.h"
#include "game/content/GameScenes.h"

namespace fairground::sim {

int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
  std::filesystem::path dataFolder;
  try {
    dataFolder = engine::ResolveDataFolder(options.dataDir);
  } catch (const std::exception& e) {
    err << "fairground sim: " << e.what() << "\n";
    return 1;
  }
  engine::Log::SetFile(dataFolder / "fairground.log");

  engine::EngineOptions engineOptions;
  engineOptions.dataFolder = dataFolder;
  engineOptions.seed = options.seed;
  engine::Engine engine(engineOptions);
  RegisterGameScenes(engine);
  if (!engine.LoadScene(options.scene)) {
    err << "fairground sim: no scene named '" << options.scene << "'\n";
    return 2;
  }

  // Whole frames until the asked-for time is covered.
  auto frames = static_cast<long long>(std::ceil(options.runSeconds / options.frameSeconds - 1e-9));
  for (long long i = 0; i < frames && !engine.quitRequested(); ++i) engine.Step(options.frameSeconds);
  if (!engine.quitRequested()) engine.Quit();

  out << DumpState(engine, "final").dump() << "\n";
  engine::Log::SetFile({});
  return 0;
}

}  // namespace fairground::sim
