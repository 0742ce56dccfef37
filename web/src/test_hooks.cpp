// The state hook of the test page (linked into page-test/ only): what a child would see,
// as JSON, for the Playwright test to find the buttons and pieces it touches and to check
// what happened. Positions are CSS pixels from the canvas's top left corner.
#include <SDL_mixer.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/GameState.h"
#include "play/LevelScene1.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "toolkit/core/director.h"
#include "toolkit/core/label.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/node.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/sprite.h"
#include "toolkit/sdl/sdl_audio.h"
#include "web/src/web_runner.h"

namespace {

// What the mixer has handed to the speakers since the hook was installed: the browser pulls
// sound only once its audio context runs, which it allows after the first tap. Levels are in
// 16-bit steps (full scale 32768).
struct MixedSound {
  // Set once the callback is registered and never cleared, so the counts below run on for the life
  // of the page.
  bool installed = false;
  long frames = 0;
  // Counted in whole buffers: one sample above the threshold makes all of that buffer's frames
  // audible.
  long audibleFrames = 0;
  // The loudest level so far; it never falls back, so a quiet stretch has to be judged by
  // audibleFrames instead.
  int peak = 0;
};
MixedSound mixed;

// Reading the stream as interleaved float pairs holds only because installMixHook registers this
// for no other format than 32-bit float stereo.
void onMixed(void*, Uint8* stream, int length) {
  const auto* samples = reinterpret_cast<const float*>(stream);
  const int count = length / int(sizeof(float));
  int peak = 0;
  // The sign is dropped before scaling, so a sample of -0.5 counts as 16384.
  for (int i = 0; i < count; ++i)
    peak = std::max(peak, int(std::lround(std::fabs(samples[i]) * 32768)));
  // A buffer of 4096 bytes holds 1024 floats, which is 512 frames.
  const long frames = count / 2;  // stereo
  mixed.frames += frames;
  // 64 steps is about 0.2% of full scale, so near silence is not taken for sound.
  if (peak > 64) mixed.audibleFrames += frames;
  mixed.peak = std::max(mixed.peak, peak);
}

// Runs on every state request and gives up quietly while the mixer is not open or has another
// format, so a later request can still succeed. The state's "hooked" member tells which case
// holds.
void installMixHook() {
  if (mixed.installed) return;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // Mix_QuerySpec returns 0 while no audio device is open.
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_F32SYS || channels != 2)
    return;
  Mix_SetPostMix(onMixed, nullptr);
  mixed.installed = true;
}

class Json {
 public:
  // The value goes in as it stands, so it must already be valid JSON, such as a nested object, an
  // array or null. The key is not escaped either; str is the way in for free text.
  Json& raw(const std::string& key, const std::string& value) {
    sep();
    out_ += '"' + key + "\":" + value;
    return *this;
  }
  // Whole numbers get decimals too: 3 is written as 3.000, which a JSON parser reads as 3.
  Json& num(const std::string& key, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return raw(key, text);
  }
  Json& flag(const std::string& key, bool value) { return raw(key, value ? "true" : "false"); }
  Json& str(const std::string& key, const std::string& value) { return raw(key, quote(value)); }
  // The braces are added here and not kept in out_, so an object without members comes out as {}.
  std::string done() const { return "{" + out_ + "}"; }

  // Quotes and backslashes are escaped and control characters dropped, so a two-line label arrives
  // as one line.
  static std::string quote(const std::string& text) {
    std::string q = "\"";
    for (char c : text) {
      if (c == '"' || c == '\\') q += '\\';
      // Without the cast, the bytes of a UTF-8 character would be negative where char is signed,
      // and would be dropped as control characters.
      if (static_cast<unsigned char>(c) >= 0x20) q += c;
    }
    return q + '"';
  }

 private:
  void sep() {
    if (!out_.empty()) out_ += ',';
  }
  std::string out_;
};

