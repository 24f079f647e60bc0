/*
 * Loads what a scene's preload list names, either at once on the calling thread or in the
 * background on one worker. The worker takes a Request, pushes a Plan as its first Result and then
 * one Prepared per file; deliver, called again and again on the main thread, installs them and
 * leaves a Switch for takeSwitch when the last is in. prepare reads and decodes without touching
 * the loader's state, while install changes the shared libraries and logs. mutex_ guards
 * requests_, results_ and stop_; loaded_, lists_ and current_ are left to the main thread.
 */
#include "platform/SceneLoader.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SvgPicture.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Template.h"
#include "platform/services/App.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <chrono>
#include <filesystem>
#include <span>

namespace zv {

void SceneLoader::SurfaceFree::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

SceneLoader::SceneLoader(bool headless, std::vector<RenderTarget*> targets) : headless_(headless) {
    // Null targets are dropped here, so svgScale and install can use each entry without a test.
    for (RenderTarget* t : targets)
        if (t) targets_.push_back(t);
    // SDL_image starts its decoders on first use, which is not safe on two threads at once: here, on
    // the main thread, before the worker decodes anything.
    IMG_Init(IMG_INIT_PNG);
    App::services().add<SceneLoading>(*this);
}

SceneLoader::~SceneLoader() {
    App::services().remove<SceneLoading>(*this);
    {
        // stop_ is set under the mutex so that the worker cannot test it, miss the notification
        // and then sleep for good, which would hang the join below.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    // Clips made on the worker go here, on the main thread, like every clip.
    results_.clear();
}

std::string SceneLoader::sceneFile(const std::string& sceneName) {
    return Assets::path("scenes/" + sceneName + ".json");
}

// Leaves bytes untouched when the file cannot be read, but sets it even when the JSON turns out
// malformed.
std::optional<Json> SceneLoader::readScene(const std::string& sceneName, std::string& error, uint64_t& bytes) {
    std::optional<std::string> text = readTextFile(sceneFile(sceneName));
    if (!text) {
        error = "cannot be read";
        return std::nullopt;
    }
    bytes = text->size();
    // The last argument turns exceptions off; a parse error comes back as a discarded value
    // instead.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    return j;
}

// ---------------------------------------------------------------- one item

float SceneLoader::svgScale() const { return targets_.empty() ? 1.0f : targets_.front()->svgScale(); }

// Used by both threads, so it reports failures in the result instead of logging them, and takes
// svgScale as an argument instead of asking targets_.
SceneLoader::Prepared SceneLoader::prepare(const PreloadList::Item& item, float svgScale) {
    Prepared p;
    p.item = item;
    std::string file = Assets::path(item.path);
    std::optional<std::string> bytes = readTextFile(file);
    if (!bytes) {
        p.error = "cannot be read";
        p.unreadable = true;
        return p;
    }
    switch (item.kind) {
        case PreloadList::Kind::Template: {
            try {
                p.json = Json::parse(*bytes);
            } catch (const Json::exception& e) {
                p.error = e.what();
            }
            break;
        }
        // Drops 7 characters in front ("sounds/") and 4 behind (".wav"): "sounds/ui/click.wav" has
        // 19 characters, and the 8 kept are "ui/click". PreloadList has made sure that both parts
        // are there.
        case PreloadList::Kind::Sound: {
            // The name AudioClipLibrary knows it by: its path under sounds/, without ".wav".
            std::string name = item.path.substr(7, item.path.size() - 7 - 4);
            auto data = std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
            p.clip = AudioClip::fromWavBytes(data, std::move(name), p.error);
            break;
        }
        case PreloadList::Kind::Picture:
            p.picture.reset(RenderTarget::decodeImage(*bytes, p.error, item.path, svgScale));
            if (SvgPicture::isSvgPath(item.path)) p.svgScale = svgScale;
            break;
        case PreloadList::Kind::Font: p.bytes = std::move(*bytes); break;
    }
    return p;
}

// Turns a prepared item into something the game can use, or logs why it could not be read.
void SceneLoader::install(Prepared p) {
    const PreloadList::Item& item = p.item;
    std::string file = Assets::path(item.path);
    // Marked before the outcome is known, so a file that failed is not tried again by a later
    // load.
    loaded_.insert(item.key());
    switch (item.kind) {
        case PreloadList::Kind::Template: {
            // As Templates::loadDirectory says it.
            if (!p.json) {
                Content::countError();
                if (p.unreadable) Log::error("{}: cannot be read", file);
                else Log::warn("{}: not valid JSON: {}", file, p.error);
                return;
            }
            const Json& j = *p.json;
            // Templates go by their "name" field, or by the file name without its extension when
            // that is absent or not a string.
            std::string name = j.is_object() && j.contains("name") && j["name"].is_string()
                                   ? j["name"].get<std::string>()
                                   : std::filesystem::path(file).stem().string();
            if (Templates::find(name)) Log::warn("templates: {} redefines template '{}'", file, name);
            Templates::add(j, file);
            return;
        }
        case PreloadList::Kind::Sound:
            // As AudioClip::loadWav says it.
            if (!p.clip) Log::warn("audio: cannot load '{}': {}", file, p.unreadable ? "no such file" : p.error);
            else AudioClipLibrary::add(std::move(p.clip));
            return;
        case PreloadList::Kind::Picture: {
            if (!p.picture) {
                Log::error("{}: picture cannot be read: {}", file, p.error);
                return;
            }
            // Each target gets its own copy; the last one takes the decoded picture itself.
            for (size_t i = 0; i < targets_.size(); i++) {
                // release() gives the surface away, so it must come after the last duplicate is
                // made. With no targets the loop does nothing and p frees the picture.
                bool last = i + 1 == targets_.size();
                SDL_Surface* copy = last ? p.picture.release() : SDL_DuplicateSurface(p.picture.get());
                targets_[i]->addImage(item.path, copy, p.svgScale);
            }
            return;
        }
        case PreloadList::Kind::Font:
            if (p.unreadable) Log::error("font: {} cannot be read", file);
            else Font::holdFile(std::move(p.bytes));
            return;
    }
}

void SceneLoader::logProblems(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        Content::countError();
        Log::error("{}", problem);
    }
}

// ---------------------------------------------------------------- at once

std::shared_ptr<const Json> SceneLoader::loadNow(const std::string& sceneName) {
    // Stays null when the scene's list is already known, because the scene file is not read then;
    // a null result alone does not mean failure.
    std::shared_ptr<const Json> document;
    auto known = lists_.find(sceneName);
    if (known == lists_.end()) {
        std::string error;
        uint64_t bytes = 0;
        std::optional<Json> j = readScene(sceneName, error, bytes);
        if (!j) return nullptr;
        document = std::make_shared<const Json>(std::move(*j));
        PreloadList list = PreloadList::fromScene(*document, sceneFile(sceneName));
        std::vector<std::string> problems = list.problems();
        std::vector<PreloadList::Item> items = list.expand(problems);
        logProblems(problems);
        known = lists_.emplace(sceneName, std::move(items)).first;
    }
    // Only items not yet installed are read, one after another on this thread.
    for (const PreloadList::Item& item : known->second)
        if (!loaded_.count(item.key())) install(prepare(item, svgScale()));
    return document;
}

// ---------------------------------------------------------------- in the background

std::shared_ptr<const SceneLoad> SceneLoader::loadAsync(const std::string& sceneName) {
    // One load runs at a time. A request for another scene gets the running load's handle, so the
    // caller should look at its sceneName().
    if (current_) {
        if (current_->handle->sceneName() != sceneName)
            Log::warn("scene loader: '{}' asked for while '{}' is loading; that one goes on", sceneName,
                      current_->handle->sceneName());
        return current_->handle;
    }
    current_ = std::make_unique<Running>();
    current_->handle = std::make_shared<SceneLoad>(sceneName);
    // A finished load that nobody has taken yet gives way to the new one.
    switch_.reset();
    {
        std::lock_guard lock(mutex_);
        // Whatever the worker needs of the main thread's state travels in the request, so it never
        // reads loaded_ or targets_ itself.
        requests_.push_back({sceneName, loaded_, svgScale()});
    }
    // The thread starts with the first load and then sleeps between loads. The request is queued
    // before it starts, so its first wait finds it.
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    wake_.notify_one();
    Log::info("scene loader: loading '{}' in the background", sceneName);
    return current_->handle;
}

void SceneLoader::work() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !requests_.empty(); });
            if (stop_) return;
            request = std::move(requests_.front());
            requests_.pop_front();
        }
        auto push = [this](Result r) {
            {
                std::lock_guard lock(mutex_);
                results_.push_back(std::move(r));
            }
            ready_.notify_one();
        };
        // Asked before each item, so that the destructor's join does not have to wait for the rest
        // of a long list.
        auto stopping = [this] {
            std::lock_guard lock(mutex_);
            return stop_;
        };

        Plan plan;
        std::string error;
        std::optional<Json> j = readScene(request.sceneName, error, plan.weight);
        if (!j) {
            // The unreadable scene still sends a plan, since deliver would otherwise wait for one
            // without end.
            plan.readable = false;
            plan.problems.push_back(sceneFile(request.sceneName) + ": " + error);
            push({std::move(plan), std::nullopt});
            continue;
        }
        auto document = std::make_shared<const Json>(std::move(*j));
        PreloadList list = PreloadList::fromScene(*document, sceneFile(request.sceneName));
        plan.problems = list.problems();
        plan.listed = list.expand(plan.problems);
        // listed keeps the whole list for lists_, while items holds only what this load still has
        // to read.
        for (const PreloadList::Item& item : plan.listed)
            if (!request.loaded.count(item.key())) plan.items.push_back(item);
        plan.weight = std::max(plan.weight, PreloadList::MIN_WEIGHT);
        plan.document = std::move(document);
        // A copy, because the plan is moved into the queue and the loop below still needs its
        // items.
        std::vector<PreloadList::Item> items = plan.items;
        push({std::move(plan), std::nullopt});
        for (const PreloadList::Item& item : items) {
            if (stopping()) return;
            push({std::nullopt, prepare(item, request.svgScale)});
        }
    }
}

