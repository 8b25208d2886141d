/*
 * Makes the libcurl client the one that callers get by default.
 */
#include "platform/http.h"

namespace engine {

std::unique_ptr<HttpClient> MakeDefaultHttpClient() {
    return MakeCurlHttpClient();
}

}  // namespace engine
