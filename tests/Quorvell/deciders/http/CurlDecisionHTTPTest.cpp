// SPDX-License-Identifier: MIT
// Catches a decider that can make its asker wait, grow, end or tell its key, whatever it answers.
#include "Quorvell/deciders/http/CurlDecisionHTTP.h"

#include "ChildProcess.h"
#include "ScriptedHTTPServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <optional>

namespace quorvell {
namespace {

using namespace std::chrono_literals;
using Kind = DecisionError::Kind;
using Server = test::ScriptedHTTPServer;
using Then = Server::Reply::Then;
using Answer = std::variant<Json, DecisionError>;

const std::string key = "sk-a-key-for-tests";
const std::string right = "{\"ok\":true}";
const std::string begun = "HTTP/1.1 200 X\r\n";

Answer ask(
    CurlDecisionHTTP& http, const std::string& url, std::chrono::milliseconds time = 10s, std::stop_token stop = {})
{
    return http.post(url, {{"Authorization", "Bearer " + key}}, Json{{"question", "what now"}}, time, std::move(stop));
}

TEST(CurlDecisionHTTP, takesWhatIsRightAndNamesWhatIsWrong)
{
    const std::string share(64 * 1024, ' ');
    struct Row {
        const char* name;
        Server::Reply reply;
        std::optional<Kind> kind{}; ///< None: it is taken.
        int status = 0;
        const char* says = "";
    };
    const Row rows[] = {
        {"right", Server::answer(200, right)},
        {"another status that is right", Server::answer(201, right)},
        {"in chunks", {begun + "Transfer-Encoding: chunked\r\n\r\n6\r\n{\"ok\":\r\n5\r\ntrue}\r\n0\r\n\r\n"}},
        {"until it hangs up", {begun + "\r\n" + right, Then::hangsUp}},
        {"once it may go on", {"HTTP/1.1 100 Continue\r\n\r\n" + Server::answer(200, right).bytes}},
        {"no JSON", Server::answer(200, "{\"ok\": "), Kind::malformed, 200, "no JSON object"},
        {"no object", Server::answer(200, "[true]"), Kind::malformed, 200, "no JSON object"},
        {"nothing", Server::answer(204, ""), Kind::malformed, 204},
        {"too deep", Server::answer(200, std::string(100'000, '[')), Kind::malformed, 200},
        {"no HTTP", {"220 mail here\r\n\r\n"}, Kind::malformed, 0, "no HTTP"},
        {"401, with the key in it", Server::answer(401, R"({"error": {"message": "sk-a-key-for-tests is wrong"}})"),
            Kind::refused, 401, "127.0.0.1 did not accept the key (status 401)."},
        {"403", Server::answer(403, "no"), Kind::refused, 403, "did not accept"},
        {"429", Server::answer(429, "no", "Retry-After: 7\r\n"), Kind::tooMany, 429, "asked too much"},
        {"500", Server::answer(500, "no"), Kind::serverFault, 500, "a fault of its own"},
        {"500 without end", {"HTTP/1.1 500 X\r\n\r\n", Then::goesOn, share}, Kind::serverFault, 500},
        {"400, in its own words",
            Server::answer(400, R"({"error": {"message": "Bad\u001b[2J sk-a-key-for-tests\n model"}})"), Kind::rejected,
            400, "did not take the request (status 400): \"Bad[2J (key) model\"."},
        {"elsewhere", Server::answer(307, "", "Location: /elsewhere\r\n"), Kind::rejected, 307},
        {"a body without end", {begun + "\r\n{", Then::goesOn, share}, Kind::tooLarge, 200, "more than is taken"},
        {"a head without end", {begun, Then::goesOn, "Name: value\r\n"}, Kind::tooLarge, 200},
        {"heads without end", {"", Then::goesOn, "HTTP/1.1 100 Continue\r\n\r\n"}, Kind::tooLarge, 100},
        {"a field without end", {begun + "Name:", Then::goesOn, share}, Kind::unreachable, 200},
        {"gone before its head", {"", Then::hangsUp}, Kind::unreachable, 0, "broke off"},
        {"gone within its head", {begun + "Content-", Then::hangsUp}, Kind::malformed, 200},
        {"gone within its body", {begun + "Content-Length: 12\r\n\r\n{\"ok\"", Then::hangsUp}, Kind::unreachable, 0,
            "broke off"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Server server([&row](const std::string&) { return row.reply; });
        CurlDecisionHTTP http;
        const Answer answer = ask(http, server.url("/v1"));
        EXPECT_EQ(server.requests().size(), 1U) << "nothing is asked twice, nor elsewhere";
        if (!row.kind) {
            EXPECT_EQ(answer, Answer(Json{{"ok", true}}));
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<DecisionError>(answer));
        const auto& error = std::get<DecisionError>(answer);
        EXPECT_EQ(error.kind, *row.kind) << error.message;
        EXPECT_EQ(error.status, *row.kind == Kind::unreachable ? 0 : row.status);
        EXPECT_EQ(error.retryAfter, row.status == 429 ? std::optional(7s) : std::nullopt);
        EXPECT_NE(error.message.find(row.says), std::string::npos) << error.message;
        EXPECT_EQ(error.message.find(key), std::string::npos);
    }
}

TEST(CurlDecisionHTTP, sendsWhatItIsGivenOverOneConnection)
{
    Server server([](const std::string& request) {
        return Server::answer(request.find("/bad") != std::string::npos ? 500 : 200, "{}");
    });
    CurlDecisionHTTP http;
    for (const char* path : {"/v1/systemone", "/bad", "/again"})
        ask(http, server.url(path));
    EXPECT_EQ(server.connections(), 1);
    ASSERT_EQ(server.requests().size(), 3U);
    const std::string sent = server.requests()[0];
    for (const char* part : {"POST /v1/systemone HTTP/1.1\r\n", "\r\nAuthorization: Bearer sk-a-key-for-tests\r\n",
             "\r\ncontent-type: application/json\r\n", "\r\n\r\n{\"question\":\"what now\"}"})
        EXPECT_NE(sent.find(part), std::string::npos) << part << " in " << sent;
    const Json large{{"image", std::string(3'000'000, 'x')}};
    EXPECT_TRUE(std::holds_alternative<Json>(http.post(server.url(), {}, large, 10s, {})));
    EXPECT_EQ(server.requests().back().find("Expect"), std::string::npos) << "few servers give the leave to go on";
}

TEST(CurlDecisionHTTP, goesNowhereWithoutEncryptionAndSendsNoBrokenKey)
{
    Server server([](const std::string&) { return Server::answer(200, "{}"); });
    CurlDecisionHTTP http;
    struct Row {
        std::string url;
        std::string value;
        Kind kind;
    };
    const Row rows[] = {
        {"http://decider.example.org/", "k", Kind::rejected},
        {"http://127.0.0.1.example.org:" + server.port(), "k", Kind::rejected},
        {"http://127.0.0.1:" + server.port() + "@example.org/", "k", Kind::rejected},
        {"http://me:word@127.0.0.1:" + server.port(), "k", Kind::rejected},
        {"ftp://127.0.0.1:" + server.port(), "k", Kind::rejected},
        {"file:///etc/hostname", "k", Kind::rejected},
        {"", "k", Kind::rejected},
        {server.url(), "k\r\nHost: elsewhere", Kind::refused},
        {server.url(), "k\n", Kind::refused},
        {server.url(), "", Kind::refused},
        {server.url(), "\xC3\xA9", Kind::refused},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url + " " + row.value);
        const Answer answer = http.post(row.url, {{"x-api-key", row.value}}, Json::object(), 5s, {});
        ASSERT_TRUE(std::holds_alternative<DecisionError>(answer));
        EXPECT_EQ(std::get<DecisionError>(answer).kind, row.kind) << std::get<DecisionError>(answer).message;
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(std::holds_alternative<Json>(ask(http, "http://localhost:" + server.port())));
}

TEST(CurlDecisionHTTP, sendsNothingToWhoeverCannotProveWhoItIs)
{
    const test::ChildProcess server({"python3", "-c", R"(
import os, socket, ssl, sys
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1])
listener = socket.create_server(("127.0.0.1", 0))
os.write(3, b"%d\n" % listener.getsockname()[1])
connection = context.wrap_socket(listener.accept()[0], server_side=True, do_handshake_on_connect=False)
try:
    connection.do_handshake()
    os.write(3, connection.recv(9))
except OSError:
    os.write(3, b"nothing\n")
)",
        QUORVELL_FIXTURES "/connections/selfSigned.pem"});
    CurlDecisionHTTP http;
    const Answer answer = ask(http, "https://localhost:" + server.line());
    EXPECT_EQ(std::get<DecisionError>(answer),
        (DecisionError{Kind::unreachable, 0, "localhost could not prove who it is, so nothing was sent."}));
    EXPECT_EQ(server.line(), "nothing");
}

/// The bounds are wide: what is caught is waiting without one.
TEST(CurlDecisionHTTP, endsInTimeAndAtOnceWhenCalledOff)
{
    const std::pair<const char*, Server::Reply> rows[] = {
        {"silent", {"", Then::isSilent}},
        {"silent within its head", {"HTTP/1.1 200", Then::isSilent}},
        {"a letter now and then", {begun + "Content-Length: 100000\r\n\r\n", Then::goesOn, " ", 500ms}},
    };
    auto quickest = std::chrono::steady_clock::duration::max();
    for (const auto& [name, reply] : rows) {
        SCOPED_TRACE(name);
        Server server([&reply = reply](const std::string&) { return reply; });
        CurlDecisionHTTP http;
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ask(http, server.url(), 1500ms),
            Answer(DecisionError{Kind::timedOut, 0, "127.0.0.1 did not answer within 1.5 s."}));
        EXPECT_GE(std::chrono::steady_clock::now() - start, 1400ms);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);

        std::stop_source stop;
        const std::jthread canceller([&] {
            while (server.requests().size() < 2)
                std::this_thread::sleep_for(1ms);
            std::this_thread::sleep_for(300ms); // By then the library waits for nothing of its own.
            start = std::chrono::steady_clock::now();
            stop.request_stop();
        });
        const Answer calledOff(DecisionError{Kind::cancelled, 0, "The request was called off."});
        EXPECT_EQ(ask(http, server.url(), 60s, stop.get_token()), calledOff);
        quickest = std::min(quickest, std::chrono::steady_clock::now() - start);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
        EXPECT_EQ(ask(http, server.url(), 60s, stop.get_token()), calledOff);
        EXPECT_EQ(server.requests().size(), 2U) << "what is called off before it begins is not sent";
    }
    EXPECT_LT(quickest, 200ms) << "the wait is ended, and does not merely end";
}

TEST(CurlDecisionHTTP, servesSeveralThreadsAtOnceWhateverHappensToOne)
{
    Server server([](const std::string& request) {
        if (request.find("/silent") != std::string::npos)
            return Server::Reply{"", Then::isSilent};
        return request.find("/gone") != std::string::npos ? Server::Reply{"", Then::hangsUp}
                                                          : Server::answer(200, "{}");
    });
    CurlDecisionHTTP http;
    std::atomic<int> taken = 0;
    std::stop_source stop;
    const std::jthread silent([&] { ask(http, server.url("/silent"), 60s, stop.get_token()); });
    std::vector<std::jthread> askers;
    for (int number = 0; number < 4; ++number)
        askers.emplace_back([&] {
            for (int turn = 0; turn < 20; ++turn) {
                taken += std::holds_alternative<Json>(ask(http, server.url())) ? 1 : 0;
                ask(http, server.url("/gone"));
            }
        });
    askers.clear();
    stop.request_stop();
    EXPECT_EQ(taken, 80);
}

TEST(CurlDecisionHTTP, goesByTheProxyThatItIsGivenAndTellsItNoKey)
{
    Server proxy([](const std::string&) { return Server::answer(502, "no"); });
    Server server([](const std::string&) { return Server::answer(200, "{}"); });
    CurlDecisionHTTP http({proxy.url(), "direct.invalid"});
    EXPECT_TRUE(std::holds_alternative<Json>(ask(http, server.url()))) << "this computer needs none";
    EXPECT_EQ(std::get<DecisionError>(ask(http, "https://decider.invalid/v1")).message,
        "The proxy on the way to decider.invalid lets no request through. Look at https_proxy.");
    EXPECT_EQ(std::get<DecisionError>(ask(http, "https://direct.invalid")).message,
        "The name direct.invalid is not known. Look at the network.");
    ASSERT_EQ(proxy.requests().size(), 1U);
    EXPECT_EQ(proxy.requests()[0].find("CONNECT decider.invalid:443 "), 0U);
    EXPECT_EQ(proxy.requests()[0].find("sk-"), std::string::npos);
}

} // namespace
} // namespace quorvell
