#include "toolkit/core/texture_cache.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "toolkit/core/files.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <sched.h>
#endif

namespace tk {

// Texture memory that decodeAhead fills in one frame for the scenes' images; a large one is
// copied over several frames. A level's images (about 4.3 MB) are then ready in nine frames,
// well inside the fade out of the scene before.
constexpr std::size_t kTextureBytesPerFrame = 512 << 10;
// The same for prefetched images, in frames that make none for the scenes; a large one is
// copied over several frames.
constexpr std::size_t kPrefetchBytesPerFrame = 256 << 10;
// Decoded pixels a prefetch lets wait to become textures: it starts no decode beyond them (one
// at least runs), so that its images pass through memory a few at a time, not all at once.
constexpr std::size_t kPrefetchPixelsInFlight = 1 << 20;
// Frames a prefetch waits before it starts: a scene asks for one while it is built, and the
// fade into it (half a second) is better left to the scene's own images.
constexpr int kPrefetchDelayFrames = 36;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A browser page has no threads: the decode jobs run on the frame loop, as many each frame as
// fit in this time (one at least), so that a scene's images are spread over the frames of its
// fade in place of all landing in one.
constexpr bool kWorkerThreads = false;
constexpr std::chrono::milliseconds kDecodeTimePerFrame{4};
#else
constexpr bool kWorkerThreads = true;
constexpr std::chrono::milliseconds kDecodeTimePerFrame{0};
#endif

// The renderer that the images of one cache generation decode through; forgotten when the
// cache moves to another renderer, so that a texture kept past that never reaches a dead one.
struct DecodeLink {
  Renderer* renderer = nullptr;
  DecodePool* pool = nullptr;          // the cache's workers, while the cache is there
  AssetFolder* assets = nullptr;       // where the cache's files are, while the cache is there
  std::chrono::nanoseconds waited{0};  // by the drawing thread, for decodes not yet done
};

// Called by a worker when the last queued job is done. The decoders allocate an image's
// pixels in their own threads' heaps (everything under the mmap threshold below: a level
// selection's thumbnail is just under it), and glibc gives a thread's heap back to the system
// only from its top, so the pixels of a prefetch freed since would stay resident.
static void giveBackFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

// A few worker threads that decode image files in the order they were asked for; without
// threads, the frame loop runs the jobs itself (work, await).
class DecodePool {
 public:
  ~DecodePool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();  // the queue is emptied first
  }

  // Runs `work` on a worker; its result comes through the future.
  template <class Work>
  auto submit(Work work) -> std::future<decltype(work())> {
    // std::function wants a callable it can copy, which a packaged task is not.
    auto job = std::make_shared<std::packaged_task<decltype(work())()>>(std::move(work));
    auto result = job->get_future();
    enqueue([job] { (*job)(); });
    return result;
  }

  // Frees decoded pixels on a worker thread.
  void discard(std::unique_ptr<DecodedImage> image) {
    // The one reference moves into the job: one left here could be the last if a worker ran
    // the job before this returns.
    enqueue([held = std::shared_ptr<DecodedImage>(std::move(image))]() mutable { held.reset(); });
  }

  // What each worker thread started from now on runs first and last (the backend's, or nothing).
  void setThreadHooks(Renderer::DecodeThreadHooks hooks) {
    std::lock_guard lock(mutex_);
    threadHooks_ = hooks;
  }

  // Without threads: runs the queued jobs on the caller for about `budget`, one at least.
  void work(std::chrono::nanoseconds budget) {
    if (kWorkerThreads) return;
    const auto until = std::chrono::steady_clock::now() + budget;
    while (runOne() && std::chrono::steady_clock::now() < until) {}
  }

  // Returns once `result` is ready; without threads, runs the queued jobs until it is.
  template <class T>
  void await(const std::future<T>& result) {
    while (!kWorkerThreads &&
           result.wait_for(std::chrono::seconds(0)) != std::future_status::ready && runOne()) {}
    result.wait();
  }

  // Returns once no job is queued or running.
  void drain() {
    while (!kWorkerThreads && runOne()) {}
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
  }