// World design points (origin bottom left) to CSS pixels on the canvas (origin top left).
struct CssMapping {
  // These defaults stand only when the director reports no visible height.
  double perPoint = 1;
  double visibleHeight = 1024;
  std::string point(tk::Vec2 world) const {
    return Json()
        .num("x", world.x * perPoint)
        .num("y", (visibleHeight - world.y) * perPoint)
        .done();
  }
};

// The height alone gives the scale, used for both axes. With 1024 points shown on a canvas 512 CSS
// pixels high, perPoint is 0.5, and a point at y 256 lands at (1024 - 256) * 0.5 = 384 from the
// top.
CssMapping cssMapping(const tk::Director& director) {
  CssMapping m;
  const tk::Size visible = director.visibleSize();
  double w = 0, h = 0;
  emscripten_get_element_css_size("#canvas", &w, &h);
  if (visible.height > 0) {
    m.visibleHeight = visible.height;
    m.perPoint = h / visible.height;
  }
  return m;
}

// A node's position is in its parent's space, so the parent converts it; a node without a parent
// is taken to be in world points already.
tk::Vec2 worldCentre(const tk::Node* node) {
  const tk::Node* parent = node->parent();
  return parent ? parent->convertToWorldSpace(node->position()) : node->position();
}

// A missing node becomes a JSON null, so its key is still present for the reader.
std::string nodeInfo(const tk::Node* node, const CssMapping& css) {
  if (!node) return "null";
  return Json().raw("at", css.point(worldCentre(node))).flag("visible", node->isVisible()).done();
}

// Takes the first child that is a Layer; other children are passed over.
tk::Layer* layerOf(tk::Scene* scene) {
  if (!scene) return nullptr;
  for (const auto& child : scene->children()) {
    if (auto* layer = dynamic_cast<tk::Layer*>(child.get())) return layer;
  }
  return nullptr;
}

// A null layer fails each cast and so ends as "none".
std::string sceneName(tk::Layer* layer) {
  if (dynamic_cast<HelloWorld*>(layer)) return "title";
  if (dynamic_cast<LevelScreen*>(layer)) return "levels";
  if (dynamic_cast<LevelScene1*>(layer)) return "play";
  return "none";
}

std::string titleInfo(const HelloWorld& title, const CssMapping& css) {
  return Json().raw("play", nodeInfo(title.playButton, css)).done();
}

// Each of the LEVEL_COUNT thumbnails must exist, as they are read without the null check that
// nodeInfo makes.
std::string levelsInfo(const LevelScreen& levels, const CssMapping& css) {
  std::string thumbs = "[";
  for (int i = 0; i < LEVEL_COUNT; ++i) {
    if (i) thumbs += ',';
    const tk::Sprite* thumbnail = levels.levelThumbnails[i];
    thumbs += Json()
                  .raw("at", css.point(worldCentre(thumbnail)))
                  .flag("visible", thumbnail->isVisible())
                  .num("scale", thumbnail->scaleX())
                  .done();
  }
  thumbs += ']';
  return Json().num("page", levels.pageNumber).raw("thumbnails", thumbs).done();
}

