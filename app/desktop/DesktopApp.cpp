#include "app/desktop/DesktopApp.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/desktop/DesktopInput.h"
#include "app/desktop/DesktopScript.h"
#include "app/desktop/EffectBatcher.h"
#include "app/desktop/EffectsPass.h"
#include "app/desktop/EventPump.h"
#include "app/desktop/FramePacer.h"
#include "app/desktop/Gamepads.h"
#include "app/desktop/GlRenderer.h"
#include "app/desktop/PictureTextures.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/SdlAudioOutput.h"
#include "app/desktop/SdlHaptics.h"
#include "app/desktop/SdlSettings.h"
#include "app/desktop/ShowcasePark.h"
#include "app/desktop/SyntheticPark.h"
#include "app/desktop/UiAtlas.h"
#include "app/desktop/UiPainter.h"
#include "app/desktop/XdgUrlOpener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/services/PlatformServices.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIO.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiRegistry.h"
#include "game/GameHost.h"
#include "game/ads/HouseAdServerData.h"
#include "game/building/CostLabelLayout.h"
#include "game/content/GameScenes.h"
#include "game/ui/BackKey.h"
#include "game/visitors/CrowdManager.h"

namespace fairground::desktop {

namespace {

constexpr const char* kHudFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kOverlayFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kHudFontPixels = 56;  // rasterised large; texts scale it down
constexpr float kOverlayFontPixels = 17;
constexpr float kUiScaleStep = 1.1f;
constexpr float kMinUiScale = 0.5f, kMaxUiScale = 3.0f;  // as --ui-scale allows

// The window, its GL context and SDL itself, torn down in the right order.
struct SdlWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~SdlWindow() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

struct ImGuiSession {
  bool sdl = false, gl = false;
  ~ImGuiSession() {
    if (gl) ImGui_ImplOpenGL3_Shutdown();
    if (sdl) ImGui_ImplSDL2_Shutdown();
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
  }
};

ImFont* AddFont(const char* path, float pixels) {
  ImGuiIO& io = ImGui::GetIO();
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return io.Fonts->AddFontFromFileTTF(path, pixels);
  ImFontConfig config;
  config.SizePixels = pixels < 13 ? 13 : pixels;
  return io.Fonts->AddFontDefault(&config);
}

// Frame-time figures for F3 and --stats.
struct FrameStats {
  std::vector<double> workMs;    // engine step + drawing (+ GPU finish in stats runs)
  std::vector<double> engineMs;  // the engine step alone
  int drawCalls = 0, maxDrawCalls = 0;
  double smoothedMs = 0, smoothedInterval = 0;

