#include "backend/sdk_manager.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>

#include "backend/main_thread_dispatcher.h"
#include "platform/http.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/sprite_art.h"
#include "platform/scene.h"

namespace decant {
namespace {

// A file name may hold 255 bytes; "image_" and ".dat" take 10 of them.
constexpr size_t kMaxId = 245;

std::string Base64(const std::string& in) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
    }
    if (i + 1 == in.size()) {
        uint32_t v = uint8_t(in[i]) << 16;
        out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
    }
    return out;
}

// FNV-1a: the same on every run and machine, unlike std::hash.
uint64_t StableHash(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

void SDKManager::Awake() {
    if (!TakeInstance()) {
        engine::Log::Info("mysdk: a second SDKManager destroys itself");
        scene().Destroy(gameObject());
        return;
    }
    globalCountPlay = engine::Prefs::GetInt("mem_gl_count_play", 0) + 1;
    engine::Prefs::SetInt("mem_gl_count_play", globalCountPlay);
}

void SDKManager::Screenshot(std::function<void(engine::TexturePtr)> cb) {
    pendingScreenshot = std::move(cb);
    engine::StartCoroutine(*this, ScreenshotAtFrameEnd());
}

engine::Routine SDKManager::ScreenshotAtFrameEnd() {
    // The frame is drawn after every update; the next frame's turn reads what it drew.
    co_await engine::NextFrame();
    auto cb = std::move(pendingScreenshot);
    pendingScreenshot = nullptr;
    engine::TexturePtr shot = engine::ScreenCapture::Capture(scene().ScreenWidth(), scene().ScreenHeight());
    // Opaque RGB: the alpha of what was drawn is not part of the picture.
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 0; x < shot->width(); ++x) {
            glm::vec4 c = shot->GetPixel(x, y);
            if (c.a < 1.f) shot->SetPixel(x, y, {c.r, c.g, c.b, 1.f});
        }
    if (cb) cb(shot);
}

std::string SDKManager::createIdImgFromUrl(const std::string& url) {
    std::string id;
    for (char c : Base64(url))
        if (c != '/') id += c;
    if (id.size() <= kMaxId) return id;
    char tail[24];
    std::snprintf(tail, sizeof tail, "_%016llx", static_cast<unsigned long long>(StableHash(id)));
    return id.substr(0, kMaxId - 17) + tail;
}

std::string SDKManager::getPathFromIdImg(const std::string& id) {
    return engine::Resources::persistentDataPath() + "/image_" + id + ".dat";
}

bool SDKManager::checkTextureInLocal(const std::string& id) {
    return engine::file::Exists(getPathFromIdImg(id));
}

engine::TexturePtr SDKManager::LoadTextureInLocal(const std::string& id, int, int) {
    std::ifstream in(getPathFromIdImg(id), std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto t = engine::DecodePng(bytes, "image_" + id);
    if (!t) engine::Log::Warning("mysdk: the cached image " + id + " is not a PNG; ignored");
    return t;
}

void SDKManager::SaveTextureInLocal(const engine::Texture& texture, const std::string& id) {
    try {
        std::vector<uint8_t> png = engine::EncodePng(texture);
        if (png.empty()) throw std::runtime_error("the texture could not be encoded");
        const std::string path = getPathFromIdImg(id);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) throw std::runtime_error(path + " could not be written");
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("mysdk: SaveTextureInLocal: ") + e.what());
    }
}

namespace {
// An image far past any a screen shows is refused by the client instead of filling memory.
constexpr size_t kMaxImageBytes = 8u << 20;
// 4096 x 4096 is 64 MiB decoded, already far past any picture a screen of the game shows.
constexpr uint32_t kMaxImageSide = 4096;

// The PNG's own width and height, read from its header before anything is decoded: a small file
// may claim a picture of gigabytes.
bool PngSizeFits(const std::string& bytes) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || bytes.compare(0, 8, reinterpret_cast<const char*>(kSignature), 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const uint32_t w = be32(16), h = be32(20);
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
}

// GETs `url` and hands the decoded PNG (or why not) to `done` on the main thread. The decode runs
// where the answer arrives (the HTTP worker on the real clock), never in a frame.
void FetchImage(const std::string& url,
                std::function<void(engine::TexturePtr, const std::string& error)> done) {
    engine::HttpRequest request;
    request.url = url;
    request.maxBodyBytes = kMaxImageBytes;
    engine::Http::Send(std::move(request), [url, done = std::move(done)](engine::HttpResponse r) mutable {
        engine::TexturePtr tex;
        std::string error;
        if (!r.Ok()) {
            error = r.error;
        } else if (!PngSizeFits(r.body)) {
            error = "the answer is not a PNG image of at most " + std::to_string(kMaxImageSide) + " x " +
                    std::to_string(kMaxImageSide);
        } else {
            std::vector<uint8_t> bytes(r.body.begin(), r.body.end());
            r.body.clear();
            r.body.shrink_to_fit();
            tex = engine::DecodePng(bytes, url);
            if (!tex) error = "the answer is not a PNG image";
        }
        MainThreadDispatcher::Enqueue(
            [tex = std::move(tex), error = std::move(error), done = std::move(done)] { done(tex, error); });
    });
}
}  // namespace

void SDKManager::DownloadImage(engine::Image& img, const std::string& url) {
    engine::Weak<engine::Image> target(&img);
    FetchImage(url, [target, url](engine::TexturePtr tex, const std::string& error) {
        if (!tex) {
            engine::Log::Warning("mysdk: DownloadImage " + url + " failed: " + error);
            return;
        }
        engine::Image* image = target.Get();
        if (!image) return;
        // A name of its own per download: a renderer keeps what it once drew under a name.
        static uint64_t downloads = 0;
        const std::string name = "download/" + createIdImgFromUrl(url) + "#" + std::to_string(++downloads);
        engine::SpriteImage picture;
        picture.width = tex->width();
        picture.height = tex->height();
        picture.rgba = tex->Rgba();
        engine::SpriteArt::Add(name, std::move(picture));
        image->sprite = name;
    });
}

void SDKManager::DownloadImageWithCB(const std::string& url, std::function<void(const std::string&)> cbload) {
    engine::Log::Info("mysdk: cbDownloadImageWithCB=" + url);
    FetchImage(url, [url, cbload = std::move(cbload)](engine::TexturePtr tex, const std::string& error) {
        if (!tex) {
            engine::Log::Warning("mysdk: cbDownloadImageWithCB " + url + " failed: " + error);
            return;
        }
        const std::string id = createIdImgFromUrl(url);
        engine::Log::Info("mysdk: cbDownloadImageWithCB imgid=" + id);
        SaveTextureInLocal(*tex, id);
        if (cbload) cbload(id);
    });
}

}  // namespace decant
