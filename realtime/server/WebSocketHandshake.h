#pragma once

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>

#include <string>

namespace realtime {

struct UpgradeAnswer {
    bool upgraded = false;
    std::string response; // the whole HTTP answer, ready to write
    std::string problem;  // why the request was refused, for the log
};

// Answers a client's opening request (RFC 6455, section 4.2): 101 for a valid WebSocket
// upgrade, 400 or 426 otherwise. No extension is accepted.
UpgradeAnswer answerUpgradeRequest(const boost::beast::http::request<boost::beast::http::empty_body>& request);

// The Sec-WebSocket-Accept value for a client's Sec-WebSocket-Key.
std::string webSocketAcceptKey(const std::string& clientKey);

} // namespace realtime