// Pieces are numbered from 1 in "n", while the arrays count from 0: the entry with n 1 comes from
// index 0. Tray positions are multiplied by the screen scale before they are mapped like world
// points.
std::string playInfo(const LevelScene1& play, const CssMapping& css) {
  std::string pieces = "[";
  for (int i = 0; i < 9; ++i) {
    if (i) pieces += ',';
    pieces +=
        Json()
            .num("n", i + 1)
            .raw("small", nodeInfo(play.smallParts[i], css))
            .raw("big", nodeInfo(play.bigParts[i], css))
            .raw("target", nodeInfo(play.targetDots[i], css))
            .raw("tray",
                 css.point({play.trayX[i] * play.screenScaleX, play.trayY[i] * play.screenScaleY}))
            .flag("placed", play.placed[i])
            .done();
  }
  pieces += ']';
  Json popup;
  // The popup's title sprite decides whether a popup is reported at all; its image file name tells
  // which one it is. Either button may be null.
  if (play.popupTitle) {
    popup.str("title", play.popupTitle->fileName())
        .raw("button", nodeInfo(play.popupButton, css))
        .raw("secondButton", nodeInfo(play.popupSecondButton, css));
  }
  return Json()
      .num("level", IMG_CHANGE)
      .num("timeLeft", play.timeLeft)
      .str("clock", play.timeLabel ? play.timeLabel->string() : "")
      .num("selectedPiece", play.selectedPiece)
      .flag("boardInputPaused", play.eventListenersPaused())
      .raw("pieces", pieces)
      .raw("home", nodeInfo(play.homeButton, css))
      .raw("popup", play.popupTitle ? popup.done() : "null")
      .done();
}

std::string stateJson() {
  // Comes before the director check, so sound can be counted even when the reply is still {}.
  installMixHook();
  const tk::Director* running = tk::sdl::pageDirector();
  if (!running) return "{}";
  const tk::Director& director = *running;
  const CssMapping css = cssMapping(director);
  tk::Layer* layer = layerOf(director.runningScene());
  const std::string name = sceneName(layer);
  const tk::sdl::WebLoopStats stats = tk::sdl::webLoopStats();
  const tk::sdl::AudioSnapshot sound = tk::sdl::audioSnapshot();
  Json state;
  // A scene that is only queued as the next one counts as a transition too, so the test does not
  // act on a scene about to be replaced.
  state.str("scene", name)
      .flag("transition", director.isInTransition() || director.nextScene() != nullptr)
      .flag("animating", director.isAnimating())
      .flag("gamePaused", director.isPaused())
      .flag("background", stats.inBackground)
      .num("frames", double(stats.frames))
      .num("framesShown", double(stats.framesShown))
      .num("framesDrawnInParts", double(stats.framesDrawnInParts))
      .num("gameSeconds", stats.gameSeconds)
      .num("music", MUSIC)
      .raw("visible", Json()
                          .num("w", director.visibleSize().width)
                          .num("h", director.visibleSize().height)
                          .done())
      .raw("audio", Json()
                        .flag("hooked", mixed.installed)
                        .flag("musicPlaying", sound.musicPlaying)
                        .flag("musicPaused", sound.musicPaused)
                        .num("mixedFrames", double(mixed.frames))
                        .num("audibleFrames", double(mixed.audibleFrames))
                        .num("peak", mixed.peak)
                        .num("limiterFrames", double(sound.limiter.frames))
                        .done());
  // The details go under the same key as the scene's name, and a layer of no known type adds none.
  if (auto* title = dynamic_cast<HelloWorld*>(layer)) state.raw("title", titleInfo(*title, css));
  if (auto* levels = dynamic_cast<LevelScreen*>(layer))
    state.raw("levels", levelsInfo(*levels, css));
  if (auto* play = dynamic_cast<LevelScene1*>(layer)) state.raw("play", playInfo(*play, css));
  return state.done();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* ninepiece_test_state() {
  // Static, so the returned pointer outlives the call; the next call overwrites the text, so the
  // caller has to copy it first.
  static std::string json;
  json = stateJson();
  return json.c_str();
}

// Holds the game loop (every timer and action) still, or lets it go on: the picture then stays
// the same from frame to frame.
EMSCRIPTEN_KEEPALIVE void ninepiece_test_hold(int hold) {
  tk::Director* director = tk::sdl::pageDirector();
  if (!director) return;
  if (hold)
    director->pause();
  else
    director->resume();
}

// The next frame is drawn whole, however little changed.
EMSCRIPTEN_KEEPALIVE void ninepiece_test_repaint_whole() { tk::sdl::repaintWholeNextFrame(); }

}  // extern "C"
