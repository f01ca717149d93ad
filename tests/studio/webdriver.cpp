/*
 * Drives a headless Chromium by sending WebDriver commands as JSON over loopback HTTP to a
 * chromedriver child process. The constructor starts the child, polls it until it is ready and
 * opens a session, whose id is part of the path of each later command. Commands go through call,
 * which unwraps the result or throws; the readiness poll and dialogText use the client directly,
 * because there a refusal is an ordinary outcome. A reference returned by find is what clear, type
 * and click take.
 */
#include "tests/studio/webdriver.h"

#include <stdexcept>
#include <thread>

namespace studio_test {

namespace {
constexpr const char* kElementKey = "element-6066-11e4-a52e-4f735466cecf";

// Gathers six bits per character and emits a byte as soon as eight are there. "TWFu" gives 19, 22,
// 5, 46 and so the three bytes "Man".
std::string decodeBase64(const std::string& in) {
    std::string out;
    // Old bits are shifted out at the top; unsigned overflow is well defined, and only the low
    // twelve bits are ever read.
    unsigned value = 0;
    // Bits held beyond the next whole byte: it runs -8, -2, 4 (a byte), -4, 2 (a byte), -6, 0 (a
    // byte), then starts over at -8.
    int bits = -8;
    for (char c : in) {
        int d;
        if (c >= 'A' && c <= 'Z') d = c - 'A';
        else if (c >= 'a' && c <= 'z') d = c - 'a' + 26;
        else if (c >= '0' && c <= '9') d = c - '0' + 52;
        else if (c == '+') d = 62;
        else if (c == '/') d = 63;
        else continue;
        value = (value << 6) | static_cast<unsigned>(d);
        bits += 6;
        if (bits >= 0) {
            out += static_cast<char>((value >> bits) & 0xff);
            bits -= 8;
        }
    }
    return out;
}
}  // namespace

Browser::Browser(const std::string& profileDir) {
    const int port = freePort();
    driver_ = std::make_unique<Child>("chromedriver", std::vector<std::string>{"--port=" + std::to_string(port)},
                                      profileDir + "/chromedriver.log");
    if (!driver_->started()) throw std::runtime_error("chromedriver did not start");
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port);
    client_->set_read_timeout(120, 0);
    client_->set_connection_timeout(5, 0);
    bool ready = false;
    // Up to 200 tries with 100 ms between them, so about 20 seconds when connections are refused
    // at once. A throw from here on skips the destructor, but the members already set are still
    // destroyed.
    for (int i = 0; i < 200 && !ready; ++i) {
        if (auto r = client_->Get("/status"); r && r->status == 200) ready = true;
        else std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ready) throw std::runtime_error("chromedriver did not answer on port " + std::to_string(port));
    // With "ignore", a dialog stays open until answerDialog deals with it, so that dialogText can
    // read it; the protocol's default would dismiss it at the next command.
    const nlohmann::json caps = {
        {"capabilities",
         {{"alwaysMatch",
           {{"browserName", "chrome"},
            {"unhandledPromptBehavior", "ignore"},
            {"goog:chromeOptions",
             {{"binary", "/usr/bin/chromium"},
              {"args",
               {"--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--hide-scrollbars",
                "--window-size=1400,1000", "--user-data-dir=" + profileDir + "/profile"}}}}}}}}};
    const nlohmann::json session = call("POST", "/session", caps);
    session_ = session.at("sessionId").get<std::string>();
}

Browser::~Browser() {
    // The session has to end while both client and driver still exist. Errors are swallowed
    // because an exception leaving a destructor ends the program.
    if (!session_.empty()) {
        try {
            call("DELETE", "/session/" + session_);
        } catch (...) {
        }
    }
    client_.reset();
    driver_.reset();
}

// The body is used for POST only, and a null one is sent as "{}" because the protocol wants a JSON
// object there.
nlohmann::json Browser::call(const std::string& method, const std::string& path, const nlohmann::json& body) {
    httplib::Result r = method == "GET"      ? client_->Get(path)
                        : method == "DELETE" ? client_->Delete(path)
                                             : client_->Post(path, body.is_null() ? std::string("{}") : body.dump(),
                                                             "application/json");
    if (!r) throw std::runtime_error("chromedriver gave no answer to " + method + " " + path);
    // Parsing without exceptions yields a discarded value for bad JSON, which fails the is_object
    // check below and is reported with its status and text.
    const nlohmann::json answer = nlohmann::json::parse(r->body, nullptr, false);
    if (r->status != 200 || !answer.is_object())
        throw std::runtime_error("chromedriver: " + method + " " + path + " answered " + std::to_string(r->status) +
                                 ": " + r->body.substr(0, 400));
    // The protocol wraps each result in "value"; a command without a result gives null.
    return answer.value("value", nlohmann::json());
}

