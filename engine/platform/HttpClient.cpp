/*
 * Fetches addresses with libcurl on one worker thread and gives the results to the main thread.
 * start() wraps a request in a Transfer and queues it in incoming_ under mutex_; run() takes it
 * from there, drives it through the multi handle and passes it to complete(), which decodes a
 * picture if asked and posts the result to the MainThreadQueue. Only that posted step, cancel()
 * and the destructor mark a request done, so the worker never writes a request's response. The
 * worker reads just the request's fixed fields and its atomic cancelled_ flag.
 */
#include "engine/platform/HttpClient.h"

#include "engine/core/MainThreadQueue.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Guards currentInstance only. instance() releases it before returning, so a caller must not keep
// the pointer beyond the client's life.
std::mutex instanceMutex;
HttpClient* currentInstance = nullptr;

bool equalsNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal is given no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        // std::tolower is undefined for negative values, which a plain char above 127 can be.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view trim(std::string_view s)
{
    // Line ends are stripped only at the back, where curl leaves the "\r\n" of a header line. The
    // result is a view into the caller's text, and an all-blank input becomes empty.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

bool isFileUrl(std::string_view url)
{
    return url.size() >= 7 && equalsNoCase(url.substr(0, 7), "file://");
}

} // namespace

std::string HttpResponse::header(std::string_view name) const
{
    for (const auto& [key, value] : headers)
        if (equalsNoCase(key, name))
            return value;
    return {};
}

// Tells an absent header from one sent with an empty value; header() returns empty text for both.
bool HttpResponse::hasHeader(std::string_view name) const
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return equalsNoCase(h.first, name); });
}

void HttpRequest::cancel()
{
    // finish() sets done_ before it calls the completion, so cancelling from inside the
    // completion, or later, leaves the delivered response as it is.
    if (done_)
        return;
    cancelled_ = true;
    finishCancelled();
}

void HttpRequest::finish(HttpResponse response)
{
    response_ = std::move(response);
    done_ = true;
    // Moved out first: a completion that drops the last handle to this request must not
    // destroy the function while it runs.
    if (auto onComplete = std::move(onComplete_))
        onComplete(response_);
}

void HttpRequest::finishCancelled()
{
    response_ = HttpResponse {};
    response_.url = url_;
    response_.error = "cancelled";
    done_ = true;
    onComplete_ = nullptr;
}

// One request's curl state. curl holds raw pointers to this object and to errorText, so it must
// stay at one address, and its easy handle must be out of the multi handle before it is destroyed.
struct HttpClient::Transfer {
    HttpRequestPtr request;
    HttpRequestOptions options;
    CURL* easy = nullptr;
    curl_slist* requestHeaders = nullptr;
    HttpResponse response;
    bool bodyTooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        // The easy handle goes first: curl does not copy the header list, so the list must outlive
        // the handle using it.
        if (easy)
            curl_easy_cleanup(easy);
        if (requestHeaders)
            curl_slist_free_all(requestHeaders);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        // The limit itself is allowed: with a maximum of 10 and 8 bytes held, a chunk of 2 is
        // appended, while a chunk of 3 ends the transfer.
        if (t->response.body.size() + bytes > t->options.maxBodyBytes) {
            t->bodyTooLarge = true;
            return 0; // makes curl end the transfer with a write error
        }
        t->response.body.append(data, bytes);
        return bytes;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        std::string_view line(data, size * count);
        // Each response of a redirect chain starts with a status line; keep only the last's headers.
        if (line.starts_with("HTTP/")) {
            t->response.headers.clear();
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            t->response.headers.emplace_back(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
        }
        // Lines without a colon, such as the blank one that ends the headers, are skipped but
        // still reported as consumed; a smaller count would make curl abort.
        return size * count;
    }
};

HttpClient::HttpClient(MainThreadQueue& queue)
    : queue_(queue)
    , pendingShared_(std::make_shared<std::atomic<std::size_t>>(0))
{
    // libcurl's global setup has to come before its other calls and is shared by the whole
    // process, so several clients run it once between them.
    static std::once_flag curlInit;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (!multi_)
        spdlog::error("http: cannot create a curl multi handle; every request will fail");
    {
        std::lock_guard lock(instanceMutex);
        // A later client does not take over the slot, and when the first is destroyed the slot
        // stays null until another client is constructed.
        if (!currentInstance)
            currentInstance = this;
    }
    // Started last, so run() sees multi_ already set. It is started even without a multi handle,
    // because run() is what reports the failure of each request.
    worker_ = std::thread([this] { run(); });
}