 private:
  void enqueue(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
      if (kWorkerThreads && threads_.size() < maxThreads() &&
          threads_.size() < jobs_.size() + busy_)
        threads_.emplace_back([this, hooks = threadHooks_] {
          if (hooks.start) hooks.start();
          run();
          if (hooks.end) hooks.end();
        });
    }
    wake_.notify_one();
  }

  // Leaves a core to the frame loop; a phone has four to eight.
  static std::size_t maxThreads() { return std::clamp<std::size_t>(usableCores(), 2, 5) - 1; }

  // The cores this process may run on: its affinity mask, which a container's cpuset or
  // taskset can make far fewer than the machine's.
  static std::size_t usableCores() {
#ifdef __linux__
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::size_t(CPU_COUNT(&cores));
#endif
    return std::thread::hardware_concurrency();
  }

  // Runs the first queued job on the caller; false when none is queued.
  bool runOne() {
    std::function<void()> job;
    {
      std::lock_guard lock(mutex_);
      if (jobs_.empty()) return false;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
    return true;
  }

  void run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        ++busy_;
      }
      job();
      bool idle = false;
      {
        std::lock_guard lock(mutex_);
        --busy_;
        idle = jobs_.empty() && busy_ == 0;
        if (idle) idle_.notify_all();
      }
      if (idle) giveBackFreedMemory();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t busy_ = 0;
  bool stop_ = false;
  Renderer::DecodeThreadHooks threadHooks_;
};

// An image whose size came from its file header; its pixels become a texture later.
class DeferredTexture : public Texture {
 public:
  DeferredTexture(std::string name, std::string path, Size size, std::shared_ptr<DecodeLink> link)
      : name_(std::move(name)), path_(std::move(path)), size_(size), link_(std::move(link)) {}
  ~DeferredTexture() override {
    upload_.reset();  // it reads the pixels
    discard(std::move(pixels_));
  }

  Size size() const override { return size_; }
  std::size_t byteSize() const override { return texture_ ? texture_->byteSize() : 0; }
  Texture* drawable() override {
    finish(true);
    return texture_.get();
  }

  const std::string& name() const { return name_; }
  bool started() const { return done_ || made_ || upload_ || decode_.valid(); }
  // The decode's outcome is taken: a texture, or nothing for a failed decode.
  bool made() const { return made_; }
  bool done() const { return done_; }
  // Decoded pixels (or pixels being decoded) not yet made into a texture.
  std::size_t pixelBytes() const { return texture_ ? 0 : heldBytes(); }
  // Bytes held: the texture, or pixels decoded (or being decoded) and not yet made into one.
  std::size_t heldBytes() const {
    if (texture_) return texture_->byteSize();
    if (made_ || done_ || (!upload_ && !decode_.valid())) return 0;
    return static_cast<std::size_t>(size_.width) * static_cast<std::size_t>(size_.height) * 4;
  }
  void waitForDecode() const {
    if (decode_.valid() && link_->pool) link_->pool->await(decode_);
  }

  void start(DecodePool& pool) {
    if (started() || !link_->renderer) return;
    Renderer* renderer = link_->renderer;
    decode_ = pool.submit([renderer, path = path_] { return renderer->decodeImage(path); });
  }