  void Add(double ms, int calls, double intervalMs) {
    workMs.push_back(ms);
    drawCalls = calls;
    maxDrawCalls = std::max(maxDrawCalls, calls);
    smoothedMs = smoothedMs == 0 ? ms : smoothedMs * 0.9 + ms * 0.1;
    smoothedInterval =
        smoothedInterval == 0 ? intervalMs : smoothedInterval * 0.9 + intervalMs * 0.1;
  }
  static double Percentile(const std::vector<double>& all, double p) {
    // The first frames build shaders and wake the scene: leave them out.
    const std::size_t skip = std::min<std::size_t>(10, all.size() / 4);
    std::vector<double> v(all.begin() + static_cast<std::ptrdiff_t>(skip), all.end());
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
  }
};

void DrawStatsOverlay(const FrameStats& stats, const FrameBatches& frame, int shadowMapDraws,
                      long triangles, long shadowMapTriangles, int uiGraphics,
                      const Surface& surface) {
  const fairground::CrowdManager* crowd = fairground::CrowdManager::Instance();
  ImGui::SetNextWindowPos({8, 8});
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGui::Begin("Stats", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                   ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
  ImGui::Text("frame %.2f ms work, %.1f ms apart (%.0f fps)", stats.smoothedMs,
              stats.smoothedInterval,
              stats.smoothedInterval > 0 ? 1000 / stats.smoothedInterval : 0);
  ImGui::Text("draw calls %d (%d of them into the shadow map)", stats.drawCalls, shadowMapDraws);
  ImGui::Text("park triangles %ld (%ld of them into the shadow map)", triangles,
              shadowMapTriangles);
  ImGui::Text("renderers %d (%d culled), contact shadows %zu", frame.renderers, frame.culled,
              frame.shadows.size());
  ImGui::Text("UI graphics %d, UI scale %.2f", uiGraphics, surface.SafeUiScale());
  ImGui::Text("visitors %d in the park", crowd ? crowd->VisitorsInPark() : 0);
  ImGui::Text("%dx%d px", static_cast<int>(surface.drawableSize.x),
              static_cast<int>(surface.drawableSize.y));
  ImGui::End();
}

// One line across the top while the park's progress is not reaching the disk.
void DrawSaveNotice(const std::string& notice) {
  if (notice.empty()) return;
  const ImGuiIO& io = ImGui::GetIO();
  const float height = ImGui::GetTextLineHeightWithSpacing() + 8;
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  draw->AddRectFilled({0, 0}, {io.DisplaySize.x, height}, IM_COL32(150, 20, 20, 220));
  draw->AddText({8, 4}, IM_COL32(255, 255, 255, 255), notice.c_str());
}

int CountImGuiDrawCalls(const ImDrawData* data) {
  int n = 0;
  if (!data) return 0;
  for (int i = 0; i < data->CmdListsCount; ++i) n += data->CmdLists[i]->CmdBuffer.Size;
  return n;
}

}  // namespace

int RunDesktop(const DesktopOptions& options) {
  std::filesystem::path dataFolder;
  try {
    dataFolder = engine::ResolveDataFolder(options.dataDir);
  } catch (const std::exception& e) {
    std::cerr << "fairground: " << e.what() << "\n";
    return 1;
  }
  std::optional<DesktopScript> script;
  if (options.script) {
    const std::optional<std::string> text = engine::ReadWholeFile(*options.script);
    if (!text) {
      std::cerr << "fairground: cannot read the script " << *options.script << "\n";
      return 2;
    }
    auto parsed = DesktopScript::Parse(*text);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
      std::cerr << "fairground: " << options.script->string() << " " << *error << "\n";
      return 2;
    }
    script.emplace(std::get<DesktopScript>(std::move(parsed)));
  }
  engine::Log::SetFile(dataFolder / "fairground.log");
  struct LogFileCloser {
    ~LogFileCloser() { engine::Log::SetFile({}); }
  } closeLogAtExit;

  SetSdlHints();
  SdlWindow sdl;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "fairground: cannot start SDL video: " << SDL_GetError() << "\n";
    return 1;
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    engine::Log::Info(std::string("input: no gamepad support (") + SDL_GetError() + ")");

