/*
 * Answers client events by code: it relays their content at once or after a timer, merges it into
 * the room properties, or reports what it has seen. Joins, leaves and an event counter build up
 * for the plugin's lifetime and are read back by Report. Requests are checked for shape before
 * use, and delayed ones are also held to a limit through a counter that goes up when a timer
 * starts and down when it fires.
 */
#include "realtime/server/CustomPlugin.h"

#include "realtime/server/PluginRegistry.h"

#include <spdlog/spdlog.h>

#include <climits>

namespace realtime {

void CustomPlugin::registerPlugin()
{
    PluginRegistry::add(Name, [](PluginHost& host) { return std::make_unique<CustomPlugin>(host); });
}

void CustomPlugin::onJoin(const ActorInfo& actor, JoinKind kind)
{
    joins_.push_back(Json::array({actor.actor, kind == JoinKind::Joined ? "joined" : "rejoined"}));
}

void CustomPlugin::onLeave(const ActorInfo& actor, LeaveKind kind)
{
    leaves_.push_back(Json::array({actor.actor, kind == LeaveKind::BecameInactive ? "inactive" : "forGood"}));
}

void CustomPlugin::onEvent(int sender, std::uint8_t code, const Json& content)
{
    // Counted before any check, so a Report includes itself as well as malformed requests and
    // unknown codes.
    ++events_;
    // Contents come from clients: anything of the wrong shape is skipped with a log line.
    auto integerField = [&](const char* key, int min, int max) -> std::optional<int> {
        if (!content.is_object() || !content.contains(key) || !content[key].is_number_integer())
            return std::nullopt;
        // The range is checked in 64 bits before narrowing: 4294967496 would turn into 200 if it
        // were cast to a 32-bit int first, and so pass as an event code.
        auto value = content[key].get<std::int64_t>();
        if (value < min || value > max)
            return std::nullopt;
        return static_cast<int>(value);
    };
    switch (code) {
    case Echo:
        host_.sendEvent(Echo, content, EventTargets::actors({sender}));
        break;
    case Broadcast:
        host_.sendEvent(Broadcast, Json{{"sender", sender}, {"content", content}}, EventTargets::all());
        break;
    case SendTo: {
        auto eventCode = integerField("code", 0, 255);
        // A found code also proves that content is an object, which content.value() below needs,
        // as it throws on other types.
        if (!eventCode || !content.contains("targets") || !content["targets"].is_array()) {
            spdlog::info("CustomPlugin in room \"{}\": SendTo needs \"code\" and \"targets\"", host_.roomName());
            break;
        }
        std::vector<int> targets;
        // Entries that are not integers are dropped one by one; the rest of the request still goes
        // out.
        for (const Json& target : content["targets"])
            if (target.is_number_integer())
                targets.push_back(target.get<int>());
        Json relayed{{"sender", sender}, {"code", *eventCode}, {"content", content.value("content", Json())}};
        host_.sendEvent(SendTo, relayed, EventTargets::actors(std::move(targets)));
        break;
    }
    case Later: {
        auto eventCode = integerField("code", 0, 255);
        auto delay = integerField("delayMs", 0, 60000);
        if (!eventCode || !delay) {
            spdlog::info("CustomPlugin in room \"{}\": Later needs \"code\" and \"delayMs\"", host_.roomName());
            break;
        }
        // With 64 waiting, the next request is refused, and the slot comes free when a timer
        // fires.
        if (pendingLater_ >= MaxPendingLater) {
            spdlog::info("CustomPlugin in room \"{}\": refused a Later from actor {}, {} are waiting", host_.roomName(),
                         sender, pendingLater_);
            host_.sendEvent(Later, Json{{"refused", "at most " + std::to_string(MaxPendingLater) + " may wait"}},
                            EventTargets::actors({sender}));
            break;
        }
        // The timer fires after this call has returned, so it gets a payload of its own instead of
        // a reference to content.
        Json payload{{"sender", sender}, {"code", *eventCode}, {"content", content.value("content", Json())}};
        ++pendingLater_;
        host_.startTimer(std::chrono::milliseconds(*delay), [this, payload = std::move(payload)] {
            --pendingLater_;
            host_.sendEvent(Later, payload, EventTargets::all());
        });
        break;
    }
    case SetRoom:
        if (content.is_object())
            host_.setRoomProperties(content);
        break;
    case Report:
        host_.sendEvent(Report,
                        Json{{"joins", joins_}, {"leaves", leaves_}, {"events", events_}, {"pending", pendingLater_}},
                        EventTargets::actors({sender}));
        break;
    default:
        break;
    }
}

} // namespace realtime