std::optional<SceneLoader::Result> SceneLoader::next(bool wait) {
    std::unique_lock lock(mutex_);
    // stop_ ends the wait too, so an empty queue can still come back as nullopt.
    if (wait) ready_.wait(lock, [this] { return stop_ || !results_.empty(); });
    if (results_.empty()) return std::nullopt;
    Result r = std::move(results_.front());
    results_.pop_front();
    return r;
}

// Results arrive in the order they were pushed, so the plan sets expected and total before the
// first item is counted.
void SceneLoader::handle(Result r) {
    Running& run = *current_;
    if (r.plan) {
        Plan& plan = *r.plan;
        run.planned = true;
        // A list read before had its problems said then.
        if (!plan.readable || !lists_.count(run.handle->sceneName())) logProblems(plan.problems);
        // Leaves run.document null, which deliver takes as the sign of failure.
        if (!plan.readable) return;
        run.document = std::move(plan.document);
        run.expected = plan.items.size();
        run.total = plan.weight;
        for (auto& item : plan.items) run.total += item.weight;
        // The scene file itself counts as work already done, as the worker has read it by now.
        run.done = plan.weight;
        // A plain reload of the scene later needs no reading of its list again.
        lists_[run.handle->sceneName()] = std::move(plan.listed);
        return;
    }
    run.received++;
    run.done += r.prepared->item.weight;
    install(std::move(*r.prepared));
}

