#include "tools/studio/server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <stdexcept>
#include <vector>

#include "tools/studio/api.h"
#include "tools/studio/gate.h"
#include "tools/studio/guard.h"
#include "tools/studio/web_files.h"

namespace studio {

namespace {

// Text that is not UTF-8 (a raw byte in a path or header echoed back) is
// replaced, so that making the reply can never fail.
void sendJson(httplib::Response& res, int status, nlohmann::json body) {
    res.status = status;
    // Pictures (data URLs: plain ASCII, nothing to escape) go in after the
    // rest is written, sparing the serializer a look at each of their
    // characters; each waits under a mark no text of an answer holds.
    static const std::string mark = "\x01picture-" + newToken().substr(0, 16) + "-";
    std::vector<std::string> pictures;
    if (body.is_object())
        for (const char* key : {"before", "after"}) {
            auto it = body.find(key);
            if (it == body.end() || !it->is_string() || it->get_ref<const std::string&>().rfind("data:image/", 0) != 0)
                continue;
            pictures.push_back(std::move(it->get_ref<std::string&>()));
            *it = mark + std::to_string(pictures.size() - 1);
        }
    std::string text = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string placed = nlohmann::json(mark + std::to_string(i)).dump();
        const std::size_t at = text.find(placed);
        if (at != std::string::npos) text.replace(at, placed.size(), "\"" + pictures[i] + "\"");
    }
    res.set_content(std::move(text), "application/json");
}

void sendError(httplib::Response& res, int status, const std::string& message) {
    sendJson(res, status, {{"error", message}, {"status", status}});
}

std::string typeOf(const std::string& name) {
    auto ends = [&](const char* ext) {
        const std::string e = ext;
        return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    if (ends(".html")) return "text/html; charset=utf-8";
    if (ends(".js")) return "text/javascript; charset=utf-8";
    if (ends(".css")) return "text/css; charset=utf-8";
    if (ends(".svg")) return "image/svg+xml";
    if (ends(".png")) return "image/png";
    return "application/octet-stream";
}

// The page answered to a browser that opened the studio without its token:
// how to open it instead (the token itself is never shown).
std::string withoutTokenPage(const std::string& address) {
    return "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>Tintara Studio: open the address with its token</title><link rel=\"icon\" href=\"/favicon.svg\">"
           "</head>"
           "<body><main><h1>Tintara Studio</h1><p>This studio opens only with the address it printed when it "
           "started, which carries its token:</p><p><code>" +
           address +
           "/?token=…</code></p><p>Copy the whole line <code>open http://…/?token=…</code> from the terminal where "
           "<code>tintara studio</code> runs (or start it with <code>--open</code>). Each run makes a new token, "
           "so an address from an earlier run no longer works.</p></main></body></html>\n";
}

}  // namespace

Server::Server(const Options& options)
    : listen_(options.listen.empty() ? std::string("127.0.0.1") : options.listen), token_(newToken()) {
    api_ = std::make_unique<Api>(options.root);
    GateLimits limits = options.limits;
    limits.maxBodyBytes = kMaxBodyBytes;
    http_ = std::make_unique<GatedServer>(limits);
    // The library's default would share the port with any other program that
    // asks (SO_REUSEPORT); a taken port is an error here.
    http_->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // Answers go out at once: with Nagle's algorithm the body, written
        // after the head, waits for the browser's delayed acknowledgement
        // (40 ms) on a kept-alive connection. Accepted sockets inherit it.
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    });
    routes();
    if (options.port == 0) {
        port_ = http_->bind_to_any_port(listen_);
        if (port_ < 0) throw std::runtime_error("cannot listen on " + listen_);
    } else {
        if (!http_->bind_to_port(listen_, options.port))
            throw std::runtime_error("cannot listen on " + listen_ + " port " + std::to_string(options.port) +
                                     " (in use, or not an address of this machine)");
        port_ = options.port;
    }
    http_->widenListenQueue();
}

Server::~Server() {
    stop();
    // A std::thread destroyed while joinable ends the program, and the serving thread uses the
    // members that are destroyed next.
    if (thread_.joinable()) thread_.join();
}

std::string Server::url() const {
    const bool v6 = listen_.find(':') != std::string::npos;
    const std::string host = listen_ == "0.0.0.0" || listen_ == "::" ? "127.0.0.1" : (v6 ? "[" + listen_ + "]" : listen_);
    return "http://" + host + ":" + std::to_string(port_) + "/?token=" + token_;
}

