/*
 * Decides whether a client's opening HTTP request may become a WebSocket and builds the complete
 * reply text. answerUpgradeRequest checks the upgrade headers, the version and the key in that
 * order, and the first failure ends it with a refusal; only a request that passes all three gets a
 * 101 carrying the accept key. Nothing is sent here and no state is kept between calls.
 */
#include "realtime/server/WebSocketHandshake.h"

#include <boost/beast/http/field.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <openssl/evp.h>

namespace realtime {

namespace http = boost::beast::http;

namespace {

// An extra header must bring its own line end, since it is inserted as it stands. Content-Length
// is taken after the newline is added to the problem text.
std::string refusal(int status, const char* reason, const std::string& problem, const char* extraHeader = "")
{
    std::string body = problem + "\n";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nServer: punto-realtime\r\n" + extraHeader +
           "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

std::string webSocketAcceptKey(const std::string& clientKey)
{
    const std::string text = clientKey + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    EVP_Digest(text.data(), text.size(), digest, &digestSize, EVP_sha1(), nullptr);
    unsigned char encoded[64];
    // A SHA-1 digest of 20 bytes encodes to 28 characters plus a terminating zero, which fits the
    // 64-byte buffer. The returned size leaves out that zero.
    int encodedSize = EVP_EncodeBlock(encoded, digest, static_cast<int>(digestSize));
    return std::string(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(encodedSize));
}

UpgradeAnswer answerUpgradeRequest(const http::request<http::empty_body>& request)
{
    UpgradeAnswer answer;
    if (!boost::beast::websocket::is_upgrade(request)) {
        answer.problem = "not a WebSocket upgrade request";
        answer.response = refusal(400, "Bad Request", answer.problem);
        return answer;
    }
    auto version = request[http::field::sec_websocket_version];
    // A missing version header reads as empty and is refused here too. The reply names version 13,
    // so the client learns what to offer.
    if (version != "13") {
        answer.problem = "WebSocket version \"" + std::string(version) + "\" is not spoken here";
        answer.response = refusal(426, "Upgrade Required", answer.problem, "Sec-WebSocket-Version: 13\r\n");
        return answer;
    }
    auto key = request[http::field::sec_websocket_key];
    // A key is 16 bytes in base64: 24 characters.
    if (key.size() != 24) {
        answer.problem = "the Sec-WebSocket-Key is missing or malformed";
        answer.response = refusal(400, "Bad Request", answer.problem);
        return answer;
    }
    answer.upgraded = true;
    answer.response = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Accept: " +
                      webSocketAcceptKey(std::string(key)) + "\r\nServer: punto-realtime\r\n\r\n";
    return answer;
}

} // namespace realtime
