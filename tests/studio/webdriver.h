// A small WebDriver client (the W3C protocol over plain HTTP) for driving
// headless Chromium through chromedriver in the browser tests.
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "tests/studio/child.h"

namespace studio_test {

class Browser {
public:
    // Starts chromedriver on a free port and a headless Chromium session with
    // a profile in profileDir. Throws std::runtime_error when that fails.
    explicit Browser(const std::string& profileDir);
    ~Browser();  // ends the session and chromedriver

    void go(const std::string& url);
    // Runs a script in the page (a function body; "return ..." gives the result).
    nlohmann::json script(const std::string& body, const nlohmann::json& args = nlohmann::json::array());
    // Waits until the script answers true; false after the timeout.
    bool waitFor(const std::string& condition, std::chrono::seconds timeout = std::chrono::seconds(60));
    // The element reference of the first match of a CSS selector; throws when none.
    std::string find(const std::string& css);
    void clear(const std::string& element);
    void type(const std::string& element, const std::string& text);
    void click(const std::string& element);
    // A PNG of the window.
    std::string screenshot();
    // Resizes the window so that the page's viewport is width x height CSS pixels.
    void viewport(int width, int height);
    // Presses keys as a person does, to the element with focus: each string
    // is one key (a character, or a WebDriver key code such as "\uE004" for
    // Tab); modifiers are held down around them ("\uE009" Control, "\uE008" Shift).
    void press(const std::vector<std::string>& keys, const std::vector<std::string>& modifiers = {});
    // The text of the dialog the page opened (alert, confirm), or nothing when none is open.
    std::optional<std::string> dialogText();
    void answerDialog(bool accept);

private:
    nlohmann::json call(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr);

    std::unique_ptr<Child> driver_;
    std::unique_ptr<httplib::Client> client_;
    std::string session_;
};

}  // namespace studio_test