void Server::run() {
    if (!stopping_) http_->listen_after_bind();
}

void Server::start() {
    thread_ = std::thread([this] { run(); });
    // Waits for serving to begin, for at least five seconds (5000 sleeps of 1 ms), and returns
    // either way.
    for (int i = 0; i < 5000 && !http_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Server::stop() {
    // The flag is set before the library is told to stop, so a run() that starts later returns at
    // once.
    stopping_ = true;
    if (http_) http_->stop();
}

void Server::routes() {
    http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        std::string token = req.get_param_value("token");
        if (token.empty()) token = req.get_header_value("X-Tintara-Token");
        // The port is known only after binding, so the hosts are made here.
        const std::string why = refusal(token_, allowedHosts(listen_, port_), token, req.get_header_value("Host"),
                                        req.get_header_value("Origin"), req.get_header_value("Sec-Fetch-Site"));
        if (why.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const bool onlyTheToken = refusal(token_, allowedHosts(listen_, port_), token_, req.get_header_value("Host"),
                                          req.get_header_value("Origin"), req.get_header_value("Sec-Fetch-Site"))
                                      .empty();
        if (onlyTheToken && req.method == "GET" && req.path == "/favicon.svg") {
            // The icon holds nothing of the device; browsers ask for it without the token.
            res.set_content(std::string(webFiles().at("favicon.svg")), typeOf("favicon.svg"));
            return httplib::Server::HandlerResponse::Handled;
        }
        if (onlyTheToken && req.method == "GET" && (req.path == "/" || req.path == "/index.html") &&
            req.get_header_value("Accept").find("text/html") != std::string::npos) {
            res.status = 403;
            const std::string address = url().substr(0, url().find("/?token="));
            res.set_content(withoutTokenPage(address), typeOf("index.html"));
            return httplib::Server::HandlerResponse::Handled;
        }
        sendError(res, 403, why);
        return httplib::Server::HandlerResponse::Handled;
    });
    http_->set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-store");
        res.set_header("Referrer-Policy", "no-referrer");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("X-Frame-Options", "DENY");
        res.set_header("Content-Security-Policy",
                       "default-src 'self'; img-src 'self' data: blob:; style-src 'self'; script-src 'self'; "
                       "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'");
    });
    http_->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
        // A body cut off at the bound reads as a broken one to the library.
        if (requestOverLimit()) {
            res.status = 413;
            res.body.clear();
            res.set_header("Connection", "close");
        }
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        std::string what = res.status == 404   ? "no such address: " + req.path
                           : res.status == 413 ? "the request body is larger than " + std::to_string(kMaxBodyBytes) + " bytes"
                                               : "the request failed";
        sendError(res, res.status, what);
        return httplib::Server::HandlerResponse::Handled;
    }));
    http_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr e) {
        std::string what = "the request failed";
        try {
            if (e) std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {
        }
        sendError(res, 500, what);
    });

    auto page = [this](const httplib::Request&, httplib::Response& res) {
        std::string html(webFiles().at("index.html"));
        for (std::size_t at; (at = html.find("{{TOKEN}}")) != std::string::npos;) html.replace(at, 9, token_);
        res.set_content(html, typeOf("index.html"));
    };
    http_->Get("/", page);
    http_->Get("/index.html", page);
    http_->Get(R"(/([a-z]+\.(js|css|svg)))", [](const httplib::Request& req, httplib::Response& res) {
        auto it = webFiles().find(req.matches[1].str());
        if (it == webFiles().end()) return sendError(res, 404, "no such address: " + req.path);
        res.set_content(std::string(it->second), typeOf(it->first));
    });
    auto api = [this](const httplib::Request& req, httplib::Response& res) {
        const auto started = std::chrono::steady_clock::now();
        Reply reply = api_->handle(req.method, req.path, req.body, req.get_param_value("name"));
        sendJson(res, reply.status, reply.body);
        // How long the studio took (waiting for the engine included), for the page's own measures.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        res.set_header("Server-Timing", "studio;dur=" + std::to_string(ms));
    };
    http_->Get(R"(/api/.*)", api);
    http_->Post(R"(/api/.*)", api);
    http_->Put(R"(/api/.*)", api);
    http_->Delete(R"(/api/.*)", api);
    http_->Patch(R"(/api/.*)", api);
}

}  // namespace studio
