/*
 * Starts the server and client each test uses, and turns HTTP results into a status with parsed
 * JSON.
 */
#include "tests/studio/studio_fixture.h"

namespace studio_test {

StudioTest::StudioTest() {
    // Port 0 leaves the choice to the system, so the client asks the server for its port after
    // start().
    server_ = std::make_unique<studio::Server>(studio::Options{root(), "127.0.0.1", 0});
    server_->start();
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    client_->set_read_timeout(120, 0);
}

StudioTest::~StudioTest() {
    client_.reset();
    server_.reset();
}

namespace {
StudioTest::Answer answerOf(const httplib::Result& r) {
    StudioTest::Answer a;
    // No HTTP answer at all leaves status at -1.
    if (!r) return a;
    a.status = r->status;
    // With exceptions off, a body that is not JSON becomes a discarded value.
    a.body = nlohmann::json::parse(r->body, nullptr, false);
    return a;
}
}  // namespace

StudioTest::Answer StudioTest::get(const std::string& path) {
    return answerOf(client_->Get(path, {{"X-Tintara-Token", server_->token()}}));
}

StudioTest::Answer StudioTest::post(const std::string& path, const nlohmann::json& body) {
    return answerOf(client_->Post(path, {{"X-Tintara-Token", server_->token()}}, body.dump(), "application/json"));
}

nlohmann::json StudioTest::ok(const Answer& a) {
    EXPECT_EQ(a.status, 200) << a.body.dump();
    return a.body;
}

}  // namespace studio_test