// Does a limited share of a load per call. In a window the time is checked before each result, so
// a slow install can run past the budget but no further one starts. Headless, it takes a fixed
// number of results, the plan included, and waits for each, so the number of calls does not depend
// on the worker's speed.
void SceneLoader::deliver() {
    if (!current_) return;
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    int taken = 0;
    // planned is part of the test because the counts mean nothing until the plan has set expected.
    auto complete = [this] { return current_->planned && current_->received == current_->expected; };
    while (!complete()) {
        if (headless_ && taken == HEADLESS_RESULTS_PER_FRAME) break;
        if (!headless_ &&
            std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= WINDOW_BUDGET_MS)
            break;
        std::optional<Result> r = next(headless_);
        if (!r) break;
        handle(std::move(*r));
        taken++;
    }
    Running& run = *current_;
    if (!complete()) {
        // With a scene file weighing 16384 and items of 16384 and 49152, total is 81920; after the
        // first item done is 32768 and the progress 0.4.
        if (run.total > 0) run.handle->setProgress(static_cast<float>(static_cast<double>(run.done) / run.total));
        return;
    }
    // Must be read before the document is moved into switch_ below.
    bool failed = !run.document;
    run.handle->finish(failed);
    if (failed) Log::error("scene loader: '{}' cannot be loaded; the scene stays as it is", run.handle->sceneName());
    else switch_ = Switch{run.handle->sceneName(), std::move(run.document)};
    // Comes last, since run refers into current_. From here loadAsync accepts a new scene.
    current_.reset();
}

std::optional<SceneLoader::Switch> SceneLoader::takeSwitch() {
    std::optional<Switch> s = std::move(switch_);
    // Moving from an optional leaves it holding a moved-out value, so without this reset the next
    // call would hand out a hollow switch.
    switch_.reset();
    return s;
}

}  // namespace zv
