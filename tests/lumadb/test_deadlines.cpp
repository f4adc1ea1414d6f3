// A server that stops answering: every wait of the client has a deadline,
// and another thread can end a wait at once.
#include "session_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

using namespace lumadb_test;
using namespace std::chrono_literals;

namespace {

constexpr uint32_t timed_out = 10060; // the system error of a wait that ran out

std::chrono::milliseconds since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now()
                                                                 - start);
}

// A TCP listener that never accepts: the system completes the connection,
// nothing is ever said.
class SilentListener
{
public:
    SilentListener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr *>(&address), size) == 0
            && ::listen(m_socket, 4) == 0
            && ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &size) == 0)
            m_port = std::to_string(ntohs(address.sin_port));
    }
    ~SilentListener() { ::close(m_socket); }
    const std::string &port() const { return m_port; }

private:
    int m_socket = -1;
    std::string m_port;
};

} // namespace

TEST(Deadlines, AListenerThatNeverSpeaksFailsTheOpenInTime)
{
    SilentListener listener;
    ASSERT_FALSE(listener.port().empty());
    lumadb_open_options options{};
    options.trust = LUMADB_TRUST_INSECURE;
    options.timeout_ms = 300;
    lumadb_handle *handle = nullptr;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lumadb_open_ex("127.0.0.1", listener.port().c_str(), &options, &handle),
              uint32_t(LUMADB_ERR_NETWORK));
    EXPECT_EQ(lumadb_last_open_error(), timed_out);
    EXPECT_EQ(handle, nullptr);
    EXPECT_LT(since(start), 5s);
}

TEST_F(SessionTest, AReplyThatStopsHalfwayFailsInTimeAndEndsTheConnection)
{
    BlockBuilder block;
    block.columns = {{1, "v"}};
    for (int i = 0; i < 50; ++i)
        block.rows.push_back({text_cell("row " + std::to_string(i))});
    const Bytes whole = response(0, 0, block.build());
    LoginScript script;
    server.login(script)
            .expect(query_request("select v"))
            .reply(whole.substr(0, whole.size() / 2))
            .expect_end(); // the client gives up and closes
    server.start();
    lumadb_open_options options{};
    options.trust = LUMADB_TRUST_INSECURE;
    options.timeout_ms = 300;
    ASSERT_EQ(lumadb_open_ex("127.0.0.1", server.port_text().c_str(), &options, &handle), 0u);
    uint32_t rights = 0;
    ASSERT_EQ(login(script, &rights), 0u);

    lumadb_result result{};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lumadb_query(handle, "select v", &result), uint32_t(LUMADB_ERR_NETWORK));
    EXPECT_EQ(lumadb_error(handle), timed_out);
    EXPECT_LT(since(start), 5s);
    EXPECT_EQ(result.valid, 0);
    // Nothing more goes over the connection: the late rest of the answer
    // would be read as the next one.
    EXPECT_EQ(lumadb_query(handle, "select v", &result), uint32_t(LUMADB_ERR_NETWORK));
    lumadb_free_result(&result);
}

TEST_F(SessionTest, AbortEndsAWaitOnAnotherThreadAtOnce)
{
    LoginScript script;
    server.login(script).expect(query_request("select v")).expect_end(); // never answered
    server.start();
    ASSERT_EQ(open_insecure(), 0u); // the default deadline: far longer than this test
    uint32_t rights = 0;
    ASSERT_EQ(login(script, &rights), 0u);

    std::promise<void> asked;
    auto waiting = std::async(std::launch::async, [this, &asked] {
        lumadb_result result{};
        asked.set_value();
        const uint32_t code = lumadb_query(handle, "select v", &result);
        lumadb_free_result(&result);
        return code;
    });
    asked.get_future().wait();
    std::this_thread::sleep_for(200ms); // the query is in its wait for the answer
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lumadb_abort(handle), 0u);
    ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(waiting.get(), uint32_t(LUMADB_ERR_NETWORK));
    EXPECT_LT(since(start), 5s);
    EXPECT_EQ(lumadb_abort(nullptr), uint32_t(LUMADB_ERR_SYSTEM));
}
