/*
 * Makes one blocking HTTP POST at a time over a reusable client and reduces whatever happens to a
 * body or an error text. The constructor keeps a setup failure for post() to report, so a worker
 * can still answer its jobs. During a post two callbacks limit the answer's size while it arrives,
 * and the outcome is sorted out afterwards.
 */
#include "server/table/link/LinkConnection.h"

#include "server/table/link/AccountLinkWire.h"

#include <httplib.h>

#include <cstdint>
#include <exception>

namespace punto::table {

namespace {

std::string describe(httplib::Error error, std::chrono::milliseconds timeout)
{
    std::string within = " within " + std::to_string(timeout.count()) + " ms";
    switch (error) {
    case httplib::Error::Connection: return "could not connect to the account service";
    case httplib::Error::ConnectionTimeout: return "could not connect to the account service" + within;
    // A read timeout and a closed connection arrive as the same error, so the text names both.
    case httplib::Error::Read: return "no answer from the account service" + within + " (or it closed the connection)";
    case httplib::Error::Write: return "could not send the call to the account service";
    default: return "the call to the account service failed: " + httplib::to_string(error);
    }
}

} // namespace

LinkConnection::LinkConnection(const std::string& schemeHostPort, std::chrono::milliseconds timeout)
    : timeout_(timeout)
{
    try {
        client_ = std::make_unique<httplib::Client>(schemeHostPort);
        client_->set_keep_alive(true);
        // Without it every call waits for the delayed acknowledgement, some 40 ms.
        client_->set_tcp_nodelay(true);
        // The limits apply to separate steps, so a whole post can take longer than one timeout.
        client_->set_connection_timeout(timeout);
        client_->set_read_timeout(timeout);
        client_->set_write_timeout(timeout);
    } catch (const std::exception& error) {
        // The client may already exist if a setter threw; post() takes an empty client_ as the
        // sign to report unusable_.
        client_.reset();
        unusable_ = error.what();
    }
}

LinkConnection::~LinkConnection() = default;

LinkPostOutcome LinkConnection::post(const std::string& path, const std::string& authorization,
                                     const std::string& body)
{
    httplib::Request request;
    request.method = "POST";
    request.path = path;
    request.headers = { { "Authorization", authorization }, { "Content-Type", "application/json" } };
    request.body = body;
    // The answer is read into a bounded buffer: a huge one is cut off while it arrives, not
    // held in full and then refused.
    std::string answer;
    bool tooLarge = false;
    request.response_handler = [&](const httplib::Response& response) {
        // Without a Content-Length this reads 0 and passes; the receiver below then enforces the
        // limit.
        tooLarge = response.get_header_value<std::uint64_t>("Content-Length") > wire::MaxBodyBytes;
        return !tooLarge;
    };
    request.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
        // Exactly 1048576 bytes still pass. With 1048000 held, a piece of 1000 would make 1049000,
        // so it is dropped and the transfer ends.
        if (answer.size() + length > wire::MaxBodyBytes) {
            tooLarge = true;
            return false;
        }
        answer.append(data, length);
        return true;
    };

    LinkPostOutcome outcome;
    if (!client_) {
        outcome.error = "the account link has no connection to the account service: " + unusable_;
        return outcome;
    }
    try {
        httplib::Result result = client_->send(request);
        // Must come before the check of result: a callback returning false also makes send() fail,
        // and the size would be lost behind a general error.
        if (tooLarge)
            outcome.error =
                "the account service's answer is larger than " + std::to_string(wire::MaxBodyBytes) + " bytes";
        else if (!result)
            outcome.error = describe(result.error(), timeout_);
        else if (result->status != 200) {
            outcome.error = "the account service answered HTTP " + std::to_string(result->status);
            // The endpoint says why in its usual envelope; anything else in front of it
            // (a proxy's page) is not repeated.
            Result<wire::AnswerEnvelope> envelope = wire::readAnswerEnvelope(answer);
            // Only a refusal adds its reason. The body stays unset, so decode() treats this as a
            // failed call.
            if (envelope && !envelope.value().value)
                outcome.error += ": " + envelope.value().refusal;
        } else
            outcome.body = std::move(answer);
    } catch (const std::exception& error) {
        outcome.error = std::string("the call to the account service failed: ") + error.what();
    } catch (...) {
        outcome.error = "the call to the account service failed";
    }
    return outcome;
}

} // namespace punto::table
