/*
 * Turns the command line into a ServerOptions, or into a message about the first mistake found.
 * Arguments are read from left to right: help ends the reading at once, --trust-proxy stands
 * alone, and the other flags take the next argument as their value. A repeated flag overrides the
 * earlier one, and a flag not given leaves its field's default. Whether --db was given is checked
 * only after the last argument.
 */
#include "ServerOptions.h"

#include "StorageFactory.h"

#include <charconv>

namespace zv::server {
namespace {

// Reads the whole text as a number from 0 to 1000000. from_chars ignores the locale and accepts no
// leading space or plus sign; comparing end with the text's end refuses leftovers, as in 10x.
std::optional<double> rate(const std::string& text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also accepts nan, for which every comparison is false: !(v >= 0) refuses it,
    // where v < 0 would let it through.
    if (ec != std::errc() || end != text.data() + text.size() || !(v >= 0) || v > 1e6) return std::nullopt;
    return v;
}

}  // namespace

// The defaults and ranges here are plain text, not taken from the fields or checks, so a change to
// either has to be repeated here.
std::string ServerOptions::usage() {
    return "usage: zorvane-server --db URL [--db-pool N] [--threads N] [--listen HOST:PORT] [--log FILE]\n"
           "                      [--trust-proxy]\n"
           "                      [--token-rate N] [--token-burst N] [--address-rate N] [--address-burst N]\n"
           "  --db URL            sqlite:PATH (a file, made when missing) or postgresql://USER@HOST/DB\n"
           "  --db-pool N         connections kept to a PostgreSQL database (default 8, 1 to 512)\n"
           "  --threads N         threads serving connections, each one open connection (default 64)\n"
           "  --listen HOST:PORT  where to serve plain HTTP (default 127.0.0.1:8270; port 0: any free one)\n"
           "  --log FILE          also write the log to FILE (appending)\n"
           "  --trust-proxy       take the client's address from X-Real-IP (only behind a reverse proxy)\n"
           "  --token-rate N      requests a second per token (default 10; 0: no limit), --token-burst N (60)\n"
           "  --address-rate N    requests a second per client address (default 30; 0: no limit),\n"
           "                      --address-burst N (300)\n";
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args, std::string* error) {
    ServerOptions o;
    auto fail = [&](const std::string& why) -> std::optional<ServerOptions> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& flag = args[i];
        // Returning here skips the check for --db, so help works alone; a mistake in front of it
        // is still reported first.
        if (flag == "--help" || flag == "-h") {
            o.help = true;
            return o;
        }
        if (flag == "--trust-proxy") {
            o.trustProxy = true;
            continue;
        }
        if (flag.rfind("--", 0) != 0) return fail("unknown argument " + flag);
        // The flag's name is compared only after its value is taken, so an unknown flag in last
        // place is reported as lacking a value.
        if (i + 1 >= args.size()) return fail(flag + " expects a value");
        // The next argument is taken whatever it looks like: after --log, the text --db becomes
        // the file's name.
        const std::string& value = args[++i];
        if (flag == "--db") {
            if (StorageFactory::engineOf(value).empty())
                return fail("--db expects sqlite:PATH or postgresql://...");
            o.db = value;
        } else if (flag == "--db-pool") {
            int n = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || end != value.data() + value.size() || n < 1 || n > 512)
                return fail("--db-pool expects a number from 1 to 512");
            o.dbPool = n;
        } else if (flag == "--threads") {
            int n = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || end != value.data() + value.size() || n < 1 || n > 4096)
                return fail("--threads expects a number from 1 to 4096");
            o.threads = n;
        } else if (flag == "--listen") {
            // The last colon is the separator, so a bracketed IPv6 address keeps its own:
            // [::1]:8270 gives port 8270 and, once the brackets are stripped, host ::1.
            size_t colon = value.rfind(':');
            // Stays -1 when the colon, the host or a readable port is missing, so that one range
            // check below refuses all of these.
            int port = -1;
            if (colon != std::string::npos && colon > 0) {
                auto [end, ec] = std::from_chars(value.data() + colon + 1, value.data() + value.size(), port);
                // For 80x from_chars stores 80 and stops at the x, so port has to be put back to
                // -1.
                if (ec != std::errc() || end != value.data() + value.size()) port = -1;
            }
            if (port < 0 || port > 65535) return fail("--listen expects HOST:PORT, PORT from 0 to 65535");
            o.host = value.substr(0, colon);
            if (o.host.size() > 2 && o.host.front() == '[' && o.host.back() == ']') o.host = o.host.substr(1, o.host.size() - 2);
            o.port = port;
        } else if (flag == "--log") {
            o.logFile = value;
        } else if (flag == "--token-rate" || flag == "--token-burst" || flag == "--address-rate" ||
                   flag == "--address-burst") {
            // The four flags share one parse and one range. The conditional below yields the field
            // itself, not a copy, so the assignment reaches the one that flag names; its last
            // branch is --address-burst.
            auto v = rate(value);
            if (!v) return fail(flag + " expects a number from 0 to 1000000");
            (flag == "--token-rate"    ? o.api.tokenRate
             : flag == "--token-burst" ? o.api.tokenBurst
             : flag == "--address-rate" ? o.api.addressRate
                                        : o.api.addressBurst) = *v;
        } else {
            return fail("unknown flag " + flag);
        }
    }
    if (o.db.empty()) return fail("--db is required");
    return o;
}

}  // namespace zv::server