void Browser::go(const std::string& url) { call("POST", "/session/" + session_ + "/url", {{"url", url}}); }

nlohmann::json Browser::script(const std::string& body, const nlohmann::json& args) {
    return call("POST", "/session/" + session_ + "/execute/sync", {{"script", body}, {"args", args}});
}

// The condition is a JavaScript expression, not a function body. The deadline is checked only
// between tries, so a slow script can overrun it, and a zero timeout returns false without asking
// the page. Exceptions from script pass through.
bool Browser::waitFor(const std::string& condition, std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        // The !! reduces any truthy value, such as an element, to a plain true that can be
        // compared here.
        if (script("return !!(" + condition + ");") == true) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::string Browser::find(const std::string& css) {
    return call("POST", "/session/" + session_ + "/element", {{"using", "css selector"}, {"value", css}})
        .at(kElementKey)
        .get<std::string>();
}

void Browser::clear(const std::string& element) {
    call("POST", "/session/" + session_ + "/element/" + element + "/clear");
}

void Browser::type(const std::string& element, const std::string& text) {
    call("POST", "/session/" + session_ + "/element/" + element + "/value", {{"text", text}});
}

void Browser::click(const std::string& element) {
    call("POST", "/session/" + session_ + "/element/" + element + "/click");
}

std::string Browser::screenshot() {
    return decodeBase64(call("GET", "/session/" + session_ + "/screenshot").get<std::string>());
}

void Browser::viewport(int width, int height) {
    // The window's frame around the viewport, measured, then added.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const nlohmann::json inner = script("return [window.innerWidth, window.innerHeight];");
        const nlohmann::json rect = call("GET", "/session/" + session_ + "/window/rect");
        // Outer size minus inner size is the frame. For a window 1000 high with 860 inside and 600
        // wanted, h = 1000 + 600 - 860 = 740.
        const int w = rect.at("width").get<int>() + width - inner[0].get<int>();
        const int h = rect.at("height").get<int>() + height - inner[1].get<int>();
        // Measuring comes before resizing, so each turn corrects what the previous resize left
        // over.
        if (inner[0] == width && inner[1] == height) return;
        call("POST", "/session/" + session_ + "/window/rect", {{"width", w}, {"height", h}});
    }
}

// Modifiers go down in order and up in reverse: "a" with Control and Shift sends Control down,
// Shift down, a down, a up, Shift up, Control up.
void Browser::press(const std::vector<std::string>& keys, const std::vector<std::string>& modifiers) {
    nlohmann::json actions = nlohmann::json::array();
    for (const std::string& m : modifiers) actions.push_back({{"type", "keyDown"}, {"value", m}});
    for (const std::string& k : keys) {
        actions.push_back({{"type", "keyDown"}, {"value", k}});
        actions.push_back({{"type", "keyUp"}, {"value", k}});
    }
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) actions.push_back({{"type", "keyUp"}, {"value", *it}});
    call("POST", "/session/" + session_ + "/actions",
         {{"actions", {{{"type", "key"}, {"id", "keyboard"}, {"actions", actions}}}}});
    // Resets the session's input state, so no key counts as held in a later press.
    call("DELETE", "/session/" + session_ + "/actions");
}

std::optional<std::string> Browser::dialogText() {
    // With no dialog open the driver answers with an error status, which call would turn into an
    // exception.
    httplib::Result r = client_->Get("/session/" + session_ + "/alert/text");
    if (!r || r->status != 200) return std::nullopt;
    const nlohmann::json answer = nlohmann::json::parse(r->body, nullptr, false);
    if (!answer.is_object() || !answer.value("value", nlohmann::json()).is_string()) return std::nullopt;
    return answer["value"].get<std::string>();
}

void Browser::answerDialog(bool accept) {
    call("POST", "/session/" + session_ + "/alert/" + (accept ? "accept" : "dismiss"));
}

}  // namespace studio_test
