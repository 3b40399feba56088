#pragma once

#include "realtime/server/Plugin.h"

#include <string>
#include <vector>

namespace realtime {

// A small plugin for tests and benchmarks; rooms name it "CustomPlugin". The
// production server offers it only when started with --enable-test-plugin. It answers
// events raised to actor 0 by their code:
//
//   200 Echo       sends the content back to the sender alone, code 200.
//   201 Broadcast  sends {"sender": <actor>, "content": <content>} to every actor, code 201.
//   202 SendTo     content {"targets": [actors], "code": n, "content": x}: sends
//                  {"sender": <actor>, "code": n, "content": x} as code 202 to those actors.
//   203 Later      content {"delayMs": d, "code": n, "content": x}: after d milliseconds
//                  (a plugin timer) sends {"sender", "code", "content"} as code 203 to every
//                  actor. At most MaxPendingLater wait per room; one more is refused with
//                  {"refused": <why>} to the sender alone, code 203.
//   204 SetRoom    content is an object merged into the room properties.
//   205 Report     sends the sender, code 205, what the plugin has seen:
//                  {"joins": [[actor, "joined"|"rejoined"]], "leaves": [[actor,
//                  "inactive"|"forGood"]], "events": <events received>, "pending": <203s waiting>}.
//
// What a client asks it to relay always goes out under the request's own code with the
// client's actor number in it, so that no client can make it send an event that reads as
// the plugin's own. Other codes are only counted.
class CustomPlugin : public Plugin {
public:
    static constexpr const char* Name = "CustomPlugin";
    enum Code : std::uint8_t { Echo = 200, Broadcast = 201, SendTo = 202, Later = 203, SetRoom = 204, Report = 205 };
    // Each waiting 203 holds a timer and a copy of its content.
    static constexpr int MaxPendingLater = 64;

    // Registers the plugin in PluginRegistry under Name.
    static void registerPlugin();

    explicit CustomPlugin(PluginHost& host) : host_(host) {}

    void onJoin(const ActorInfo& actor, JoinKind kind) override;
    void onLeave(const ActorInfo& actor, LeaveKind kind) override;
    void onEvent(int sender, std::uint8_t code, const Json& content) override;

private:
    PluginHost& host_;
    Json joins_ = Json::array();
    Json leaves_ = Json::array();
    int events_ = 0;
    int pendingLater_ = 0;
};

} // namespace realtime