  // GL 3.3 core, or with --gles the OpenGL ES 3.0 a phone gives; the renderer uses only what
  // both have.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  sdl.window = SDL_CreateWindow(
      "Fairground", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!sdl.window) {
    std::cerr << "fairground: cannot open a window: " << SDL_GetError() << "\n";
    return 1;
  }
  sdl.context = SDL_GL_CreateContext(sdl.window);
  if (!sdl.context) {
    std::cerr << "fairground: no " << (options.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core")
              << " context: " << SDL_GetError() << "\n";
    return 1;
  }
  SDL_GL_MakeCurrent(sdl.window, sdl.context);
  int depthBits = 0;
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits);
  // ES contexts name themselves ("OpenGL ES 3.2 Mesa ..."), core ones only give the number.
  std::string glName = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (glName.rfind("OpenGL", 0) != 0) glName.insert(0, "OpenGL ");
  engine::Log::Info("display: " + glName + ", " + std::to_string(depthBits) + "-bit depth");
  // Play at the display's rate; unattended runs go as fast as they can. Without vsync a played
  // game still keeps to the display's rate instead of spinning a core.
  const bool vsync = !options.unattended() && SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync) SDL_GL_SetSwapInterval(0);
  std::optional<FramePacer> pacer;
  if (!vsync && !options.unattended()) pacer.emplace(DisplayRefreshRate(sdl.window));

  ImGuiSession imgui;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of ImGui's is saved next to the player's files
  io.LogFilename = nullptr;
  AddFont(kOverlayFont, kOverlayFontPixels);
  ImFont* hudFont = AddFont(kHudFont, kHudFontPixels);
  // The HUD's discs, cards and text outlines, baked into the font atlas before it is uploaded.
  const UiAtlas uiAtlas(*io.Fonts, hudFont);
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 8;
  imgui.sdl = ImGui_ImplSDL2_InitForOpenGL(sdl.window, sdl.context);
  const auto* glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  imgui.gl = ImGui_ImplOpenGL3_Init(ImGuiGlslVersion(DialectOfVersion(glVersion ? glVersion : "")));

  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<EffectsPass> effects;
  try {
    renderer = std::make_unique<GlRenderer>();
    effects = std::make_unique<EffectsPass>();
  } catch (const std::exception& e) {
    std::cerr << "fairground: " << e.what() << "\n";
    return 1;
  }

  // The pads outlive the engine: the haptics service inside it rumbles them.
  Gamepads pads;
  pads.OpenAll();

  // The desktop's services: SDL sound and rumble, links through the desktop's browser.
  GameHostOptions hostOptions;
  hostOptions.dataFolder = dataFolder;
  // Unattended runs are repeatable; a played game gets a fresh park each time.
  if (!options.unattended()) hostOptions.seed = std::random_device{}();
  hostOptions.haptics = std::make_unique<SdlHaptics>(pads);
  hostOptions.urls = std::make_unique<XdgUrlOpener>();
  hostOptions.audio = SdlAudioOutput::Open();
  hostOptions.houseAdsUrl = options.houseAds;
  hostOptions.assetSource = options.assets;
  std::unique_ptr<GameHost> host;
  try {
    host = std::make_unique<GameHost>(std::move(hostOptions));
  } catch (const std::exception& e) {
    std::cerr << "fairground: " << e.what() << "\n";
    return 1;
  }
  engine::Engine* engine = &host->engine();
  if (!host->LoadScene(options.scene)) {
    std::cerr << "fairground: there is no scene '" << options.scene << "'\n";
    return 1;
  }
  AddSyntheticPark(*engine, options.synthetic);

  DesktopInput input(*engine, pads);
  SceneBatcher batcher;
  FrameBatches frame;
  EffectBatcher effectBatcher;
  EffectBatches effectFrame;
  PictureTextures pictures;
  UiPainter painter(hudFont, &pictures);
  LightSetup light;
  ShadowFitSettings shadowSettings;
  shadowSettings.resolution = renderer->shadowResolution();
  ShadowFit heldShadow;  // the map's box of the frame before: kept while the view stays inside
  Surface surface;
  // Minimised, out of focus or sent away by the phone, the app is in the background: the park is
  // saved and paused, and the ad manager hears of it.
  EventPump pump(*host);
  // The HUD's size: the canvases lay themselves out and catch touches at it, the painter draws it.
  auto setUiScale = [&](float scale) {
    surface.uiScale = scale;
    engine->GetSystem<engine::UiRegistry>().SetUiScale(surface.SafeUiScale());
  };
  setUiScale(options.uiScale);
  FrameStats stats;
  int uiTriangles = 0;  // the HUD's (ImGui's) triangles in the last frame, for --stats
  bool showStats = false, running = true;
  int exitCode = 0;
  const engine::Scene* scene = engine->activeScene();
  Uint64 last = SDL_GetPerformanceCounter();
  const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;

  const char* renderOff = std::getenv("FAIRGROUND_RENDER_OFF");
  const RenderParts parts = RenderPartsLeftOn(renderOff ? renderOff : "");
  bool openHouseAd = options.openHouseAd;
  Showcase showcase(options.fullPark, options.gotoObject);
  for (int frameIndex = 0; running; ++frameIndex) {
    // In the background the pump sleeps until the app is back: nothing is stepped or drawn.
    const bool cameBack = pump.Pump([&](const SDL_Event& e) {
      ImGui_ImplSDL2_ProcessEvent(&e);
      if (e.type == SDL_QUIT ||
          (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
        running = false;
      } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        const SDL_Keycode k = e.key.keysym.sym;
        const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        if (k == SDLK_ESCAPE) {
          // The park's quit menu (again: closes it); on the main menu, back from the options
          // or quit.
          PressBack(*engine);
          input.CancelPresses();  // a held joystick lets go under the menu
        } else if (k == SDLK_F3)
          showStats = !showStats;
        else if (ctrl && (k == SDLK_EQUALS || k == SDLK_PLUS || k == SDLK_KP_PLUS))
          setUiScale(std::min(kMaxUiScale, surface.uiScale * kUiScaleStep));
        else if (ctrl && (k == SDLK_MINUS || k == SDLK_KP_MINUS))
          setUiScale(std::max(kMinUiScale, surface.uiScale / kUiScaleStep));
        else if (ctrl && k == SDLK_0)
          setUiScale(1);
      }
      input.HandleEvent(e, surface, io.WantCaptureMouse);
    });
    if (!running) break;
    if (cameBack) last = SDL_GetPerformanceCounter();  // the time away is not one long frame

    const Uint64 start = SDL_GetPerformanceCounter();
    const double intervalMs = static_cast<double>(start - last) / ticksPerMs;
    last = start;

    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(sdl.window, &w, &h);
    SDL_GL_GetDrawableSize(sdl.window, &dw, &dh);
    surface.windowSize = {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
    surface.drawableSize = {static_cast<float>(std::max(dw, 1)),
                            static_cast<float>(std::max(dh, 1))};
    auto& registry = engine->GetSystem<engine::RenderRegistry>();
    for (engine::Camera* c : registry.cameras()) c->SetViewport(std::max(dw, 1), std::max(dh, 1));

    if (script) script->Advance(*engine, engine->clock().time());
    input.UpdateAxes(false);
    // The engine caps a long frame (a drag of the window) at a third of a second itself.
    engine->Step(options.unattended() ? kUnattendedFrameSeconds : intervalMs / 1000.0);
    stats.engineMs.push_back(static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerMs);
    if (engine->quitRequested()) break;  // the game quit on its own; OnApplicationQuit has run
    for (const DesktopOptions::Press& press : options.presses)
      if (press.frame == frameIndex) {
        engine::GameObject* button = engine->FindIncludingInactive(press.button);
        if (!button || !engine::PointerRouter::ClickButton(*button))
          engine::Log::Warning(std::string("--press: '").append(press.button).append(
              "' cannot be pressed now"));
      }
    showcase.AfterFrame(*engine);
    if (openHouseAd) {
      HouseAdServerData* houseAds = HouseAdServerData::Instance();
      if (houseAds && houseAds->isLoaded) {
        houseAds->ShowInHouseAd();
        openHouseAd = false;
      }
    }
    pictures.Prune();
    if (engine->activeScene() != scene) {
      scene = engine->activeScene();
      input.CancelPresses();
    }
    // An unattended run steps the frames before --draw-from without drawing them.
    if (frameIndex + 1 < options.drawFrom) continue;
    registry.PrepareDraw();

    for (engine::Camera* c : registry.cameras()) c->SetViewport(std::max(dw, 1), std::max(dh, 1));
    engine::Camera* camera = engine::Camera::main();
    if (!camera && !registry.cameras().empty()) camera = registry.cameras().front();
    if (camera) {
      const ViewVolume view = ViewVolume::Of(*camera);
      const ShadowFit shadow = renderer->hasShadowMap() && parts.shadows
                                   ? FitShadowMap(view, light, shadowSettings, &heldShadow)
                                   : ShadowFit{};
      heldShadow = shadow;
      batcher.Build(registry.renderers(), view, light, frame, shadow.valid ? &shadow : nullptr);
      renderer->Draw(frame, ViewProjection(*camera), view.position, light, shadow,
                     camera->backgroundColor, dw, dh);
      // Outlines, glows and particles over the finished park.
      effectBatcher.Build(registry.renderers(), registry.particleEffects(),
                          ViewVolume::Of(*camera), effectFrame);
      const WorldPose eye = PoseOf(camera->transform());
      if (parts.effects)
        effects->Draw(effectFrame, *renderer, ViewProjection(*camera), eye.position, eye.rotation);
    } else {
      frame = FrameBatches{};
      renderer->Clear({0.53f, 0.75f, 0.92f, 1}, dw, dh);
    }

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    painter.SetPlacedWorldCanvases(camera ? PlaceCostLabels(*camera)
                                          : std::vector<engine::PlacedWorldCanvas>{});
    painter.Paint(*engine, camera, surface, *ImGui::GetBackgroundDrawList());
    if (showStats)
      DrawStatsOverlay(stats, frame, renderer->shadowDrawCalls(),
                       renderer->triangles() + effects->triangles(), renderer->shadowTriangles(),
                       painter.graphicsDrawn(), surface);
    DrawSaveNotice(engine->saveStatus().notice());
    ImGui::Render();
    if (parts.ui) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    const int drawCalls =
        renderer->drawCalls() + effects->drawCalls() + CountImGuiDrawCalls(ImGui::GetDrawData());
    uiTriangles = ImGui::GetDrawData() ? ImGui::GetDrawData()->TotalIdxCount / 3 : 0;

    if (options.stats) glFinish();  // count the GPU's share too (llvmpipe draws on the CPU)
    stats.Add(static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerMs, drawCalls,
              intervalMs);

    if (options.unattended() && frameIndex + 1 >= options.frames) {
      if (options.screenshot && !SaveFramebufferPng(*options.screenshot, dw, dh)) exitCode = 3;
      running = false;
    }
    SDL_GL_SwapWindow(sdl.window);
    if (pacer) {
      const auto seconds = [&](Uint64 t) { return static_cast<double>(t) / ticksPerMs / 1000; };
      SDL_Delay(static_cast<Uint32>(
          pacer->SleepMs(seconds(start), seconds(SDL_GetPerformanceCounter()))));
    }
  }

  host->Quit();
  if (options.stats)
    std::cout << "{\"frames\": " << stats.workMs.size()
              << ", \"median_ms\": " << FrameStats::Percentile(stats.workMs, 0.5)
              << ", \"p95_ms\": " << FrameStats::Percentile(stats.workMs, 0.95)
              << ", \"engine_median_ms\": " << FrameStats::Percentile(stats.engineMs, 0.5)
              << ", \"max_draw_calls\": " << stats.maxDrawCalls
              << ", \"ui_triangles\": " << uiTriangles
              << ", \"renderers\": " << frame.renderers << ", \"culled\": " << frame.culled
              << ", \"shadows\": " << frame.shadows.size()
              << ", \"shadow_map_draw_calls\": " << renderer->shadowDrawCalls()
              << ", \"triangles\": " << renderer->triangles() + effects->triangles()
              << ", \"shadow_map_triangles\": " << renderer->shadowTriangles()
              << ", \"visitors\": "
              << (fairground::CrowdManager::Instance()
                      ? fairground::CrowdManager::Instance()->VisitorsInPark()
                      : 0)
              << ", \"size\": \""
              << surface.drawableSize.x << "x" << surface.drawableSize.y << "\"}\n";
  host.reset();
  pictures.Clear();
  effects.reset();  // while the context is still current
  renderer.reset();
  return exitCode;
}

}  // namespace fairground::desktop
