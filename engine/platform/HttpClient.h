#pragma once

#include "engine/platform/Picture.h"
#include "engine/platform/PictureSize.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class MainThreadQueue;

struct HttpResponse {
    std::string url;
    // The HTTP status of the last response (after redirects); 200 for a local file that was
    // read; 0 when no response came.
    long status = 0;
    // Headers of the last response, in the order received.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Why no response came (cannot connect, timed out, cancelled ...); empty when one came,
    // whatever its status.
    std::string error;
    // For picture requests: the decoded body, or null with pictureError saying why.
    PicturePtr picture;
    std::string pictureError;

    bool isNetworkError() const { return !error.empty(); }
    // The first header of that name, compared without case; empty text when absent.
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
};

enum class ResponseKind { Text, Picture };

// Whether a request may read "file://" addresses. Addresses often come from the server (an
// avatar's address), so reading local files is something a caller asks for explicitly.
enum class LocalFiles { Refuse, Allow };

struct HttpRequestOptions {
    std::chrono::milliseconds timeout { 30000 };
    std::chrono::milliseconds connectTimeout { 10000 };
    // Bodies beyond this end the transfer with an error.
    std::size_t maxBodyBytes = 32 * 1024 * 1024;
    std::vector<std::pair<std::string, std::string>> headers;
    LocalFiles localFiles = LocalFiles::Refuse;
    // For picture requests: a body whose header gives more pixels than this (or no readable
    // size) is not decoded; pictureError says why and the picture stays null.
    std::int64_t maxPicturePixels = DefaultMaxPicturePixels;
};

// One GET in flight. Its state changes only on the main thread, when the completion is run
// from the MainThreadQueue, so a routine may poll isDone() once a frame.
class HttpRequest {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    const std::string& url() const { return url_; }
    ResponseKind kind() const { return kind_; }
    bool isDone() const { return done_; }
    // Meaningful once isDone().
    const HttpResponse& response() const { return response_; }

    // Ends the request now: it becomes done with the error "cancelled" and its completion is
    // never called. Main thread only.
    void cancel();

private:
    friend class HttpClient;
    HttpRequest(std::string url, ResponseKind kind, Completion onComplete)
        : url_(std::move(url))
        , kind_(kind)
        , onComplete_(std::move(onComplete))
    {
    }
    void finish(HttpResponse response);
    void finishCancelled();

    std::string url_;
    ResponseKind kind_;
    Completion onComplete_;
    HttpResponse response_;
    bool done_ = false;
    std::atomic<bool> cancelled_ { false };
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

// GET requests on libcurl. Transfers run on a background thread (one curl multi handle);
// completions are posted to the MainThreadQueue, so they run on the main thread when the frame
// loop drains it. Addresses may be http or https, and "file://" + an absolute path for local
// files when the options allow it; redirects are followed between http and https only.
//
// The client must be destroyed before the queue it posts to. Destroying it stops every
// transfer: the requests still running become done with the error "cancelled" and their
// completions are not called.
class HttpClient {
public:
    explicit HttpClient(MainThreadQueue& queue);
    ~HttpClient();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The first client made (and not yet destroyed); null when there is none. The app makes
    // one for the whole run; the game's helpers reach it through here.
    static HttpClient* instance();

    HttpRequestPtr get(std::string url, HttpRequest::Completion onComplete = {}, HttpRequestOptions options = {});
    // Like get(), and the body is decoded as a picture (PNG, JPEG ...) off the main thread.
    HttpRequestPtr getPicture(std::string url, HttpRequest::Completion onComplete = {}, HttpRequestOptions options = {});

    // Requests started and not yet completed on the main thread.
    std::size_t pendingCount() const;

private:
    struct Transfer;
    HttpRequestPtr start(std::string url, ResponseKind kind, HttpRequest::Completion onComplete, HttpRequestOptions options);
    void run();
    void complete(std::unique_ptr<Transfer> transfer, int curlResult);

    MainThreadQueue& queue_;
    void* multi_ = nullptr; // CURLM*
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    std::vector<std::weak_ptr<HttpRequest>> started_; // main thread only
    bool stopping_ = false;
    std::shared_ptr<std::atomic<std::size_t>> pendingShared_;
    std::thread worker_;
};

} // namespace engine