HttpClient::~HttpClient()
{
    {
        std::lock_guard lock(instanceMutex);
        if (currentInstance == this)
            currentInstance = nullptr;
    }
    {
        std::lock_guard lock(mutex_);
        // Set before the wakeup below; otherwise the worker could wake, find nothing to do and
        // wait in curl_multi_poll again.
        stopping_ = true;
    }
    if (multi_)
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
    // From here on no other thread touches incoming_, so it is cleared without the lock.
    if (worker_.joinable())
        worker_.join();
    // Transfers never started and those the worker handed back; their easy handles are out of
    // the multi handle already.
    incoming_.clear();
    if (multi_)
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    // Whatever has not reached the main thread yet is cancelled; completions already queued
    // see the flag and do nothing.
    for (auto& weak : started_)
        if (auto request = weak.lock(); request && !request->isDone()) {
            request->cancelled_ = true;
            request->finishCancelled();
        }
}

HttpClient* HttpClient::instance()
{
    std::lock_guard lock(instanceMutex);
    return currentInstance;
}

std::size_t HttpClient::pendingCount() const
{
    // Covers cancelled requests too, until the worker drops their transfer or their queued closure
    // runs.
    return pendingShared_->load();
}

HttpRequestPtr HttpClient::get(std::string url, HttpRequest::Completion onComplete, HttpRequestOptions options)
{
    return start(std::move(url), ResponseKind::Text, std::move(onComplete), std::move(options));
}

HttpRequestPtr HttpClient::getPicture(std::string url, HttpRequest::Completion onComplete, HttpRequestOptions options)
{
    return start(std::move(url), ResponseKind::Picture, std::move(onComplete), std::move(options));
}

HttpRequestPtr HttpClient::start(std::string url, ResponseKind kind, HttpRequest::Completion onComplete, HttpRequestOptions options)
{
    auto request = HttpRequestPtr(new HttpRequest(url, kind, std::move(onComplete)));
    // Forgets requests that are finished or no longer held, so the list does not grow with each
    // request over a long run. started_ has no lock, which ties this method to the main thread.
    std::erase_if(started_, [](const auto& weak) {
        auto r = weak.lock();
        return !r || r->isDone();
    });
    started_.push_back(request);

    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->options = std::move(options);
    transfer->response.url = url;
    // Counted before the worker can see the transfer; otherwise its decrement could come first and
    // wrap the unsigned counter.
    ++*pendingShared_;
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(transfer));
    }
    // Cuts short the worker's wait, so the transfer does not sit for up to a second before it
    // starts.
    if (multi_)
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return request;
}

