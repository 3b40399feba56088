// bench_realtime_messages: the server's own work on one message, without sockets. A
// client's raiseEvent read the two ways (the whole message as a JSON tree, and the way the
// server reads it), and the event notice written the two ways (as the protocol serializes
// a message, and as a room writes it). Single thread, best of several rounds.
//
//   bench_realtime_messages [--rounds 7] [--iterations 200000]
//
// Not run by the tests.
#include "realtime/protocol/ClientMessages.h"
#include "realtime/protocol/ServerMessages.h"
#include "realtime/server/EventNoticeText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace protocol = realtime::protocol;
using realtime::Json;

struct Options {
    int rounds = 7;
    int iterations = 200000;
};

// Nanoseconds per call, the best round.
double timeIt(const Options& options, const std::function<std::size_t()>& work)
{
    double best = 1e300;
    volatile std::size_t sink = 0;
    for (int round = 0; round < options.rounds; ++round) {
        auto start = Clock::now();
        for (int i = 0; i < options.iterations; ++i)
            sink = sink + work();
        double nanos = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        best = std::min(best, nanos / options.iterations);
    }
    return best;
}

void compare(const Options& options, const char* what, const char* firstName,
             const std::function<std::size_t()>& first, const char* secondName,
             const std::function<std::size_t()>& second)
{
    double a = timeIt(options, first);
    double b = timeIt(options, second);
    std::printf("%-44s %-28s %8.0f ns   %-28s %8.0f ns   x%.1f\n", what, firstName, a, secondName, b, a / b);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0)
            options.rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--iterations") == 0)
            options.iterations = std::max(1, std::atoi(argv[i + 1]));
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    // What each client of bench_realtime sends ten times a second, and a game-like event.
    std::string content = "c=1234;t=1700000000000000000;";
    content.resize(100, 'x');
    const std::string benchEvent =
        R"({"op":"raiseEvent","code":201,"targetActors":[0],"content":")" + content + "\"}";
    const std::string objectEvent =
        R"({"op":"raiseEvent","id":17,"code":200,"reliable":false,"targetActors":[0],)"
        R"("content":{"bet":{"side":"player","amount":2500,"chips":[500,1000,1000]},"seat":4}})";

    std::printf("%d rounds of %d calls each, best round\n", options.rounds, options.iterations);
    for (const auto& [name, text] : {std::pair{"read a raiseEvent, string content", &benchEvent},
                                     std::pair{"read a raiseEvent, object content", &objectEvent}}) {
        compare(
            options, name, "as a JSON tree",
            [&] { return protocol::parseClientMessageTree(*text).message.index(); }, "as the server reads it",
            [&] { return protocol::parseClientMessage(*text).message.index(); });
    }
    const Json stringContent = Json{{"sender", 3}, {"content", content}};
    const Json objectContent =
        Json::parse(R"({"bet":{"side":"player","amount":2500,"chips":[500,1000,1000]},"seat":4})");
    for (const auto& [name, value] : {std::pair{"write an event notice, string content", &stringContent},
                                      std::pair{"write an event notice, object content", &objectContent}}) {
        compare(
            options, name, "as protocol::serialize",
            [&] { return protocol::serialize(protocol::EventNotice{201, *value, 0}, std::nullopt).size(); },
            "as a room writes it", [&] { return realtime::eventNoticeText(201, *value, 0).size(); });
        // The library's own dump of the content alone: what a notice costs when its content is
        // left to the library.
        std::printf("%-44s %-28s %8.0f ns\n", "", "the content's dump() alone",
                    timeIt(options, [&] {
                        return value->dump(-1, ' ', false, Json::error_handler_t::replace).size();
                    }));
    }
    return 0;
}
