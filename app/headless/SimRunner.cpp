/*
 * Takes one run from its options to an exit code. The script is read and parsed before the data
 * folder is touched, so bad input leaves nothing behind. Then the log file is opened, a session is
 * built, and either the bot or the script drives it. Ending has a fixed order: finish, read the
 * save result, destroy the session, let go of the log file.
 */
#include "app/headless/SimRunner.h"

#include <iostream>
#include <memory>
#include <sstream>

#include "app/headless/AutoplayRun.h"
#include "app/headless/SimScript.h"
#include "app/headless/SimSession.h"
#include "engine/log/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIO.h"

namespace fairground::sim {

int RunSim(const SimOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  // Stays empty without --script, and running an empty script does nothing.
  Script script;
  if (options.scriptPath) {
    std::string text;
    if (*options.scriptPath == "-") {
      std::ostringstream all;
      all << in.rdbuf();
      text = all.str();
    } else if (auto file = engine::ReadWholeFile(*options.scriptPath)) {
      text = *file;
    } else {
      err << "fairground sim: cannot read script '" << *options.scriptPath << "'\n";
      return 2;
    }
    auto parsed = ParseScript(text);
    if (auto* e = std::get_if<ScriptError>(&parsed)) {
      err << "fairground sim: script line " << e->line << ": " << e->reason << "\n";
      return 2;
    }
    script = std::get<Script>(std::move(parsed));
  }

  std::filesystem::path dataFolder;
  try {
    dataFolder = engine::ResolveDataFolder(options.dataDir);
  } catch (const std::exception& e) {
    err << "fairground sim: " << e.what() << "\n";
    return 1;
  }
  // From here on each way out must reset the log file, after the session is gone, so that its
  // shutdown can still be logged.
  engine::Log::SetFile(dataFolder / "fairground.log");
  // Standard output carries the JSON lines; standard error only what needs a reader.
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);
  bool saveFailed = false;
  int code = 0;
  std::unique_ptr<SimSession> session;
  try {
    session = std::make_unique<SimSession>(options, dataFolder, out);
  } catch (const std::exception& e) {  // an asset missing or broken: nothing has run yet
    err << "fairground sim: " << e.what() << "\n";
    engine::Log::SetFile({});
    return 1;
  }
  if (!session->sceneLoaded()) {
    err << "fairground sim: the scene '" << options.scene << "' cannot be loaded\n";
    session.reset();
    engine::Log::SetFile({});
    return 2;
  }
  if (options.autoplay) {
    code = RunAutoplay(options, *session, err);
  } else {
    // The plain run time comes before the script; at its default of 0 it steps no frame.
    session->RunFor(options.runSeconds);
    session->Run(script);
  }
  session->Finish();
  // Finish makes the last writes as the game quits, so the result is complete only after it, and
  // it must be read before the session is destroyed.
  saveFailed = session->saveFailed();
  session.reset();
  engine::Log::SetFile({});
  // After the final dump, so the dump still says what was and was not saved.
  if (saveFailed) {
    // A failed save outranks the bot's result: a run that also missed its level returns 3, not
    // kLevelNotReached.
    err << "fairground sim: progress of this run was not all saved (see the log)\n";
    return 3;
  }
  return code;
}

}  // namespace fairground::sim