  // Makes the texture once the decode has finished, before anything asks for the image,
  // copying at most about `maxBytes` of its pixels now (a large image takes several calls);
  // a failed decode is only reported by finish. Returns the bytes copied.
  std::size_t makeAhead(std::size_t maxBytes) {
    if (done_ || made_) return 0;
    if (!upload_) {
      if (!decode_.valid() ||
          decode_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return 0;
      pixels_ = decode_.get();
      if (!pixels_ || !link_->renderer) {
        make(std::move(pixels_));
        return 0;
      }
      upload_ = link_->renderer->uploadImage(*pixels_);
    }
    if (!link_->renderer) {
      finishUpload();
      return 0;
    }
    const std::size_t copied = upload_->copy(maxBytes);
    if (upload_->done()) finishUpload();
    return copied;
  }

  // Makes the texture once the decode has finished. With `wait`, waits for a running decode,
  // or decodes right here one that never started.
  void finish(bool wait) {
    if (done_) return;
    if (upload_) finishUpload();
    if (!made_) {
      const bool ready =
          decode_.valid() && decode_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
      if (!wait && !ready) return;
      const auto waitStart = std::chrono::steady_clock::now();
      std::unique_ptr<DecodedImage> image;
      if (decode_.valid()) {
        waitForDecode();
        image = decode_.get();
      } else if (link_->renderer) {
        image = link_->renderer->decodeImage(path_);
      }
      if (!ready) link_->waited += std::chrono::steady_clock::now() - waitStart;
      make(std::move(image));
    }
    done_ = true;
    if (!texture_ && madeWithRenderer_ && link_->assets)
      link_->assets->reportBad(name_, "image could not be decoded");
  }

 private:
  std::string name_;
  std::string path_;
  Size size_;
  std::shared_ptr<DecodeLink> link_;
  std::future<std::unique_ptr<DecodedImage>> decode_;
  std::unique_ptr<DecodedImage> pixels_;   // decoded, while upload_ copies them
  std::unique_ptr<TextureUpload> upload_;  // into the texture, a few rows at a time
  std::shared_ptr<Texture> texture_;
  bool made_ = false;              // the decode's outcome is taken (texture_ may be null)
  bool madeWithRenderer_ = false;  // and there was a renderer to make it
  bool done_ = false;              // and, with a failure reported, the image is drawable

  void make(std::unique_ptr<DecodedImage> image) {
    made_ = true;
    Renderer* renderer = link_->renderer;
    if (renderer) {
      madeWithRenderer_ = true;
      if (image) texture_ = renderer->textureFromImage(*image);
    }
    discard(std::move(image));
  }

  // The rest of the copy at once; with the renderer gone, the copy is dropped.
  void finishUpload() {
    made_ = true;
    if (link_->renderer) {
      madeWithRenderer_ = true;
      texture_ = upload_->finish();
    }
    upload_.reset();
    discard(std::move(pixels_));
  }

  // Giving a large buffer back to the system can cost the frame thread a millisecond; the
  // workers free decoded pixels instead, while the cache is there to own them.
  void discard(std::unique_ptr<DecodedImage> image) {
    if (image && link_->pool) link_->pool->discard(std::move(image));
  }
};

TextureCache::TextureCache(AssetFolder& assets)
    : assets_(assets),
      link_(std::make_shared<DecodeLink>()),
      pool_(std::make_unique<DecodePool>()) {
  link_->pool = pool_.get();
  link_->assets = &assets_;
#ifdef __GLIBC__
  // Decoded images are freed on another thread than the one that made them, and in another
  // order. glibc's sliding mmap threshold would keep such large buffers in its heaps, and the
  // resident size would creep up over a long session; a fixed one gives them straight back.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

TextureCache::~TextureCache() {
  pool_->drain();
  link_->pool = nullptr;  // images kept past the cache free their own pixels
  link_->assets = nullptr;
}

void TextureCache::setRenderer(Renderer* renderer) {
  if (renderer == renderer_) return;
  pool_->drain();
  link_->renderer = nullptr;
  link_->pool = nullptr;
  waitedBefore_ += link_->waited;
  link_ = std::make_shared<DecodeLink>();
  link_->renderer = renderer;
  link_->pool = pool_.get();
  link_->assets = &assets_;
  renderer_ = renderer;
  pool_->setThreadHooks(renderer ? renderer->decodeThreadHooks() : Renderer::DecodeThreadHooks{});
  // What was prefetched belongs to the previous renderer, and so do the sizes it read.
  prefetchQueue_.clear();
  prefetchUnstarted_.clear();
  prefetched_.clear();
  headerSizes_.clear();
  headerReads_.clear();
}

std::optional<Size> TextureCache::headerSize(const std::string& path) {
  if (auto it = headerSizes_.find(path); it != headerSizes_.end()) return it->second;
  std::optional<Size> size;
  if (auto read = headerReads_.find(path); read != headerReads_.end()) {
    pool_->await(read->second);
    size = read->second.get();  // the prefetch's read, begun on a worker
    headerReads_.erase(read);
  } else {
    size = renderer_->imageSize(path);
  }
  if (size) headerSizes_[path] = *size;
  return size;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) {
    // A prefetched image whose decode has not started yet is decoded with the scene's own.
    if (auto deferred = std::dynamic_pointer_cast<DeferredTexture>(it->second);
        deferred && !deferred->started())
      waiting_.push_back(deferred);
    return it->second;
  }
  if (failed_.count(name) || !renderer_) return nullptr;
  const std::string path = assets_.path(name);
  if (std::optional<Size> size = headerSize(path)) {
    auto deferred = std::make_shared<DeferredTexture>(name, path, *size, link_);
    textures_[name] = deferred;
    waiting_.push_back(deferred);
    return deferred;
  }
  std::shared_ptr<Texture> texture = renderer_->loadImage(path);
  if (!texture) {
    failed_[name] = true;
    assets_.reportBad(name, "image could not be loaded");
    return nullptr;
  }
  textures_[name] = texture;
  return texture;
}

bool TextureCache::heldBeyondCache(const std::shared_ptr<DeferredTexture>& texture) const {
  // Besides `texture` itself, the cache's own entry and the prefetch's may hold it.
  auto cached = textures_.find(texture->name());
  auto fetched = prefetched_.find(texture->name());
  const long cacheHolds = (cached != textures_.end() && cached->second == texture ? 1 : 0) +
                          (fetched != prefetched_.end() && fetched->second == texture ? 1 : 0);
  return texture.use_count() - 1 - cacheHolds > 0;
}

void TextureCache::decodeAhead() {
  // Only images that a sprite or an effect still holds are worth their decode.
  std::erase_if(waiting_, [this](const std::weak_ptr<DeferredTexture>& weak) {
    std::shared_ptr<DeferredTexture> t = weak.lock();
    if (!t || t->started()) return true;
    if (!heldBeyondCache(t)) return false;
    t->start(*pool_);
    running_.push_back(t);
    return true;
  });
  pool_->work(kDecodeTimePerFrame);
  // Finished decodes become textures a frame's share at a time, so that a whole level's worth
  // does not land in one frame; what is still waiting when it is drawn is made then.
  // Prefetched pixels wait until a scene asks for them.
  std::size_t made = 0;
  bool sceneDecodesLeft = false;
  std::erase_if(running_, [&](const std::weak_ptr<DeferredTexture>& weak) {
    std::shared_ptr<DeferredTexture> t = weak.lock();
    if (!t) return true;
    if (!heldBeyondCache(t)) return false;
    if (made >= kTextureBytesPerFrame) {
      sceneDecodesLeft = true;
      return false;
    }
    made += t->makeAhead(kTextureBytesPerFrame - made);
    if (t->made()) t->finish(false);  // which reports a failed decode
    sceneDecodesLeft = sceneDecodesLeft || !t->done();
    return t->done();
  });
  // The prefetch waits until the scenes' own images are textures, so it never delays them;
  // then its decoded images become textures too, a few at a time.
  if (prefetchDelay_ > 0) --prefetchDelay_;
  if (sceneDecodesLeft || prefetchDelay_ > 0) return;
  startPrefetch();
  if (made > 0) return;
  for (const auto& weak : running_) {
    if (made >= kPrefetchBytesPerFrame) break;
    std::shared_ptr<DeferredTexture> t = weak.lock();
    if (t && !heldBeyondCache(t)) made += t->makeAhead(kPrefetchBytesPerFrame - made);
  }
}

void TextureCache::finishDecodes() {
  for (const auto& [path, read] : headerReads_) pool_->await(read);
  std::erase_if(running_, [this](const std::weak_ptr<DeferredTexture>& weak) {
    std::shared_ptr<DeferredTexture> t = weak.lock();
    if (!t) return true;
    if (!heldBeyondCache(t)) {
      t->waitForDecode();
      return false;
    }
    t->finish(true);
    return true;
  });
}

std::size_t TextureCache::decodesRunning() const {
  std::size_t n = 0;
  for (const auto& weak : running_)
    if (auto t = weak.lock(); t && !t->done() && heldBeyondCache(t)) ++n;
  return n;
}

std::chrono::nanoseconds TextureCache::timeWaitedForDecodes() const {
  return waitedBefore_ + link_->waited;
}

void TextureCache::prefetch(const std::vector<std::string>& names) {
  if (!prefetching_) return;
  std::map<std::string, std::shared_ptr<Texture>> kept;
  for (const std::string& name : names) {
    if (auto it = prefetched_.find(name); it != prefetched_.end()) kept.insert(*it);
  }
  std::swap(kept, prefetched_);
  // What only the replaced prefetch held goes now.
  for (auto& [name, texture] : kept) {
    if (prefetched_.count(name)) continue;
    auto cached = textures_.find(name);
    const bool onlyCacheLeft =
        cached != textures_.end() && cached->second == texture && texture.use_count() == 2;
    texture.reset();
    if (onlyCacheLeft) textures_.erase(cached);
  }
  prefetchQueue_.clear();
  prefetchUnstarted_.clear();
  for (const std::string& name : names)
    if (!prefetched_.count(name)) prefetchQueue_.push_back(name);
  prefetchDelay_ = kPrefetchDelayFrames;
}

// Whether the header of `path` (the asset `name`) can be had at once: read before, or read on
// a worker by now. Starts that read when none has begun, unless the file is still on its way
// (a browser's first load streams it in): it then waits in the prefetch until it is there.
bool TextureCache::headerReady(const std::string& name, const std::string& path) {
  if (headerSizes_.count(path)) return true;
  auto read = headerReads_.find(path);
  if (read != headerReads_.end())
    return read->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  if (!assets_.anyArriving({name})) {
    Renderer* renderer = renderer_;
    headerReads_.emplace(path,
                         pool_->submit([renderer, path] { return renderer->imageSize(path); }));
  }
  return false;
}

void TextureCache::startPrefetch() {
  // The headers are read on the workers, all at once; each image joins the prefetch once its
  // read has finished, in the prefetch's order among those finished.
  std::erase_if(prefetchQueue_, [this](const std::string& name) {
    if (failed_.count(name) || prefetched_.count(name) || !renderer_) return true;
    std::shared_ptr<Texture> texture;
    if (auto it = textures_.find(name); it != textures_.end()) {
      texture = it->second;
    } else {
      const std::string path = assets_.path(name);
      if (!headerReady(name, path)) return false;
      const std::optional<Size> size = headerSize(path);
      if (!size) return true;  // reported when a scene asks for it
      texture = std::make_shared<DeferredTexture>(name, path, *size, link_);
      textures_[name] = texture;
    }
    if (auto deferred = std::dynamic_pointer_cast<DeferredTexture>(texture))
      prefetchUnstarted_.push_back(deferred);
    prefetched_[name] = std::move(texture);
    return true;
  });
  startPrefetchDecodes();
}

// Decodes start while the pixels waiting to become textures stay under the budget.
void TextureCache::startPrefetchDecodes() {
  std::size_t inFlight = 0;
  for (const auto& weak : running_)
    if (auto t = weak.lock()) inFlight += t->pixelBytes();
  auto next = prefetchUnstarted_.begin();
  for (; next != prefetchUnstarted_.end() && inFlight < kPrefetchPixelsInFlight; ++next) {
    std::shared_ptr<DeferredTexture> deferred = next->lock();
    if (!deferred || deferred->started()) continue;
    deferred->start(*pool_);
    running_.push_back(deferred);
    inFlight += deferred->pixelBytes();
  }
  prefetchUnstarted_.erase(prefetchUnstarted_.begin(), next);
}

std::vector<std::string> TextureCache::prefetched() const {
  std::vector<std::string> names = prefetchQueue_;
  for (const auto& [name, texture] : prefetched_) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

std::size_t TextureCache::prefetchedBytes() const {
  std::size_t total = 0;
  for (const auto& [name, texture] : prefetched_)
    if (auto* deferred = dynamic_cast<const DeferredTexture*>(texture.get());
        deferred && texture.use_count() <= 2)
      total += deferred->heldBytes();
  return total;
}

bool TextureCache::contains(const std::string& name) const { return textures_.count(name) != 0; }

std::string TextureCache::nameOf(const Texture* texture) const {
  for (const auto& [name, t] : textures_)
    if (t.get() == texture) return name;
  return {};
}

std::size_t TextureCache::byteSize() const {
  std::size_t total = 0;
  for (const auto& [name, t] : textures_) total += t->byteSize();
  return total;
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.use_count() == 1)
      it = textures_.erase(it);
    else
      ++it;
  }
}

void TextureCache::clear() {
  pool_->drain();
  textures_.clear();
  failed_.clear();
  headerSizes_.clear();
  headerReads_.clear();
  waiting_.clear();
  running_.clear();
  prefetchQueue_.clear();
  prefetchUnstarted_.clear();
  prefetched_.clear();
}

}  // namespace tk
