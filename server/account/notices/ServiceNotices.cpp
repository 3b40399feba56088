/*
 * Stores the maintenance notice and the text pages in the database and builds the JSON answers
 * clients get for them. The notice is a single service_state row holding JSON: announcing replaces
 * it, clearing deletes it, and its presence alone means maintenance is on. Pages are rows keyed by
 * name and language, seeded from content files. Each answer is built from what the database holds
 * at that moment.
 */
#include "server/account/notices/ServiceNotices.h"

#include <nlohmann/json.hpp>

namespace punto::account {

namespace {

using Json = nlohmann::ordered_json;

// Reading, announcing and clearing must all use this one name, or a notice could be set and never
// found or removed.
constexpr const char* MaintenanceKey = "maintenance";

} // namespace

std::optional<MaintenanceAnnouncement> ServiceNotices::maintenance()
{
    std::optional<std::string> stored = database_.transaction([](SqlSession& session) -> std::optional<std::string> {
        SqlStatement& select = session.prepare("SELECT value FROM service_state WHERE name = ?");
        select.bind(1, MaintenanceKey);
        if (!select.step())
            return std::nullopt;
        return select.text(0);
    });
    if (!stored)
        return std::nullopt;
    // Text that does not parse, or is no object, counts as no notice. Members missing from an
    // object read as empty text.
    nlohmann::json value = nlohmann::json::parse(*stored, nullptr, false);
    if (!value.is_object())
        return std::nullopt;
    return MaintenanceAnnouncement{value.value("title", ""), value.value("message", ""), value.value("koreanMessage", ""),
                                   value.value("startDate", ""), value.value("stopDate", "")};
}

void ServiceNotices::announce(const MaintenanceAnnouncement& notice)
{
    Json value = {{"title", notice.title},
                  {"message", notice.message},
                  {"koreanMessage", notice.koreanMessage},
                  {"startDate", notice.startDate},
                  {"stopDate", notice.stopDate}};
    // Turned into text before the transaction opens; bytes that are not valid UTF-8 are replaced,
    // so they cannot make this throw.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    database_.transaction([&](SqlSession& session) {
        // Deleting first makes room for the new row whether or not one was there. Both run in one
        // transaction, so a failed insert brings the old notice back.
        session.prepare("DELETE FROM service_state WHERE name = ?").bind(1, MaintenanceKey).run();
        session.prepare("INSERT INTO service_state (name, value) VALUES (?, ?)").bind(1, MaintenanceKey).bind(2, text).run();
    });
}

void ServiceNotices::clearMaintenance()
{
    database_.transaction(
        [](SqlSession& session) { session.prepare("DELETE FROM service_state WHERE name = ?").bind(1, MaintenanceKey).run(); });
}

std::string ServiceNotices::maintenanceAnswer()
{
    Json data = Json::object();
    // Read once, so that every member below speaks of the same notice even if an operator changes
    // it meanwhile.
    std::optional<MaintenanceAnnouncement> notice = maintenance();
    data["id"] = notice ? 1 : 0;
    data["title"] = notice ? notice->title : "";
    data["msg"] = notice ? notice->message : "";
    // The client takes a present startDate, even an empty one, for maintenance: leave it out
    // unless an operator announced one.
    if (notice) {
        data["startDate"] = notice->startDate;
        data["stopDate"] = notice->stopDate;
    }
    data["type"] = notice ? "maintenance" : "";
    data["isAutoStop"] = false;
    data["isActive"] = notice.has_value();
    data["androidVersion"] = settings_.androidVersion;
    data["iosVersion"] = settings_.iosVersion;
    Json answer = {{"message", notice ? "maintenance announced" : "no maintenance"}, {"success", true}, {"data", data}};
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> ServiceNotices::pageAnswer(const std::string& page, const std::string& language)
{
    // Only the exact text "kr" picks Korean; anything else, "KR" and "ko" included, gets the
    // English page.
    std::string lang = language == "kr" ? "kr" : "en";
    std::optional<std::string> body = database_.transaction([&](SqlSession& session) -> std::optional<std::string> {
        SqlStatement& select = session.prepare("SELECT body FROM pages WHERE page_name = ? AND language = ?");
        select.bind(1, page).bind(2, lang);
        if (!select.step())
            return std::nullopt;
        return select.text(0);
    });
    // There is no fallback to the other language: a page stored only in English gives nothing when
    // Korean is asked for.
    if (!body)
        return std::nullopt;
    Json answer = {{"status", true}, {"message", "ok"}, {"data", *body}};
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The content is held by reference and must outlive the step. The inserts are plain ones that
// replace nothing.
SeedStep ServiceNotices::pagesSeed(const Content& content)
{
    return {"pages", [&content](SqlSession& session) {
                for (const std::string& path : content.pathsUnder("pages/")) {
                    // pages/<name>.<language>.txt
                    std::string file = path.substr(6);
                    // For pages/terms.en.txt the file is terms.en.txt, with dots at 5 and 8: the
                    // name is the 5 characters before the first, the language the 8 - 5 - 1 = 2
                    // between them. A page is found later only if that part is "en" or "kr".
                    std::size_t dot = file.find('.');
                    std::size_t last = file.rfind('.');
                    // A name with no dot or just one, such as terms.txt, carries no language and
                    // is passed over without an error.
                    if (dot == std::string::npos || last == dot)
                        continue;
                    session.prepare("INSERT INTO pages (page_name, language, body) VALUES (?, ?, ?)")
                        .bind(1, file.substr(0, dot))
                        .bind(2, file.substr(dot + 1, last - dot - 1))
                        .bind(3, content.text(path))
                        .run();
                }
            }};
}

} // namespace punto::account
