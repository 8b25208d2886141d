#pragma once
// The SDK's launch count, screenshots and the image cache in the persistent data folder.
#include <functional>
#include <string>

#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/single_instance.h"
#include "platform/ui.h"

namespace decant {

class SDKManager : public engine::SingleInstance<SDKManager> {
  public:
    static inline int globalCountPlay = 0;  // the launch count
    bool isCoppyLauncherTemplate = true;

    SDKManager() : SingleInstance(this, engine::Keep::First) {}
    // Takes the single-instance place and counts the launch; a second copy destroys its object.
    void Awake() override;

    // At the end of the current frame: the whole screen as a texture of the screen's size.
    void Screenshot(std::function<void(engine::TexturePtr)> cb);

    static bool checkTextureInLocal(const std::string& id);
    // Null when the cache file is missing or not an image.
    static engine::TexturePtr LoadTextureInLocal(const std::string& id, int w, int h);
    // A failure is written to the debug log and ignored.
    static void SaveTextureInLocal(const engine::Texture& texture, const std::string& id);
    // The Base64 text of the address without "/". An id too long for a file name keeps its start
    // and ends in a hash of the whole id, so one address always gives one name.
    static std::string createIdImgFromUrl(const std::string& url);
    static std::string getPathFromIdImg(const std::string& id);

    // Downloads the PNG at `url` and shows it whole on the UI image `img` (as a sprite of its own
    // name); a failure is logged.
    static void DownloadImage(engine::Image& img, const std::string& url);
    // Downloads the PNG at `url`, keeps it in the image cache and calls `cbload` with its image id;
    // a failure is logged and calls nothing.
    static void DownloadImageWithCB(const std::string& url, std::function<void(const std::string&)> cbload);

  private:
    engine::Routine ScreenshotAtFrameEnd();
    std::function<void(engine::TexturePtr)> pendingScreenshot;
};

}  // namespace decant
