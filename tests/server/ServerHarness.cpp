/*
 * Runs a real HTTP server inside the test process and talks to it over loopback. RunningServer
 * builds log, storage, Api and HttpServer in that order, since each later part is handed the
 * earlier ones, then serves on a thread of its own while the test's thread sends requests through
 * TestClient. Every reply, or the lack of one, is turned into a plain Answer that tests can
 * compare. The PNG helpers make and measure pictures in memory, without the server.
 */
#include "ServerHarness.h"

#include "StorageFactory.h"

#include "platform/core/Json.h"

#include <httplib.h>
#include <png.h>

#include <fstream>
#include <sstream>

namespace zv::server::test {

TestDatabase sqliteTestDatabase() {
    // The availability check is left at its default, which returns true, so the suite does not
    // skip on SQLite.
    return {"sqlite", [](const TempDir& dir) { return "sqlite:" + dir.file("server.sqlite3"); }};
}

std::string testDatabaseName(const testing::TestParamInfo<TestDatabase>& info) { return info.param.engine; }

ApiSettings unlimitedSettings() {
    ApiSettings s;
    s.tokenRate = 0;
    s.addressRate = 0;
    return s;
}

// --- client ---

TestClient::TestClient(int port) : http_(std::make_unique<httplib::Client>("127.0.0.1", port)) {
    http_->set_keep_alive(true);
    http_->set_tcp_nodelay(true);
}

TestClient::~TestClient() = default;

namespace {
Answer answerOf(const httplib::Result& r) {
    Answer a;
    // A request that got no reply keeps the defaults, so a test sees status 0 and null JSON
    // instead of an exception.
    if (!r) return a;
    a.status = r->status;
    a.body = r->body;
    a.contentType = r->get_header_value("Content-Type");
    a.retryAfter = r->get_header_value("Retry-After");
    // With exceptions switched off, a body that is not JSON parses to a discarded value, which the
    // next line turns into null.
    a.json = Json::parse(a.body, nullptr, false);
    if (a.json.is_discarded()) a.json = nullptr;
    return a;
}

httplib::Headers headersFor(const std::string& token) {
    httplib::Headers h;
    // An empty token sends no Authorization header at all, which is how tests make anonymous
    // requests.
    if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
    return h;
}
}  // namespace

Answer TestClient::get(const std::string& path, const std::string& token) {
    return answerOf(http_->Get(path.c_str(), headersFor(token)));
}

Answer TestClient::del(const std::string& path, const std::string& token) {
    return answerOf(http_->Delete(path.c_str(), headersFor(token)));
}

Answer TestClient::send(const std::string& method, const std::string& path, const std::string& token,
                        const std::string& body, const std::string& contentType,
                        const std::vector<std::pair<std::string, std::string>>& headers) {
    httplib::Headers h = headersFor(token);
    for (const auto& [k, v] : headers) h.emplace(k, v);
    const char* type = contentType.c_str();
    if (method == "POST") return answerOf(http_->Post(path.c_str(), h, body, type));
    if (method == "PUT") return answerOf(http_->Put(path.c_str(), h, body, type));
    if (method == "PATCH") return answerOf(http_->Patch(path.c_str(), h, body, type));
    if (method == "DELETE") return answerOf(http_->Delete(path.c_str(), h, body, type));
    // Any method other than the four above goes out as a GET, and the body and content type are
    // dropped.
    return answerOf(http_->Get(path.c_str(), h));
}

// --- server ---

RunningServer::RunningServer(const TestDatabase& db, const ApiSettings& settings, bool trustProxy) {
    log_ = std::make_unique<ServerLog>(logFile(), false);
    storage_ = StorageFactory::open(db.freshUrl(dir_));
    api_ = std::make_unique<Api>(*storage_, clock_, log_.get(), settings);
    http_ = std::make_unique<HttpServer>(*api_, log_.get(), trustProxy);
    // Port 0 lets the system pick a free port, so servers in parallel processes do not collide. A
    // failed bind throws before the thread starts, so no joinable thread is left to unwind.
    if (!http_->bind("127.0.0.1", 0)) throw std::runtime_error("cannot bind a port on loopback");
    // The socket listens from bind on: a client may connect before the loop runs.
    thread_ = std::thread([this] {
        http_->serve();
        served_ = true;
    });
    client_ = std::make_unique<TestClient>(port());
}

RunningServer::~RunningServer() {
    // The client goes first, so its kept-alive connection is closed before the server is told to
    // stop.
    client_.reset();
    // stop() before the loop has started would be missed: wait until it runs.
    while (!http_->running() && !served_) std::this_thread::yield();
    // serve() has to return before the members are destroyed, because the loop uses http_ and,
    // through it, the Api, storage and log. Destroying thread_ while still joinable would also
    // terminate the process.
    http_->stop();
    thread_.join();
}

std::string RunningServer::logText() {
    // Lines still buffered would be missing from the file, so they are flushed before it is read.
    log_->flush();
    std::ifstream in(logFile());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

RunningServer::Player RunningServer::newPlayer(const std::string& name) {
    Answer a = client().send("POST", "/v1/accounts", "", "");
    if (a.status != 201) throw std::runtime_error("account not made: " + a.body);
    Player p{a.json["playerId"].get<int64_t>(), a.json["token"].get<std::string>(),
             a.json["friendCode"].get<std::string>()};
    if (!name.empty()) {
        // Naming the player is a second request with the new token. Either request failing throws,
        // so a test does not go on with a half-made player.
        Answer n = client().call("PATCH", "/v1/me", p.token, Json{{"name", name}});
        if (n.status != 200) throw std::runtime_error("name not set: " + n.body);
    }
    return p;
}

// --- pictures ---

std::string makePng(unsigned w, unsigned h, bool withText) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so a failure in any later call frees both
    // structs and returns an empty string.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_text text{};
    std::string key = "Comment", value = "secret-comment-in-the-picture";
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = key.data();
    text.text = value.data();
    // The text has to be set before png_write_info, which writes the chunks that come ahead of the
    // pixels.
    if (withText) png_set_text(png, info, &text, 1);
    png_write_info(png, info);
    std::vector<png_byte> row(w * 3);
    for (unsigned x = 0; x < w; x++) {
        row[x * 3] = 200;
        // Green follows the column and wraps at 256, so column 300 gets 44. All rows are the same.
        row[x * 3 + 1] = static_cast<png_byte>(x);
        row[x * 3 + 2] = 40;
    }
    for (unsigned y = 0; y < h; y++) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::pair<unsigned, unsigned> pngSize(const std::string& data) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Only the header is read here, which is enough for the size; the pixels are not decoded.
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return {0, 0};
    std::pair<unsigned, unsigned> size{image.width, image.height};
    png_image_free(&image);
    return size;
}

}  // namespace zv::server::test