void HttpClient::run()
{
    auto* multi = static_cast<CURLM*>(multi_);
    // Touched by this thread alone, so it needs no lock.
    std::vector<std::unique_ptr<Transfer>> active;

    auto finishWithError = [&](std::unique_ptr<Transfer> transfer, std::string error) {
        transfer->response.error = std::move(error);
        complete(std::move(transfer), -1);
    };

    while (true) {
        std::vector<std::unique_ptr<Transfer>> fresh;
        {
            std::lock_guard lock(mutex_);
            // Transfers still in incoming_ at this point stay there for the destructor to release.
            if (stopping_)
                break;
            fresh.swap(incoming_);
        }
        for (auto& t : fresh) {
            if (!multi) {
                finishWithError(std::move(t), "the HTTP client could not start");
                continue;
            }
            // Checked before curl is involved so that the caller gets a clear reason; the protocol
            // list below would refuse the address as well.
            if (isFileUrl(t->request->url()) && t->options.localFiles != LocalFiles::Allow) {
                finishWithError(std::move(t), "local file addresses are refused unless the request allows them");
                continue;
            }
            CURL* easy = curl_easy_init();
            if (!easy) {
                finishWithError(std::move(t), "cannot create a curl handle");
                continue;
            }
            t->easy = easy;
            curl_easy_setopt(easy, CURLOPT_URL, t->request->url().c_str());
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            // Keeps curl from using signals for timeouts, which do not work well in a program with
            // several threads.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR,
                t->options.localFiles == LocalFiles::Allow ? "http,https,file" : "http,https");
            // A server must not be able to redirect the game into reading local files.
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(t->options.timeout.count()));
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t->options.connectTimeout.count()));
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
            // Stays valid when t is moved into active: only the unique_ptr moves, not the Transfer
            // it points to.
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
            curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
            curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorText);
            curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
            for (const auto& [name, value] : t->options.headers)
                t->requestHeaders = curl_slist_append(t->requestHeaders, (name + ": " + value).c_str());
            if (t->requestHeaders)
                curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->requestHeaders);
            if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
                finishWithError(std::move(t), "cannot start the transfer");
                continue;
            }
            active.push_back(std::move(t));
        }

        // Requests cancelled on the main thread are dropped here without a completion.
        for (auto it = active.begin(); it != active.end();) {
            if ((*it)->request->cancelled_) {
                // Must come before the erase, which destroys the Transfer and cleans up its easy
                // handle. cancel() does not wake the worker, so this may happen up to about a
                // second after the call.
                curl_multi_remove_handle(multi, (*it)->easy);
                --*pendingShared_;
                it = active.erase(it);
            } else {
                ++it;
            }
        }

        if (!multi)
            continue;
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            // Copied out first, because the message is no longer valid once its handle is removed
            // from the multi handle.
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;
            curl_multi_remove_handle(multi, easy);
            auto it = std::find_if(active.begin(), active.end(), [&](const auto& t) { return t->easy == easy; });
            if (it == active.end())
                continue;
            std::unique_ptr<Transfer> done = std::move(*it);
            active.erase(it);
            complete(std::move(done), result);
        }
        // Sleeps until a socket is ready, a wakeup arrives or 1000 ms pass.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    for (auto& t : active)
        curl_multi_remove_handle(multi, t->easy);
    // Handed back rather than destroyed here: a transfer may hold the last handle to its
    // request, and the request's completion (with whatever it captured) must be released on the
    // main thread, like every other part of a request.
    {
        std::lock_guard lock(mutex_);
        for (auto& t : active)
            incoming_.push_back(std::move(t));
    }
    endPictureDecodingOnThisThread();
}

void HttpClient::complete(std::unique_ptr<Transfer> transfer, int curlResult)
{
    HttpResponse& response = transfer->response;
    // A negative result means the transfer never started and the error is already set.
    if (curlResult >= 0) {
        // An HTTP failure such as 404 lands here too: a response came, so error stays empty and
        // only the status tells.
        if (curlResult == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            // curl reports no status for file:// reads; a file that was read counts as found.
            response.status = status == 0 && isFileUrl(response.url) ? 200 : status;
        } else if (transfer->bodyTooLarge) {
            // onBody() stopping the transfer looks to curl like any write error; the flag lets the
            // message name the limit.
            response.error = "the response is larger than " + std::to_string(transfer->options.maxBodyBytes) + " bytes";
        } else {
            response.error = transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(static_cast<CURLcode>(curlResult));
        }
    }
    if (!response.error.empty()) {
        // Drops whatever arrived before the failure, so a response with an error never carries a
        // partial body or headers.
        response.status = 0;
        response.headers.clear();
        response.body.clear();
    }
    if (transfer->request->kind() == ResponseKind::Picture && response.error.empty()) {
        // Decoded here, off the main thread; the caller still decides by status and type. The
        // header's size is checked first: a small file can claim a huge picture, and decoding it
        // would take that much memory before anything could look at it.
        std::span<const std::uint8_t> bytes { reinterpret_cast<const std::uint8_t*>(response.body.data()),
            response.body.size() };
        if (pictureFitsToDecode(bytes, transfer->options.maxPicturePixels, &response.pictureError))
            response.picture = decodePicture(bytes, &response.pictureError);
    }

    HttpRequestPtr request = transfer->request;
    // The closure holds the counter itself instead of the client, so it can still run after the
    // client is destroyed.
    auto pending = pendingShared_;
    queue_.post([request, pending, response = std::move(response)]() mutable {
        // Lowered before finish(), so a completion that asks pendingCount() no longer finds its
        // own request in it.
        --*pending;
        // cancel() runs on this same thread, so a request cancelled after the post is caught here
        // and keeps its "cancelled" response.
        if (request->cancelled_ || request->isDone())
            return;
        request->finish(std::move(response));
    });
}

} // namespace engine
